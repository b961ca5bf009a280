#include "organizer/viewer/program_block.h"

#include "organizer/core/common/installation_check.h"
#include "organizer/core/common/instances.h"
#include "organizer/shared-ui/installation_questions.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/viewer/version_details.h"
#include "platform/desktop_actions.h"
#include "platform/folders.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace viewer {

namespace {
// How often a running viewer looks whether its launcher still runs.
constexpr int kLauncherWatchMs = 1000;
} // namespace

bool hasLauncherArguments(const QStringList& arguments) {
    return arguments.size() == 1 && arguments.first() == QLatin1String("-show");
}

ViewerProgramResult runViewerProgramBlock(const QStringList& arguments,
                                          const ViewerProgramServices& services) {
    using organizer::Message;
    const QString user =
        services.userName.isEmpty() ? organizer::CurrentUserName() : services.userName;
    // Registers the viewer's names before anything can be broadcast.
    organizer::OrganizerMessages messages(*services.bus, organizer::Program::Viewer, user);
    // The viewer listens from here on, but its window reacts only once it exists. A
    // shutdown that comes while a box of the start is open (the launcher ended meanwhile)
    // closes that box and ends the viewer: it must not stay behind holding its lock.
    bool shutdownSeen = false;
    const QMetaObject::Connection early = QObject::connect(
        &messages, &organizer::OrganizerMessages::received, [&shutdownSeen](Message m, qint64) {
            if (m != Message::Shutdown && m != Message::ShutdownBare)
                return;
            shutdownSeen = true;
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
    const auto shutDown = [&] {
        QObject::disconnect(early);
        return ViewerProgramResult{StartOutcome::ShutDown, 0};
    };

    const bool installed =
        services.checkInstallation
            ? services.checkInstallation(messages)
            : organizer::CheckInstallation(
                  organizer::InstallationVariant::Viewer,
                  {QString(), user, &messages, {}, {}, organizer::askInstallationQuestion});
    if (shutdownSeen)
        return shutDown();
    if (!installed)
        return {StartOutcome::InstallationIncomplete, 1};

    std::unique_ptr<platform::SemaphoreHandle> held;
    if (!organizer::CreateInstanceSemaphore(user + QString::fromLatin1(organizer::kViewerSemaphore),
                                            held)) {
        messages.broadcast(Message::Ver, organizer::VerComeToFront);
        return {StartOutcome::HandedOver, 0};
    }

    const bool launcherRuns = services.launcherRunning
                                  ? services.launcherRunning(user)
                                  : organizer::IsProcessRunning(
                                        QString::fromLatin1(organizer::kLauncherExe), user,
                                        organizer::NameTest::Equal, organizer::OwnerTest::SameUser);
    if (hasLauncherArguments(arguments) && !launcherRuns) {
        QObject::disconnect(early);
        return {StartOutcome::LauncherGone, 0};
    }
    if (!hasLauncherArguments(arguments) || !launcherRuns) {
        organizer::showMessage(nullptr, platform::BoxKind::Error,
                               organizer::standaloneErrorText(QStringLiteral("Wayfoldv.exe")));
        if (shutdownSeen)
            return shutDown();
        return {StartOutcome::Standalone, 1};
    }
    // Anything that arrived so far waits in the bus for the window's own handler.
    QObject::disconnect(early);
    if (shutdownSeen)
        return shutDown();

    const int code = services.runFirstInstance ? services.runFirstInstance(messages) : 0;
    held.reset();
    return {StartOutcome::Ran, code};
}

int runViewer(const QStringList& arguments) {
    QApplication::setApplicationName(QStringLiteral("Wayfoldv"));
    platform::SocketMessageBus bus;
    ViewerProgramServices services;
    services.bus = &bus;
    services.runFirstInstance = [](organizer::OrganizerMessages& messages) {
        const QString user = organizer::CurrentUserName();
        VersionDetailsServices s;
        s.messages = &messages;
        s.programFolder = platform::programFolder();
        s.install.isRunning = [user](const QString& exe, platform::NameTest name,
                                     platform::OwnerTest owner) {
            return organizer::IsProcessRunning(exe, user, name, owner);
        };
        s.install.ask = [](platform::BoxKind kind, const QByteArray& text,
                           platform::BoxButtons buttons) {
            return organizer::showMessage(nullptr, kind, text, buttons);
        };
        s.install.broadcastShutdown = [&messages] {
            messages.broadcast(organizer::Message::Shutdown);
        };
        s.install.openUrl = [](const QUrl& url) { return platform::openWithDesktop(url); };
        TVersionDetails window(s);
        window.FormCreate();
        window.BringToFront();
        // The viewer runs only beside the launcher. A launcher that ended while this
        // viewer was starting sent its shutdown before the viewer listened; the viewer
        // then notices on its own that the launcher is gone.
        QTimer launcherWatch;
        QObject::connect(&launcherWatch, &QTimer::timeout, &window, [&window, user] {
            if (!organizer::IsProcessRunning(QString::fromLatin1(organizer::kLauncherExe), user,
                                             organizer::NameTest::Equal,
                                             organizer::OwnerTest::SameUser))
                window.close();
        });
        launcherWatch.start(kLauncherWatchMs);
        return QApplication::exec();
    };
    return runViewerProgramBlock(arguments, services).exitCode;
}

} // namespace viewer
