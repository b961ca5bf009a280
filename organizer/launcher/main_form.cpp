#include "organizer/launcher/main_form.h"

#include "organizer/core/emulator.h"
#include "organizer/core/ini_file.h"
#include "organizer/core/instances.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"
#include "organizer/launcher/menu_images.h"
#include "platform/codec.h"
#include "platform/desktop_actions.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/global_hot_key.h"
#include "platform/message_box.h"
#include "platform/split_menu.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>
#include <limits>

#include <malloc.h>

namespace launcher {

using organizer::Message;
using platform::BoxButtons;
using platform::BoxKind;

const char* const WelcomeBalloonText =
    "Welcome to Wayfold !\r\rRight-click this icon to access Wayfold Popup menu.";
const char* const AlreadyRunningBalloonText =
    "Wayfold is already running.\r\rRight-click this icon to access Wayfold Popup menu.";
const char* const CheckingUpdatesBalloonText = "Checking for updates...";
const char* const ConfigUtilityMissingText = "ERROR: File Wayfoldc.exe not found.";

namespace {

// A timer that already runs keeps running: a second request within its interval does
// not push its time-out further out.
void startIfIdle(QTimer& timer) {
    if (!timer.isActive())
        timer.start();
}

// Gives freed heap pages back to the system, as the working-set trim after an action.
void trimWorkingSet() {
    malloc_trim(0);
}

struct FixedItem {
    const char* name;
    const char* caption;
    const char* hint;
    int image;
    bool visible;
};

constexpr FixedItem kFixedItems[] = {
    {"pmnExit", "Exit", "Exit Wayfold", miExit, true},
    {"pmnConfigure", "Configure ...", "Open Wayfold Configuration Utility", miConfigure, true},
    {"pmnUpgrade", "New Version Details ...", "", miUpgrade, false},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnZentyr", "Zentyr", "Start Zentyr", miZentyr, true},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnCygWin", "CygWin", "Start CygWin in Zentyr", miCygwin, false},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnIPaddress", "IP Addresses", "", miNone, false},
    {nullptr, nullptr, nullptr, 0, true},
};
constexpr int kFixedCount = int(std::size(kFixedItems));

} // namespace

