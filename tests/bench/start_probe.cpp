// Loaded into a program that bench_start starts (LD_PRELOAD), so that the program itself
// runs unchanged: when the top-level window whose object name WAYFOLD_BENCH_WINDOW gives
// has painted for the first time, the probe prints "shown <resident MB>" and ends the
// program at once. A message box that shows before that window (an incomplete
// installation, say) is what the user got instead: the probe prints "box <title>: <text>"
// and ends the program, so that the benchmark can say why the window did not come.
// With WAYFOLD_BENCH_WINDOW empty the probe prints "running" once the program's event loop
// runs, or "box ..." when a message box came first, and leaves the program running: one
// started beside the measured ones (the launcher).
//
// With WAYFOLD_BENCH_ANSWER=1 the probe instead prepares a program's settings store the way
// a user's first start does: a dialog that opens at start gets its check box ticked
// ("Don't show later") and its button pressed, and at the main window's first paint the
// window is closed as by the user, so that the program saves its settings and ends.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

double residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

class FirstPaint : public QObject {
public:
    FirstPaint(QString window, bool answer) : window_(std::move(window)), answer_(answer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!answer_ && !seen_ && event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow()) {
                std::printf("box %s: %s\n", qPrintable(box->windowTitle()),
                            qPrintable(box->text()));
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        if (answer_ && event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                QTimer::singleShot(0, dialog, [dialog] {
                    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                        box->setChecked(true);
                    if (QPushButton* button = dialog->findChild<QPushButton*>())
                        button->click();
                });
            }
        }
        if (!seen_ && !window_.isEmpty() && event->type() == QEvent::Paint &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            watched->objectName() == window_) {
            seen_ = true;
            if (answer_) {
                QWidget* window = static_cast<QWidget*>(watched);
                QTimer::singleShot(0, window, [window] {
                    std::printf("shown %.1f\n", residentMb());
                    std::fflush(stdout);
                    window->close();
                });
                return false;
            }
            // The rest of this paint (the window's children) runs before the timer fires.
            QTimer::singleShot(0, [] {
                std::printf("shown %.1f\n", residentMb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QString window_;
    bool answer_ = false;
    bool seen_ = false;
};

void installProbe() {
    if (!qEnvironmentVariableIsSet("WAYFOLD_BENCH_WINDOW"))
        return;
    const QString window = qEnvironmentVariable("WAYFOLD_BENCH_WINDOW");
    if (window.isEmpty()) {
        // A box shows before the event loop turns: it is caught before the timer fires.
        auto* boxes = new FirstPaint(window, false);
        QCoreApplication::instance()->installEventFilter(boxes);
        QTimer::singleShot(0, [boxes] {
            delete boxes;
            std::printf("running\n");
            std::fflush(stdout);
        });
        return;
    }
    QCoreApplication::instance()->installEventFilter(
        new FirstPaint(window, qEnvironmentVariableIntValue("WAYFOLD_BENCH_ANSWER") == 1));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
