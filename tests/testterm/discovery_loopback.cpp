// Every main window a test starts searches for devices: here the search goes to a
// loopback port where nothing answers, with short waits. A window's close lets the
// library's worker end in the background; the next window starts the library again, which
// it refuses while the old worker still runs, so a closed window's end waits for it.
#include "tests/support/wayfold_test.h"

#include "testterm/discovery/nvudps_internal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QThread>

namespace {

constexpr uint16_t kUnusedLoopbackPort = 9; // the discard port: nothing listens there
constexpr int kWorkerEndWaitMs = 20000;

void waitForWorkerEnd() {
    for (int waited = 0; waited < kWorkerEndWaitMs && nvudps_internal::worker_running();
         waited += 10)
        QThread::msleep(10);
}

class MainWindowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(event);
        if (!m_seen.contains(watched) && watched->inherits("kestrum::TForm1")) {
            m_seen.insert(watched);
            connect(watched, &QObject::destroyed, this, [this](QObject* gone) {
                m_seen.remove(gone);
                waitForWorkerEnd();
            });
        }
        return false;
    }

private:
    QSet<QObject*> m_seen;
};

const wayfold_test::SetupStep kAimSearchesAtLoopback([] {
    nvudps_internal::set_broadcast_target("127.0.0.1", kUnusedLoopbackPort);
    nvudps_internal::set_waits(200, 200, 50);
    QCoreApplication::instance()->installEventFilter(
        new MainWindowWatcher(QCoreApplication::instance()));
});

} // namespace