LauncherMainForm::LauncherMainForm(const LauncherServices& services,
                                   const LauncherStartState& start, QObject* parent)
    : QObject(parent), services_(services), start_(start), runner_(VTData_, settings_) {
    const auto setUp = [](QTimer& t, int interval, bool singleShot = false) {
        t.setInterval(interval);
        t.setSingleShot(singleShot);
    };
    setUp(NewVerCheckTimer, 180000);
    setUp(SchedulerTimer, 1000);
    setUp(HintTimer, 15000);
    setUp(WFXReloadDelayTimer, 500);
    setUp(HTTPGet10MinRetryTimer, 600000);
    setUp(Delay72HoursTimer, 259200000);
    setUp(StartupDelayTimer, 0);
    setUp(ShowHintDelayTimer, 1200);
    setUp(FadeTimer, 10);
    connect(&StartupDelayTimer, &QTimer::timeout, this, &LauncherMainForm::StartupDelayTimerTimer);
    connect(&WFXReloadDelayTimer, &QTimer::timeout, this,
            &LauncherMainForm::WFXReloadDelayTimerTimer);
    connect(&HintTimer, &QTimer::timeout, this, &LauncherMainForm::HintTimerTimer);
    connect(&SchedulerTimer, &QTimer::timeout, this, [this] {
        if (onSchedulerTick)
            onSchedulerTick();
    });
    connect(&HTTPGet10MinRetryTimer, &QTimer::timeout, this, [this] {
        if (onUpdateCheck)
            onUpdateCheck();
    });

    MM_ = std::make_unique<platform::SplitMenu>();
    MM_->setObjectName(QStringLiteral("MM"));
    for (const FixedItem& item : kFixedItems) {
        QAction* action = nullptr;
        if (!item.name) {
            action = MM_->addSeparator();
        } else if (QByteArray(item.name) == "pmnIPaddress") {
            auto* sub = new platform::SplitMenu(MM_.get());
            sub->setTitle(QString::fromLatin1(item.caption));
            action = MM_->addMenu(sub);
        } else {
            action = MM_->addAction(QString::fromLatin1(item.caption));
        }
        if (item.name) {
            action->setObjectName(QString::fromLatin1(item.name));
            action->setStatusTip(QString::fromLatin1(item.hint));
            action->setToolTip(QString::fromLatin1(item.hint));
            action->setIcon(MenuImageIcon(item.image));
        }
        action->setVisible(item.visible);
        fixed_.append(action);
    }
    connect(fixedItem("pmnExit"), &QAction::triggered, this, &LauncherMainForm::close);
    connect(fixedItem("pmnConfigure"), &QAction::triggered, this, &LauncherMainForm::Configure);
    connect(fixedItem("pmnZentyr"), &QAction::triggered, this, &LauncherMainForm::ZentyrClick);
    connect(fixedItem("pmnCygWin"), &QAction::triggered, this, &LauncherMainForm::CygWinClick);
    connect(fixedItem("pmnUpgrade"), &QAction::triggered, this, [this] {
        if (onUpgradeClick)
            onUpgradeClick();
    });
    connect(MM_.get(), &QMenu::aboutToShow, this, &LauncherMainForm::MenuAboutToShow);

    if (services_.tray) {
        services_.tray->setToolTip(QStringLiteral("Wayfold"));
        services_.tray->setIcon(TrayIconImage(0));
        services_.tray->setContextMenu(MM_.get());
        connect(services_.tray, &platform::TrayIcon::doubleClicked, this,
                &LauncherMainForm::DblClick);
        connect(services_.tray, &platform::TrayIcon::balloonClicked, this, [this] {
            if (balloonClickable_ && onUpgradeClick)
                onUpgradeClick();
        });
    }
    if (services_.hotKey)
        connect(services_.hotKey, &platform::GlobalHotKey::pressed, this,
                [this] { MM_->popup(QCursor::pos()); });
    if (services_.messages)
        connect(services_.messages, &organizer::OrganizerMessages::received, this,
                &LauncherMainForm::handleMessage);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

LauncherMainForm::~LauncherMainForm() {
    qDeleteAll(connectionItems_);
    connectionItems_.clear();
}

QMenu* LauncherMainForm::menu() const {
    return MM_.get();
}

QAction* LauncherMainForm::fixedItem(const char* name) const {
    for (QAction* a : fixed_)
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

void LauncherMainForm::broadcast(Message message, qint64 lParam, bool own) {
    if (services_.messages)
        services_.messages->broadcast(message, lParam, own);
}

void LauncherMainForm::setTrayIconBusy(bool busy) {
    trayImage_ = busy ? 1 : 0;
    if (services_.tray)
        services_.tray->setIcon(TrayIconImage(trayImage_));
}

bool LauncherMainForm::emulatorExists() const {
    return organizer::IsExistingFile(settings_.Path2Zentyr);
}

void LauncherMainForm::InitMenuFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    settings_.menuFont.name = system.family();
    menuFontBaseSize_ = system.pointSize() > 0 ? system.pointSize() : 9;
    settings_.menuFont.sizePercent = 100;
    settings_.menuFont.bold = false;
    settings_.menuFont.italic = false;
}

QFont LauncherMainForm::menuFont() const {
    QFont font(settings_.menuFont.name);
    const int percent = qBound(25, settings_.menuFont.sizePercent, 1000);
    font.setPointSizeF(qMax(1.0, menuFontBaseSize_ * percent / 100.0));
    font.setBold(settings_.menuFont.bold);
    font.setItalic(settings_.menuFont.italic);
    return font;
}

void LauncherMainForm::applySettingsSideEffects() {
    // Only one key is grabbed at a time: a changed value releases the old key.
    if (services_.hotKey && std::uint32_t(settings_.HotKeyValue) != services_.hotKey->hotKey())
        services_.hotKey->setHotKey(std::uint32_t(settings_.HotKeyValue));
    runner_.connectionFile = settings_.CurrentWFXFile;
}

void LauncherMainForm::FormCreate() {
    if (start_.startupMode) {
        SchedulerTimer.stop();
        HTTPGet10MinRetryTimer.stop();
        StartupDelayTimer.setInterval(ReadStartupDelay());
    } else {
        startIfIdle(SchedulerTimer);
        startIfIdle(HTTPGet10MinRetryTimer);
    }
    Delay72HoursTimer.start();
    if (start_.startupMode && StartupDelayTimer.interval() != 0) {
        StartupDelayTimer.start();
        if (services_.tray)
            services_.tray->setVisible(false);
    } else if (start_.startupMode) {
        // No usable delay stored: nothing would ever switch the scheduler on.
        startIfIdle(SchedulerTimer);
        startIfIdle(HTTPGet10MinRetryTimer);
    }

    runner_.tempRunCounter().set(0);
    runner_.DeleteTempRunFiles();
    cygwinBin_.clear();
    InitMenuFont();
    installedVersion_ =
        organizer::ReadExeVersion(organizer::organizerPath(services_.programPath)).dotted();

    ReadLauncherSettings(settings_);
    applySettingsSideEffects();
    LoadConnectionArray(settings_.CurrentWFXFile);
    RebuildTrayMenu();
    LastRunItemName_.clear();
    SelectedNodeValue_ = 0;
    StoreSelectedNode(settings_.SelectLast, SelectedNodeValue_, settings_.RunCounter);

    if (services_.tray)
        services_.tray->setVisible(true);
    if (organizer::ReadSettingString(QStringLiteral("ShowWelcomeBalloon")) != "no") {
        ShowBalloon(WelcomeBalloonText, false);
        organizer::WriteSettingString(QStringLiteral("ShowWelcomeBalloon"), "no");
    }
    if (start_.editAfterStart)
        Configure();
    organizer::WriteSettingString(QStringLiteral("InstallPath"),
                                  organizer::organizerPath(services_.programPath));
}

void LauncherMainForm::StartupDelayTimerTimer() {
    StartupDelayTimer.stop();
    if (services_.tray)
        services_.tray->setVisible(true);
    startIfIdle(SchedulerTimer);
    startIfIdle(HTTPGet10MinRetryTimer);
}

void LauncherMainForm::WFXReloadDelayTimerTimer() {
    WFXReloadDelayTimer.stop();
    ++reloads_;
    setTrayIconBusy(true);
    ReadLauncherSettings(settings_);
    applySettingsSideEffects();
    LoadConnectionArray(settings_.CurrentWFXFile);
    RebuildTrayMenu();
    setTrayIconBusy(false);
    trimWorkingSet();
}

void LauncherMainForm::handleMessage(Message message, qint64 lParam) {
    if (closed_)
        return;
    switch (message) {
    case Message::Kill:
        broadcastShutdownOnExit_ = false;
        close();
        break;
    case Message::Wayfold:
        if (services_.tray)
            services_.tray->setVisible(true);
        startIfIdle(SchedulerTimer);
        if (lParam == organizer::WayfoldReloadFile) {
            start_.showLoadedBalloon = true;
            startIfIdle(WFXReloadDelayTimer);
        } else if (lParam == organizer::WayfoldReloadAndConfigure) {
            startIfIdle(WFXReloadDelayTimer);
            Configure();
        } else {
            ShowBalloon(AlreadyRunningBalloonText, false);
        }
        break;
    case Message::RereadConfig:
        startIfIdle(WFXReloadDelayTimer);
        break;
    case Message::Shutdown:
    case Message::ShutdownBare:
        close();
        break;
    case Message::Check4Updates:
        ManualCheck = true;
        ShowBalloon(CheckingUpdatesBalloonText, false);
        HTTPGet10MinRetryTimer.setProperty("tag", 2);
        if (onUpdateCheck)
            onUpdateCheck();
        break;
    default:
        break;
    }
}

bool LauncherMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationFontChange)
        ThemeChanged(QGuiApplication::font());
    return QObject::eventFilter(watched, event);
}

