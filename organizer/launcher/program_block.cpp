#include "organizer/launcher/program_block.h"

#include "organizer/core/common/installation_check.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/launcher/launcher_settings.h"
#include "organizer/launcher/main_form.h"
#include "organizer/launcher/startup.h"
#include "organizer/launcher/update/update_checker.h"
#include "organizer/shared-ui/installation_questions.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "platform/codec.h"
#include "platform/desktop_actions.h"
#include "platform/folders.h"
#include "platform/global_hot_key.h"
#include "platform/message_bus.h"
#include "platform/network_adapters.h"
#include "platform/process_starter.h"
#include "platform/widgets/tray_icon.h"
#include "platform/window_service.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace launcher {

namespace {

// Every end of the launcher goes through its form. A request to quit that none of its
// commands or messages made (Qt's own automatic quit, say) is refused: the launcher has
// no window whose closing could mean that the user is done with it. When the session
// ends, the request is honoured, after the form's close.
class QuitThroughForm : public QObject {
public:
    explicit QuitThroughForm(LauncherMainForm& form) : form_(form) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { sessionEnds_ = true; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit && !form_.isClosed()) {
            if (!sessionEnds_) {
                std::fputs("Wayfold: a request to quit that no command made was refused\n", stderr);
                return true;
            }
            form_.close();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    LauncherMainForm& form_;
    bool sessionEnds_ = false;
};

} // namespace

int runLauncher(const QStringList& args) {
    using organizer::Program;
    QApplication::setApplicationName(QStringLiteral("Wayfold"));
    // The launcher has no window of its own: neither its last window closing (a box, the
    // pop-up, a balloon) nor the last event-loop lock released ends it. It ends only by
    // its form's close: Exit, a shutdown or kill message, or the session's end (below).
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setQuitLockEnabled(false);
    const QString user = organizer::CurrentUserName();
    platform::SocketMessageBus bus;
    organizer::OrganizerMessages messages(bus, Program::Launcher, user);

    organizer::InstallationCheckServices check;
    check.messages = &messages;
    check.confirm = organizer::askInstallationQuestion;
    if (!organizer::CheckInstallation(organizer::InstallationVariant::Launcher, check))
        return 0;

    const bool kill2nd = ReadKill2ndInstance();
    std::unique_ptr<platform::SemaphoreHandle> semaphore;
    const bool first =
        organizer::CreateInstanceSemaphore(user + QLatin1String(organizer::kLauncherSemaphore),
                                           semaphore, organizer::ExistingSemaphore::Keep);
    const auto utilityRunning = [user] {
        return organizer::IsProcessRunning(QString::fromLatin1(organizer::kConfigUtilityExe), user,
                                           organizer::NameTest::Equal,
                                           organizer::OwnerTest::SameUser);
    };

    StartupInput input;
    input.args = args;
    input.firstInstance = first;
    input.kill2ndInstance = kill2nd;
    input.fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    input.utilityRunning = utilityRunning;
    const StartupPlan plan = decideStartup(input);
    if (plan.lastWFXFile)
        organizer::reportSettingsWriteError(
            nullptr, organizer::WriteSettingString(QStringLiteral("LastWFXFile"),
                                                   organizer::organizerPath(*plan.lastWFXFile)));
    if (plan.wfxFile2Edit)
        organizer::reportSettingsWriteError(
            nullptr, organizer::WriteSettingString(QStringLiteral("WFXFile2Edit"),
                                                   organizer::organizerPath(*plan.wfxFile2Edit)));
    // The bus hands every broadcast to its sender too, and this launcher listens before
    // its form exists: the kill message carries its identity so that only the running
    // launcher closes.
    for (const StartupBroadcast& b : plan.broadcasts)
        messages.broadcast(b.message, b.lParam, b.message == organizer::Message::Kill);
    if (!plan.runApplication)
        return 0;

    platform::QtTrayIcon tray;
    auto hotKey = platform::createGlobalHotKey();
    auto desktop = platform::createDesktopActions(platform::createWindowService());
    auto adapters = platform::createSystemAdapterList();
    auto leases = platform::createNmcliLeaseCommands();
    LauncherServices services;
    services.messages = &messages;
    services.tray = &tray;
    services.hotKey = hotKey.get();
    services.desktop = desktop.get();
    services.adapters = adapters.get();
    services.leases = leases.get();
    services.isRunning = [user](const QString& exe) {
        return organizer::IsProcessRunning(exe, user, organizer::NameTest::Equal,
                                           organizer::OwnerTest::SameUser);
    };
    services.startProgram = [](const QString& program, const QStringList& arguments) {
        return platform::startProgram(program, arguments);
    };
    services.programFolder = platform::programFolder();
    services.programPath = platform::programPath();

    LauncherStartState start;
    start.startupArgCount = int(args.size());
    start.startupMode = plan.startupMode;
    start.editAfterStart = plan.editAfterStart;
    start.showLoadedBalloon = plan.showLoadedBalloon;
    LauncherMainForm form(services, start);
    UpdateChecker updates(form, services, std::make_unique<NetworkHttpGetter>());
    QObject::connect(&form, &LauncherMainForm::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QuitThroughForm quitGuard(form);
    form.FormCreate();
    if (!form.isClosed())
        updates.FormCreate();
    const int code = form.isClosed() ? 0 : QApplication::exec();
    // The semaphore is released with the form, after the end-of-life broadcast.
    semaphore.reset();
    return code;
}

} // namespace launcher
