#pragma once
// The launcher's hidden main form: it owns the tray icon and its menu, the timers, the
// connection list and the settings, and reacts to the suite's messages. Everything the
// form needs from the system comes in through LauncherServices, so that tests can run
// it against fakes without a tray.
#include "organizer/core/messages.h"
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/launcher_runner.h"
#include "organizer/launcher/launcher_settings.h"
#include "organizer/launcher/tray_menu_model.h"

#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace platform {
class DesktopActions;
class GlobalHotKey;
class SplitMenu;
class TrayIcon;
} // namespace platform

namespace launcher {

struct LauncherServices {
    organizer::OrganizerMessages* messages = nullptr;
    platform::TrayIcon* tray = nullptr;
    platform::GlobalHotKey* hotKey = nullptr;
    platform::DesktopActions* desktop = nullptr;
    // Whether a program of that executable name runs for this user.
    std::function<bool(const QString& exeName)> isRunning;
    // Starts a program with an argument list; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    QString programFolder; // where "Wayfoldc" lies
    QString programPath;   // the launcher's own executable
};

// Start-up state handed over by the program block.
struct LauncherStartState {
    int startupArgCount = 0;
    bool startupMode = false;
    bool editAfterStart = false;
    bool showLoadedBalloon = false;
};

// The texts the form shows.
extern const char* const WelcomeBalloonText;
extern const char* const AlreadyRunningBalloonText;
extern const char* const CheckingUpdatesBalloonText;
extern const char* const ConfigUtilityMissingText;

class LauncherMainForm : public QObject {
    Q_OBJECT
public:
    LauncherMainForm(const LauncherServices& services, const LauncherStartState& start,
                     QObject* parent = nullptr);
    ~LauncherMainForm() override;

    // The form's creation: timers, settings, connection list, menu, icon, balloons.
    void FormCreate();
    // Exit, a shutdown or the kill message: clean-up, end-of-life broadcast, `closed`.
    void close();
    bool isClosed() const { return closed_; }

    void handleMessage(organizer::Message message, qint64 lParam);
    void Configure();
    bool LoadConnectionArray(const QByteArray& path);
    void ClearConnectionArray();
    void RebuildTrayMenu();
    void ShowBalloon(const QByteArray& text, bool clickable);
    void ConnectionItemClick(QAction* item);
    void DblClick();
    void ZentyrClick();
    void CygWinClick();
    void MenuAboutToShow();
    // The system's font changed: the menu font follows it in size.
    void ThemeChanged(const QFont& font);

    const VTDataArray& vtData() const { return VTData_; }
    const LauncherSettings& settings() const { return settings_; }
    LauncherRunner& runner() { return runner_; }
    QMenu* menu() const;
    QAction* fixedItem(const char* name) const;
    const QByteArray& lastRunItemName() const { return LastRunItemName_; }
    int selectedNodeValue() const { return SelectedNodeValue_; }
    bool showLoadedBalloon() const { return start_.showLoadedBalloon; }
    bool broadcastShutdownOnExit() const { return broadcastShutdownOnExit_; }
    int reloadCount() const { return reloads_; }
    int trayImage() const { return trayImage_; }
    const QByteArray& cygwinBinFolder() const { return cygwinBin_; }

    QTimer NewVerCheckTimer, SchedulerTimer, HintTimer, WFXReloadDelayTimer, HTTPGet10MinRetryTimer,
        Delay72HoursTimer, StartupDelayTimer, ShowHintDelayTimer, FadeTimer;

    // The version check in progress was asked for by "WayfoldCheck4Updates".
    bool ManualCheck = false;

    // Seams of the scheduler, the version check and the network pop-up.
    std::function<void()> onSchedulerTick;
    std::function<void()> onUpdateCheck;  // HTTPGet10MinRetryTimer's handler
    std::function<void()> onUpgradeClick; // the viewer: balloon click, "New Version Details"
    std::function<void()> onMenuAboutToShow;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartupDelayTimerTimer();
    void WFXReloadDelayTimerTimer();
    void HintTimerTimer();
    void InitMenuFont();
    void applySettingsSideEffects();
    void buildEntries(QMenu* parent, const QList<MenuEntry>& entries, const QFont& font);
    void MarkDefaultAction(const QFont& font);
    void setTrayIconBusy(bool busy);
    QFont menuFont() const;
    void broadcast(organizer::Message message, qint64 lParam, bool own = false);
    bool emulatorExists() const;

    LauncherServices services_;
    LauncherStartState start_;
    bool broadcastShutdownOnExit_ = true;
    bool closed_ = false;
    bool balloonClickable_ = false;
    LauncherSettings settings_;
    VTDataArray VTData_;
    LauncherRunner runner_;
    QByteArray LastRunItemName_;
    int SelectedNodeValue_ = 0;
    QByteArray cygwinBin_;
    QByteArray installedVersion_;
    int menuFontBaseSize_ = 9;
    int reloads_ = 0;
    int trayImage_ = 0;
    std::unique_ptr<platform::SplitMenu> MM_;
    QList<QAction*> fixed_;
    QList<QAction*> connectionItems_;
};

} // namespace launcher