void LauncherMainForm::ThemeChanged(const QFont& font) {
    if (menuFontBaseSize_ > 0 && font.pointSize() > 0)
        settings_.menuFont.sizePercent =
            qBound(25, int(std::lround(font.pointSize() * 100.0 / menuFontBaseSize_)), 1000);
    RebuildTrayMenu();
}

void LauncherMainForm::Configure() {
    if (services_.isRunning &&
        services_.isRunning(QString::fromLatin1(organizer::kConfigUtilityExe))) {
        broadcast(Message::Config, organizer::ConfigComeToFront);
    } else {
        const QStringList args =
            settings_.CurrentWFXFile.isEmpty()
                ? QStringList{QStringLiteral("-open"), QStringLiteral("-new_file")}
                : QStringList{QStringLiteral("-open"),
                              organizer::nativePath(settings_.CurrentWFXFile)};
        const QString utility =
            platform::findExecutable(services_.programFolder, QStringLiteral("Wayfoldc.exe"));
        if (!utility.isEmpty() && services_.startProgram)
            services_.startProgram(utility, args);
        else if (utility.isEmpty())
            organizer::showMessage(nullptr, BoxKind::Error, ConfigUtilityMissingText);
    }
    trimWorkingSet();
}

void LauncherMainForm::close() {
    if (closed_)
        return;
    closed_ = true;
    // FormClose
    runner_.DeleteTempRunFiles();
    for (QTimer* t : {&NewVerCheckTimer, &SchedulerTimer, &HintTimer, &WFXReloadDelayTimer,
                      &HTTPGet10MinRetryTimer, &Delay72HoursTimer, &StartupDelayTimer,
                      &ShowHintDelayTimer, &FadeTimer})
        t->stop();
    if (services_.hotKey)
        services_.hotKey->setHotKey(0);
    if (services_.tray)
        services_.tray->setVisible(false);
    // FormDestroy
    if (broadcastShutdownOnExit_)
        broadcast(Message::Shutdown, 0, true);
    emit closed();
}

