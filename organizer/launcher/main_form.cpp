/*
 * Drives the launcher behind its tray icon: it holds the settings and the connection list, and
 * answers timers, menu clicks, the hot key and the suite's messages. The constructor builds and
 * wires the parts, and FormCreate then reads the stored state and brings them to life. A reload
 * message only starts a timer; its handler reads the settings, passes them to the hot key and the
 * runner, loads the list and rebuilds the menu, in that order, since each step uses the one
 * before. Every way out goes through close(), after which messages are ignored.
 */
#include "organizer/launcher/main_form.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/update/version_info.h"
#include "organizer/launcher/tray/menu_images.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/global_hot_key.h"
#include "platform/network_adapters.h"
#include "platform/process_environment.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/tray_icon.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <limits>

namespace launcher {

using organizer::Message;

const char* const kWelcomeBalloonText =
    "Welcome to Wayfold !\r\rRight-click this icon to access Wayfold Popup menu.";
const char* const kAlreadyRunningBalloonText =
    "Wayfold is already running.\r\rRight-click this icon to access Wayfold Popup menu.";
const char* const kCheckingUpdatesBalloonText = "Checking for updates...";

// Members are built in the order the class declares them, not the order written here. The timers,
// vtData_ and settings_ must stay declared ahead of the parts that receive them, and ownAdapters_
// and ownLeases_ ahead of adapters_, which dereferences them when the matching service is null.
LauncherMainForm::LauncherMainForm(const LauncherServices& services,
                                   const LauncherStartState& start, QObject* parent)
    : QObject(parent), services_(services), start_(start), runner_(vtData_, settings_),
      actions_(services_, settings_, runner_), scheduler_(timers.schedule, vtData_, runner_),
      balloons_(services_.tray, timers.balloonHide),
      trayWait_(services_.tray, timers.trayWait, [this] { return closed_; }),
      ownAdapters_(services.adapters ? nullptr : platform::createNoAdapterList()),
      ownLeases_(services.leases ? nullptr : platform::createNoLeaseCommands()),
      adapters_(services.adapters ? *services.adapters : *ownAdapters_,
                services.leases ? *services.leases : *ownLeases_),
      infoPopup_(services_.tray, timers.popupDelay, timers.popupFade) {
    connect(&timers.startupDelay, &QTimer::timeout, this,
            &LauncherMainForm::StartupDelayTimerTimer);
    connect(&timers.reloadDelay, &QTimer::timeout, this,
            &LauncherMainForm::WFXReloadDelayTimerTimer);
    // The hook is looked up when the timer fires, so it can be set after construction; an unset
    // hook is skipped.
    connect(&timers.updateRetry, &QTimer::timeout, this, [this] {
        if (onUpdateCheck)
            onUpdateCheck();
    });

    connect(fixedItem("pmnExit"), &QAction::triggered, this, &LauncherMainForm::close);
    connect(fixedItem("pmnConfigure"), &QAction::triggered, this, [this] { configure(); });
    connect(fixedItem("pmnZentyr"), &QAction::triggered, this, [this] { actions_.zentyrClick(); });
    connect(fixedItem("pmnCygWin"), &QAction::triggered, this, [this] { actions_.cygWinClick(); });
    const auto upgrade = [this] {
        if (onUpgradeClick)
            onUpgradeClick();
    };
    connect(fixedItem("pmnUpgrade"), &QAction::triggered, this, upgrade);
    connect(&balloons_, &TrayBalloons::clicked, this, upgrade);
    connect(&menu_, &TrayMenu::connectionItemTriggered, this,
            &LauncherMainForm::ConnectionItemClick);
    connect(menu(), &QMenu::aboutToShow, this, &LauncherMainForm::menuAboutToShow);

    adapters_.busy = [this](bool busy) { setTrayIconBusy(busy); };
    adapterMenu_ = std::make_unique<AdapterMenu>(fixedItem("pmnIPaddress"), adapters_, services_);
    adapterMenu_->showBalloon = [this](const QByteArray& text) { ShowBalloon(text, false); };
    // The pop-up pulls its content through these callbacks. Fetching the address text this way
    // also re-reads the adapters and updates their submenu.
    infoPopup_.prepare = [this] { return refreshAdapters(); };
    infoPopup_.title = [this] { return popupTitle(); };
    infoPopup_.workArea = [] {
        // primaryScreen() is null when no screen is attached; an empty rectangle is passed on
        // then.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The desktop's panels are already left out of the available geometry.
        return organizer::WorkAreaWithoutTaskbar(screen ? screen->availableGeometry() : QRect(),
                                                 std::nullopt);
    };
    infoPopup_.uptime = [] { return platform::systemUptimeMs(); };
    infoPopup_.computerName = organizer::LocalComputerName();

    // The tray, the hot key and the messages are each optional: a null pointer just leaves that
    // source unconnected, and the rest of the form works without it.
    if (services_.tray) {
        services_.tray->setToolTip(QStringLiteral("Wayfold"));
        services_.tray->setIcon(trayIconImage(0));
        services_.tray->setContextMenu(menu());
        connect(services_.tray, &platform::TrayIcon::doubleClicked, this,
                [this] { actions_.dblClick(lastRunItemName_); });
    }
    if (services_.hotKey)
        connect(services_.hotKey, &platform::GlobalHotKey::pressed, this,
                [this] { menu()->popup(QCursor::pos()); });
    if (services_.messages)
        connect(services_.messages, &organizer::OrganizerMessages::received, this,
                &LauncherMainForm::handleMessage);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

LauncherMainForm::~LauncherMainForm() = default;

void LauncherMainForm::broadcast(Message message, qint64 lParam, bool own) {
    if (services_.messages)
        services_.messages->broadcast(message, lParam, own);
}

// The busy state is not counted: one call with false brings the idle icon back, however many calls
// with true came before. trayImage_ is kept up to date even without a tray.
void LauncherMainForm::setTrayIconBusy(bool busy) {
    trayImage_ = busy ? 1 : 0;
    if (services_.tray)
        services_.tray->setIcon(trayIconImage(trayImage_));
}

// Has to follow each read of the settings, because the hot key and the runner hold their own
// values and would otherwise keep the old ones.
void LauncherMainForm::applySettingsSideEffects() {
    // Only one key is grabbed at a time: a changed value releases the old key.
    if (services_.hotKey && std::uint32_t(settings_.HotKeyValue) != services_.hotKey->hotKey())
        services_.hotKey->setHotKey(std::uint32_t(settings_.HotKeyValue));
    runner_.connectionFile = settings_.CurrentWFXFile;
}

// Brings the wired form to life. A start in start-up mode with a stored delay leaves the scheduler
// off until the delay timer fires or a Wayfold message comes in; any other start switches it on at
// once.
void LauncherMainForm::FormCreate() {
    if (start_.startupMode) {
        scheduler_.stop();
        timers.updateRetry.stop();
        // A stored index of 2 gives 10000 ms. An interval of 0 means that no usable delay is
        // stored, and the branches below tell the two apart.
        timers.startupDelay.setInterval(ReadStartupDelay());
    } else {
        scheduler_.start();
        startIfIdle(timers.updateRetry);
    }
    timers.updateInterval.start();
    if (start_.startupMode && timers.startupDelay.interval() != 0) {
        timers.startupDelay.start();
        if (services_.tray)
            services_.tray->setVisible(false);
    } else if (start_.startupMode) {
        // No usable delay stored: nothing would ever switch the scheduler on.
        scheduler_.start();
        startIfIdle(timers.updateRetry);
    }

    runner_.tempRunCounter().set(0);
    runner_.DeleteTempRunFiles();
    actions_.forgetCygwin();
    menuFont_.reset(settings_.menuFont);
    // The version as every place of the launcher and the viewer shows it ("1", "4.64").
    installedVersion_ = organizer::VersionText(
        organizer::ReadFileVersion(organizer::organizerPath(services_.programPath)));
    balloons_.setVersion(installedVersion_);

    ReadLauncherSettings(settings_);
    if (const QString unread = platform::RegistryKey::readFailure(); !unread.isEmpty())
        platform::messageBox(nullptr,
                             QStringLiteral("Wayfold could not read its settings and runs with "
                                            "its defaults; it keeps the stored ones as they "
                                            "are.\n\n") +
                                 unread,
                             QStringLiteral("Wayfold"), platform::BoxKind::Error);
    applySettingsSideEffects();
    infoPopup_.UpdatePopupTitle();
    LoadConnectionArray(settings_.CurrentWFXFile);
    RebuildTrayMenu();
    lastRunItemName_.clear();
    selectedNodeValue_ = 0;
    // Each start forgets the earlier selection: with SelectLast on, 0 is stored as the node, next
    // to the counter just read.
    StoreSelectedNode(settings_.SelectLast, selectedNodeValue_, settings_.RunCounter);

    if (services_.tray)
        services_.tray->setVisible(true);
    trayWait_.startIfNoArea();
    infoPopup_.watchHover();
    // A store that could not be read says nothing of the welcome, and a write to it would
    // wait for it in vain: both are left for a start that reads it.
    const bool read = platform::RegistryKey::readFailure().isEmpty();
    // Any stored text other than exactly "no" shows the welcome; "no" is then written, so later
    // starts stay quiet.
    if (read && organizer::ReadSettingString(QStringLiteral("ShowWelcomeBalloon")) != "no") {
        ShowBalloon(kWelcomeBalloonText, false);
        organizer::reportSettingsWriteError(
            nullptr, organizer::WriteSettingString(QStringLiteral("ShowWelcomeBalloon"), "no"));
    }
    if (start_.editAfterStart)
        configure();
    // Written at each start that could read the store, so the stored path follows the executable
    // when it is moved.
    if (read)
        organizer::reportSettingsWriteError(
            nullptr,
            organizer::WriteSettingString(QStringLiteral("InstallPath"),
                                          organizer::organizerPath(services_.programPath)));
}

// Ends the start-up delay and catches up on what an undelayed start does at once. Stopping the
// timer makes it fire just once.
void LauncherMainForm::StartupDelayTimerTimer() {
    timers.startupDelay.stop();
    if (services_.tray)
        services_.tray->setVisible(true);
    scheduler_.start();
    startIfIdle(timers.updateRetry);
}

// Repeats the steps of FormCreate from the settings to the menu, but leaves the selected node and
// the welcome alone. The timer is stopped first, so a message that arrives during the reload can
// start it again.
void LauncherMainForm::WFXReloadDelayTimerTimer() {
    timers.reloadDelay.stop();
    ++reloads_;
    setTrayIconBusy(true);
    // Settings were written: a store that could not be read at the start may be read now.
    if (!platform::RegistryKey::readFailure().isEmpty())
        platform::RegistryKey::closeStore();
    ReadLauncherSettings(settings_);
    applySettingsSideEffects();
    infoPopup_.UpdatePopupTitle();
    LoadConnectionArray(settings_.CurrentWFXFile);
    RebuildTrayMenu();
    setTrayIconBusy(false);
    platform::trimWorkingSet();
}

// Messages that arrive after close() are dropped; otherwise a late one could show the icon again
// or restart the scheduler and the reload timer.
void LauncherMainForm::handleMessage(Message message, qint64 lParam) {
    if (closed_)
        return;
    switch (message) {
    case Message::Kill:
        // Makes close() leave out its Shutdown broadcast, so ending this instance does not tell
        // the others to end too.
        broadcastShutdownOnExit_ = false;
        close();
        break;
    case Message::Wayfold:
        if (services_.tray)
            services_.tray->setVisible(true);
        // This is reached both while the scheduler already runs and while a start-up delay is
        // still pending, so start() has to bear repeated calls.
        scheduler_.start();
        if (lParam == organizer::WayfoldReloadFile) {
            // Stays set until a load succeeds, so the balloon comes from the delayed reload and
            // not from here.
            start_.showLoadedBalloon = true;
            startIfIdle(timers.reloadDelay);
        } else if (lParam == organizer::WayfoldReloadAndConfigure) {
            // The reload only gets scheduled here, so configure() is called before the new
            // settings are read.
            startIfIdle(timers.reloadDelay);
            configure();
        } else {
            ShowBalloon(kAlreadyRunningBalloonText, false);
        }
        break;
    case Message::RereadConfig:
        startIfIdle(timers.reloadDelay);
        break;
    case Message::Shutdown:
    case Message::ShutdownBare:
        close();
        break;
    case Message::Check4Updates:
        ManualCheck = true;
        ShowBalloon(kCheckingUpdatesBalloonText, false);
        timers.updateRetry.setProperty("tag", 2);
        if (onUpdateCheck)
            onUpdateCheck();
        break;
    default:
        break;
    }
}

bool LauncherMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees the events sent to other objects, hence the
    // test of `watched`. The event is passed on in either case.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationFontChange)
        themeChanged(QGuiApplication::font());
    return QObject::eventFilter(watched, event);
}

// The menu receives its font only in a rebuild, so adjusting the font alone would change nothing
// on screen.
void LauncherMainForm::themeChanged(const QFont& font) {
    menuFont_.follow(settings_.menuFont, font);
    RebuildTrayMenu();
}

// Can be asked for more than once, by the Exit item and by several messages. The flag is set
// before any clean-up, so a repeated or nested call returns at once and `closed` is emitted a
// single time.
void LauncherMainForm::close() {
    if (closed_)
        return;
    closed_ = true;
    infoPopup_.CTIMouseExit();
    // FormClose
    runner_.DeleteTempRunFiles();
    // A start-up delay still running would otherwise show the icon again and start the scheduler
    // after the close.
    for (QTimer* t : timers.all())
        t->stop();
    if (services_.hotKey)
        services_.hotKey->setHotKey(0);
    if (services_.tray)
        services_.tray->setVisible(false);
    // FormDestroy
    if (broadcastShutdownOnExit_)
        broadcast(Message::Shutdown, 0, true);
    // Comes last, so that whoever listens finds the clean-up and the broadcast done.
    emit closed();
}

// Empties the list and both copies of its path, in the settings and in the runner. The stored
// "LastWFXFile" is cleared only if the program was started with arguments, and only the first
// time, as the count is then set to 0; later calls leave the stored name alone.
void LauncherMainForm::ClearConnectionArray() {
    vtData_.clear();
    settings_.CurrentWFXFile.clear();
    runner_.connectionFile.clear();
    if (start_.startupArgCount > 0) {
        organizer::reportSettingsWriteError(
            nullptr, organizer::WriteSettingString(QStringLiteral("LastWFXFile"), QByteArray()));
        start_.startupArgCount = 0;
    }
}

// Reads into a local array and moves it over only on success, so a half-read file never reaches
// vtData_. Returns true for a loaded file only; every other outcome leaves the list and its path
// empty.
bool LauncherMainForm::LoadConnectionArray(const QByteArray& path) {
    vtData_.clear();
    if (path.isEmpty()) {
        ClearConnectionArray();
        return false;
    }
    lastRunItemName_.clear();
    // Taken before anything can fail: callers pass settings_.CurrentWFXFile by reference, and
    // ClearConnectionArray empties that very array, so `path` is no longer usable for the messages
    // below.
    const QByteArray name = organizer::FileDisplayName(path);
    VTDataArray loaded;
    setTrayIconBusy(true);
    const LoadStatus status = readConnectionArray(path, loaded);
    setTrayIconBusy(false);
    // The outcome decides how loudly a failure is told: a read error gets a balloon, a missing
    // path nothing, and the remaining failures a warning box.
    switch (status) {
    case LoadStatus::Loaded:
        vtData_ = std::move(loaded);
        if (start_.showLoadedBalloon) {
            ShowBalloon("Successfully loaded file " + name, false);
            start_.showLoadedBalloon = false;
        }
        return true;
    case LoadStatus::ReadError:
        ClearConnectionArray();
        ShowBalloon("Error reading file " + name, false);
        return false;
    case LoadStatus::NoPath:
        ClearConnectionArray();
        return false;
    default:
        ClearConnectionArray();
        organizer::showMessage(nullptr, platform::BoxKind::Warning,
                               loadFailureBoxText(status, name));
        return false;
    }
}

// Has to be called after each change to the list, the settings or the menu font, which are handed
// over anew here. The search for Cygwin is repeated too, so its item comes and goes with what is
// found.
void LauncherMainForm::RebuildTrayMenu() {
    fixedItem("pmnCygWin")->setVisible(actions_.findCygwin());
    MenuOptions options;
    options.hideIcons = settings_.HideIcons;
    options.emulatorExists = organizer::isExistingFile(settings_.Path2Zentyr);
    menu_.rebuild(vtData_, options, menuFont(), settings_.dblClickAction);
}

void LauncherMainForm::ConnectionItemClick(const QString& itemName) {
    const int slot = slotOfItemName(itemName);
    // Guards against a name that yields no slot and against one from a longer list that has since
    // been replaced.
    if (slot < 0 || slot >= vtData_.size())
        return;
    // Read before the run, so the value belongs to the list that was clicked even if a reload
    // replaces it meanwhile.
    const int position = vtData_[slot].ImageIndex;
    if (runner_.RunConnectionMacro(slot, !settings_.NoPopups) == RunOutcome::Cancelled)
        return; // nothing ran: not counted, not the run to repeat
    lastRunItemName_ = itemName.toLatin1();
    // Shifted by one to keep 0 for "nothing selected", the value set at the start: an ImageIndex
    // of 4 is stored as 5.
    selectedNodeValue_ = position + 1;
    // The count stays at the largest int, because one more step would be a signed overflow.
    if (settings_.RunCounter != std::numeric_limits<int>::max())
        ++settings_.RunCounter;
    StoreCounter(settings_.RunCounter);
    StoreSelectedNode(settings_.SelectLast, selectedNodeValue_, settings_.RunCounter);
}

// Gives "Wayfold 4.64" for version 4.64 and adds the file's name, without its folder, in brackets
// while that file exists.
QByteArray LauncherMainForm::popupTitle() const {
    QByteArray title = "Wayfold " + installedVersion_;
    if (organizer::isExistingFile(settings_.CurrentWFXFile))
        title +=
            " - [" +
            organizer::organizerPath(QFileInfo(organizer::nativePath(organizer::FileDisplayName(
                                                   settings_.CurrentWFXFile)))
                                         .fileName()) +
            "]";
    return title;
}

// The table is read first, because the submenu and the returned address text both rest on it.
QByteArray LauncherMainForm::refreshAdapters() {
    adapters_.ReadAdapters();
    adapterMenu_->UpdateAdapterMenu(settings_.ShowNICs, menuFont());
    return organizer::AddressListText(adapters_.table());
}

// Brings up to date what can change without any message, such as the viewer's presence and the
// network addresses, each time the menu opens. The outside hook runs last and so finds the
// refreshed menu.
void LauncherMainForm::menuAboutToShow() {
    infoPopup_.CTIMouseExit();
    fixedItem("pmnZentyr")->setEnabled(organizer::isExistingFile(settings_.Path2Zentyr));
    refreshAdapters();
    if (onMenuAboutToShow)
        onMenuAboutToShow();
}

} // namespace launcher
