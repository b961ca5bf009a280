#pragma once
// The launcher's hidden main form: its creation and close, its timers, its reactions to
// the suite's messages and the loading of the connection list. The tray menu, the
// balloons, the runner and the other commands are units of their own that it wires.
#include "organizer/core/common/messages.h"
#include "organizer/launcher/actions/launcher_actions.h"
#include "organizer/launcher/actions/launcher_runner.h"
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/launcher_services.h"
#include "organizer/launcher/launcher_settings.h"
#include "organizer/launcher/network/adapter_menu.h"
#include "organizer/launcher/network/adapter_service.h"
#include "organizer/launcher/network/info_popup.h"
#include "organizer/launcher/schedule/launcher_timers.h"
#include "organizer/launcher/schedule/scheduler.h"
#include "organizer/launcher/tray/balloons.h"
#include "organizer/launcher/tray/menu_font_scale.h"
#include "organizer/launcher/tray/tray_menu.h"
#include "organizer/launcher/tray/tray_wait.h"

#include <QByteArray>
#include <QFont>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace launcher {

// Start-up state handed over by the program block.
struct LauncherStartState {
    int startupArgCount = 0;
    bool startupMode = false;
    bool editAfterStart = false;
    bool showLoadedBalloon = false;
};

// The texts the form shows.
extern const char* const kWelcomeBalloonText;
extern const char* const kAlreadyRunningBalloonText;
extern const char* const kCheckingUpdatesBalloonText;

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
    void configure() { actions_.configure(); }
    bool LoadConnectionArray(const QByteArray& path);
    void ClearConnectionArray();
    void RebuildTrayMenu();
    void ShowBalloon(const QByteArray& text, bool clickable) { balloons_.show(text, clickable); }
    // Runs the node of the connection item of that name ("M_" + slot).
    void ConnectionItemClick(const QString& itemName);
    void menuAboutToShow();
    // The system's font changed: the menu font follows it in size.
    void themeChanged(const QFont& font);

    const VTDataArray& vtData() const { return vtData_; }
    const LauncherSettings& settings() const { return settings_; }
    LauncherActions& actions() { return actions_; }
    QMenu* menu() const { return menu_.menu(); }
    QAction* fixedItem(const char* name) const { return menu_.fixedItem(name); }
    const QByteArray& lastRunItemName() const { return lastRunItemName_; }
    int selectedNodeValue() const { return selectedNodeValue_; }
    bool broadcastShutdownOnExit() const { return broadcastShutdownOnExit_; }
    int reloadCount() const { return reloads_; }
    int trayImage() const { return trayImage_; }
    const QByteArray& cygwinBinFolder() const { return actions_.cygwinBinFolder(); }
    const QByteArray& installedVersion() const { return installedVersion_; }

    LauncherTimers timers;

    LauncherScheduler& scheduler() { return scheduler_; }
    AdapterService& adapters() { return adapters_; }
    AdapterMenu& adapterMenu() { return *adapterMenu_; }
    InfoPopup& infoPopup() { return infoPopup_; }

    // The version check in progress was asked for by "WayfoldCheck4Updates".
    bool ManualCheck = false;

    // Seams of the version check and the network pop-up.
    std::function<void()> onUpdateCheck;  // the update retry timer's handler
    std::function<void()> onUpgradeClick; // the viewer: balloon click, "New Version Details"
    std::function<void()> onMenuAboutToShow;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartupDelayTimerTimer();
    void WFXReloadDelayTimerTimer();
    QByteArray popupTitle() const;
    QByteArray refreshAdapters();
    void applySettingsSideEffects();
    void setTrayIconBusy(bool busy);
    QFont menuFont() const { return menuFont_.font(settings_.menuFont); }
    void broadcast(organizer::Message message, qint64 lParam, bool own = false);

    LauncherServices services_;
    LauncherStartState start_;
    bool broadcastShutdownOnExit_ = true;
    bool closed_ = false;
    LauncherSettings settings_;
    VTDataArray vtData_;
    LauncherRunner runner_;
    LauncherActions actions_;
    LauncherScheduler scheduler_;
    TrayMenu menu_;
    TrayBalloons balloons_;
    TrayWait trayWait_;
    std::unique_ptr<platform::NetworkAdapterList> ownAdapters_;
    std::unique_ptr<platform::LeaseCommands> ownLeases_;
    AdapterService adapters_;
    std::unique_ptr<AdapterMenu> adapterMenu_;
    InfoPopup infoPopup_;
    QByteArray lastRunItemName_;
    int selectedNodeValue_ = 0;
    QByteArray installedVersion_;
    MenuFontScale menuFont_;
    int reloads_ = 0;
    int trayImage_ = 0;
};

} // namespace launcher