void LauncherMainForm::ClearConnectionArray() {
    VTData_.clear();
    settings_.CurrentWFXFile.clear();
    runner_.connectionFile.clear();
    if (start_.startupArgCount > 0) {
        organizer::WriteSettingString(QStringLiteral("LastWFXFile"), QByteArray());
        start_.startupArgCount = 0;
    }
}

bool LauncherMainForm::LoadConnectionArray(const QByteArray& path) {
    VTData_.clear();
    if (path.isEmpty()) {
        ClearConnectionArray();
        return false;
    }
    LastRunItemName_.clear();
    const QByteArray name = organizer::FileDisplayName(path);
    VTDataArray loaded;
    setTrayIconBusy(true);
    const LoadStatus status = ReadConnectionArray(path, loaded);
    setTrayIconBusy(false);
    switch (status) {
    case LoadStatus::Loaded:
        VTData_ = std::move(loaded);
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
        organizer::showMessage(nullptr, BoxKind::Warning, LoadFailureBoxText(status, name));
        return false;
    }
}

void LauncherMainForm::ShowBalloon(const QByteArray& text, bool clickable) {
    if (text.isEmpty())
        return;
    startIfIdle(HintTimer);
    if (services_.tray)
        services_.tray->showBalloon(QStringLiteral("Wayfold ") +
                                        QString::fromLatin1(installedVersion_),
                                    QStringLiteral("\r") + platform::fromCodePage(text),
                                    platform::BalloonIcon::Information, 10000);
    balloonClickable_ = clickable;
}

void LauncherMainForm::HintTimerTimer() {
    HintTimer.stop();
    if (services_.tray)
        services_.tray->hideBalloon();
}

void LauncherMainForm::MarkDefaultAction(const QFont& font) {
    QAction* mark = nullptr;
    switch (settings_.DblClickAction) {
    case dcaConfigure:
        mark = fixedItem("pmnConfigure");
        break;
    case dcaStartZentyr:
        mark = fixedItem("pmnZentyr");
        break;
    case dcaStartCygwin:
        mark = fixedItem("pmnCygWin");
        break;
    default:
        break;
    }
    if (!mark)
        return;
    MM_->setDefaultAction(mark);
    QFont bold = font;
    bold.setBold(!font.bold());
    mark->setFont(bold);
}

void LauncherMainForm::RebuildTrayMenu() {
    const QByteArray dir = organizer::EmulatorDir(settings_.Path2Zentyr);
    cygwinBin_.clear();
    if (!dir.isEmpty() &&
        platform::fileExistsNoCase(organizer::nativePath(dir), QStringLiteral("shellport.exe"))) {
        organizer::IniText ini;
        if (organizer::ReadIniFile(
                organizer::nativePath(organizer::EmulatorIniPath(settings_.Path2Zentyr)), ini)) {
            QByteArray folder = ini.value("Zentyr", "CygwinDirectory", QByteArray());
            if (!folder.isEmpty()) {
                if (!folder.endsWith('/') && !folder.endsWith('\\'))
                    folder += '/';
                folder += "bin";
                if (QFileInfo(organizer::nativePath(folder)).isDir())
                    cygwinBin_ = folder;
            }
        }
    }
    fixedItem("pmnCygWin")->setVisible(!cygwinBin_.isEmpty());

    for (QAction* a : std::as_const(connectionItems_)) {
        MM_->removeAction(a);
        if (QMenu* sub = a->menu())
            delete sub; // its actions and sub-menus go with it
        else
            delete a;
    }
    connectionItems_.clear();

    const QFont font = menuFont();
    for (QAction* a : std::as_const(fixed_))
        if (a->objectName().startsWith(QLatin1String("pmn")))
            a->setFont(font);
    MarkDefaultAction(font);

    MenuOptions options;
    options.hideIcons = settings_.HideIcons;
    options.emulatorExists = emulatorExists();
    const QList<MenuEntry> entries = BuildConnectionMenuModel(VTData_, options);
    const int before = int(MM_->actions().size());
    buildEntries(MM_.get(), entries, font);
    const QList<QAction*> all = MM_->actions();
    for (int i = before; i < all.size(); ++i)
        connectionItems_.append(all[i]);
}

