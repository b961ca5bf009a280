#pragma once
// The tray launcher's view of the organizer's settings: its own defaults, range checks
// and program-path fall-backs, and the few values it writes itself. The configuration
// utility owns the key; the launcher only reads it, apart from its counters, the last
// file and the hand-over values.
#include "organizer/core/run/run_preparation.h"
#include "organizer/core/settings/menu_font.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace launcher {

// The double-click action list as the configuration utility stores its lines.
enum DblClickAction {
    dcaConfigure = 0,
    dcaStartZentyr = 1,
    dcaRepeatLast = 2,
    dcaShowDesktop = 3,
    dcaScreenSaver = 4,
    dcaLockScreen = 5,
    dcaStartCygwin = 6,
};
const QList<QByteArray>& dblClickActionLines();
// Index of the first line equal to `text` (letter case counts); 0 when none is.
int dblClickActionIndex(const QByteArray& text);

struct LauncherSettings {
    int RunCounter = 0; // "Counter"
    QByteArray ShowWelcomeBalloon = "yes";
    bool NoColors = false;
    bool NoPopups = false;
    std::int32_t HotKeyValue = 0;
    bool ShowNICs = true;
    QByteArray VarName, VarEmail, VarPhone, VarMobile, VarPager;
    bool UseAsZYFont = false;
    bool HideIcons = false;
    bool SelectLast = true;
    int dblClickAction = dcaConfigure;
    QByteArray CurrentWFXFile; // "LastWFXFile" when that file exists
    QByteArray Path2Zentyr;
    bool ZYSEditNotInstalled = false;
    QByteArray Path2ZYSEditor;
    // Kept from read to read: a later read only overrides what the key holds.
    organizer::EmulatorFont emulatorFont{"Courier New", 9, 1}; // "Font1Name/Size/CharSet"
    organizer::MenuFontSettings menuFont;                      // "Font2Name/Size100/Bold/Italic"
    bool CheckUpdates = true;
    QByteArray ProxyHostName;
    int ProxyPort = 8080;
    QByteArray ProxyUserName;
    QByteArray ProxyPwd;
    int ProxyType = 0;
    QByteArray VersionInfo;
};

// Applies every default, then reads each value of the key on its own (when the key
// exists): a missing or mistyped number keeps its default, a missing text reads empty.
void ReadLauncherSettings(LauncherSettings& settings);

// Milliseconds of the start-up delay stored as the index "StartupDelay" (text); 0 when
// the value is missing, not a number or outside 0..13.
int ReadStartupDelay();
// The delay of each index; index 0 gives 1 ms so the delay timer still fires.
int startupDelayForIndex(int index);
// "Kill2ndInstance"; true when missing or unreadable.
bool ReadKill2ndInstance();

// The launcher's own writes; errors are swallowed.
void StoreRunCounter(int tempRunCounter); // "RunWFXfn"
void StoreCounter(int runCounter);        // "Counter"
// "Counter", and "SelectedNodeIndex" when `selectLast`.
void StoreSelectedNode(bool selectLast, int selectedNodeValue, int runCounter);

} // namespace launcher
