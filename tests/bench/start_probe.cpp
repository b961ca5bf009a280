// Loaded into a program that bench_start starts (LD_PRELOAD), so that the program itself
// runs unchanged: when the top-level window whose object name WAYFOLD_BENCH_WINDOW gives
// has painted for the first time, the probe prints "shown <resident MB>" and ends the
// program at once.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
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
    explicit FirstPaint(QString window) : window_(std::move(window)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == window_) {
            seen_ = true;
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
    bool seen_ = false;
};

void installProbe() {
    const QString window = qEnvironmentVariable("WAYFOLD_BENCH_WINDOW");
    if (!window.isEmpty())
        QCoreApplication::instance()->installEventFilter(new FirstPaint(window));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
