#pragma once
// The test terminal's main window for benchmarks: started inside a private sandbox (HOME,
// the XDG folders, the temporary folder and the settings store below a fresh temporary
// folder), its device search aimed at a loopback port where nothing answers, no modal
// window, no settings written at the end. Loopback peers only.
#include "tests/bench/private_folders.h"
#include "testterm/discovery/nvudps_internal.h"
#include "testterm/main_form.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace kestrum_bench {

// Call before the application object exists; keep it for the whole run.
inline std::unique_ptr<QTemporaryDir> enterSandbox() {
    auto sandbox =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrum-bench-XXXXXX"));
    wayfold_bench::usePrivateFolders(*sandbox);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The discard port: the search at start reaches nothing.
    nvudps_internal::set_broadcast_target("127.0.0.1", 9);
    return sandbox;
}

inline std::unique_ptr<kestrum::TForm1> startWindow() {
    auto form = std::make_unique<kestrum::TForm1>();
    form->runModal = [](QDialog&) { return 0; };
    form->SaveSettingsOnClose = false;
    form->show();
    // The start-up its first showing queues, as the event loop runs it first.
    QCoreApplication::sendPostedEvents(form.get(), QEvent::MetaCall);
    return form;
}

// The "-megabytes N" argument in bytes, `fallbackMb` MB when it is not given.
inline qint64 megabytesArgument(int argc, char** argv, int fallbackMb) {
    qint64 total = qint64(fallbackMb) << 20;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArray(argv[i]) == "-megabytes")
            total = qint64(QByteArray(argv[i + 1]).toInt()) << 20;
    return total;
}

// A timer of the window thread that notes by how much its ticks came late: the longest
// time the window could not answer while it ran.
class LatenessTimer {
public:
    explicit LatenessTimer(int tickMs) {
        last_.start();
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(tickMs);
        QObject::connect(&tick_, &QTimer::timeout, [this, tickMs] {
            longest_ = qMax(longest_, double(last_.nsecsElapsed()) / 1e6 - tickMs);
            last_.restart();
        });
        tick_.start();
    }
    double longestLateMs() const { return longest_; }

private:
    QTimer tick_;
    QElapsedTimer last_;
    double longest_ = 0;
};

} // namespace kestrum_bench
