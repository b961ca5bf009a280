#include "platform/widgets/hint_pause.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Gives a widget without a hint time of its own the application's, just before its hint
// shows.
class HintPause : public QObject {
public:
    explicit HintPause(QObject* parent) : QObject(parent) {}
    int milliseconds = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(milliseconds);
        }
        return false;
    }
};

QPointer<HintPause> installed;

} // namespace

void setHintHidePause(int milliseconds) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!installed) {
        installed = new HintPause(app);
        app->installEventFilter(installed);
    }
    installed->milliseconds = milliseconds;
}

} // namespace platform