void LauncherMainForm::buildEntries(QMenu* parent, const QList<MenuEntry>& entries,
                                    const QFont& font) {
    for (const MenuEntry& e : entries) {
        QAction* action = nullptr;
        const QString caption = platform::fromCodePage(e.caption);
        switch (e.kind) {
        case MenuEntry::Separator:
            action = parent->addSeparator();
            break;
        case MenuEntry::Item:
            action = parent->addAction(caption);
            break;
        case MenuEntry::Submenu: {
            auto* sub = new platform::SplitMenu(parent);
            sub->setTitle(caption);
            sub->setFont(font);
            action = parent->addMenu(sub);
            buildEntries(sub, e.children, font);
            platform::SplitMenu::setSplitButton(action, e.splitButton());
            break;
        }
        }
        action->setObjectName(e.objectName());
        action->setData(e.tag);
        if (e.kind == MenuEntry::Separator)
            continue;
        action->setFont(font);
        action->setIcon(MenuImageIcon(e.image));
        action->setIconVisibleInMenu(e.image != miNone);
        action->setEnabled(e.enabled);
        if (e.runnable)
            connect(action, &QAction::triggered, this,
                    [this, action] { ConnectionItemClick(action); });
    }
}

void LauncherMainForm::ConnectionItemClick(QAction* item) {
    const int slot = SlotOfItemName(item->objectName());
    if (slot < 0 || slot >= VTData_.size())
        return;
    const int position = VTData_[slot].ImageIndex;
    if (runner_.RunConnectionMacro(slot, !settings_.NoPopups) == RunOutcome::Cancelled)
        return; // nothing ran: not counted, not the run to repeat
    LastRunItemName_ = item->objectName().toLatin1();
    SelectedNodeValue_ = position + 1;
    if (settings_.RunCounter != std::numeric_limits<int>::max())
        ++settings_.RunCounter;
    StoreCounter(settings_.RunCounter);
    StoreSelectedNode(settings_.SelectLast, SelectedNodeValue_, settings_.RunCounter);
}

void LauncherMainForm::DblClick() {
    switch (settings_.DblClickAction) {
    case dcaStartZentyr:
        ZentyrClick();
        break;
    case dcaRepeatLast:
        if (!LastRunItemName_.isEmpty()) {
            const int slot = SlotOfItemName(QString::fromLatin1(LastRunItemName_));
            if (slot >= 0 && slot < VTData_.size())
                runner_.RunConnectionMacro(slot, !settings_.NoPopups);
        }
        break;
    case dcaShowDesktop:
        if (services_.desktop)
            services_.desktop->showDesktop();
        break;
    case dcaScreenSaver:
        if (services_.desktop)
            services_.desktop->startScreenSaver();
        break;
    case dcaLockScreen:
        if (services_.desktop)
            services_.desktop->lockScreen();
        break;
    case dcaStartCygwin:
        CygWinClick();
        break;
    default:
        Configure();
        break;
    }
}

void LauncherMainForm::MenuAboutToShow() {
    fixedItem("pmnZentyr")->setEnabled(emulatorExists());
    if (onMenuAboutToShow)
        onMenuAboutToShow();
}

void LauncherMainForm::ZentyrClick() {
    if (emulatorExists() && services_.startProgram)
        services_.startProgram(organizer::nativePath(settings_.Path2Zentyr), {});
    trimWorkingSet();
}

void LauncherMainForm::CygWinClick() {
    if (!cygwinBin_.isEmpty()) {
        const QByteArray path = qgetenv("PATH");
        if (!path.toUpper().contains(cygwinBin_.toUpper()))
            qputenv("PATH", path + QDir::listSeparator().toLatin1() + cygwinBin_);
    }
    const QString shell = platform::findFileNoCase(
        organizer::nativePath(organizer::EmulatorDir(settings_.Path2Zentyr)),
        QStringLiteral("shellport.exe"));
    if (QFileInfo(shell).isFile() && services_.startProgram)
        services_.startProgram(shell, {});
    trimWorkingSet();
}

} // namespace launcher
