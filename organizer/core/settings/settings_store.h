#pragma once
// The connection organizer's settings: one value per setting under the per-user key
// "Software\Wayfold". The configuration utility gives every setting its default, reads
// the key once at start (writing the whole set back when a value was missing or unusable)
// and writes the whole set whenever settings are applied or a connection file is written
// or opened. The launcher and the viewer read some of the values.
//
// Members carry the names of their stored values. Texts are 8-bit byte strings of the
// organizer's code page. The values that live in the main window's controls (editor font
// and colours, menu font, toolbar places, completion list width, recent files) are kept
// here too; the main window copies them into its controls after a read and back before a
// write.
#include "organizer/core/settings/menu_font.h"
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {
class RegistryKey;
}

namespace organizer {

// The organizer's key under the per-user hive.
extern const QString kOrganizerKeyPath;

// The double-click action list's first line, the default action.
extern const QByteArray kDefaultDblClickAction;

struct ToolbarPlace {
    bool visible = true;
    int dockRow = 0;
    int dockPos = 0;
};

struct OrganizerSettings {
    // Personal macro variables.
    QByteArray VarName, VarEmail, VarPhone, VarMobile, VarPager;
    QByteArray TemplateFile;
    QByteArray Path2Zentyr;
    QByteArray Path2ZYSEditor;
    bool ZYSEditNotInstalled = false;
    int MultiStartInterval = 3; // stored as decimal text
    int StartupDelay = 0;       // stored as decimal text; index into the 14 delays
    int ProxyType = 0;
    QByteArray ProxyHostName;
    int ProxyPort = 8080;
    QByteArray ProxyUserName;
    QByteArray ProxyPwd; // stored as given
    bool CheckUpdates = true;
    bool SelectLast = true;
    int SelectedNodeIndex = 0;
    QByteArray LastWFXFile; // the current connection file
    QByteArray DblClickActionStr = kDefaultDblClickAction;
    std::int32_t HotKeyValue = 0;
    bool Kill2ndInstance = true;
    bool NoPopups = false;
    bool ShowNICs = true;
    bool HideIcons = false;
    bool NoColors = false;
    bool UseAsZYFont = false;
    QByteArray Font1Name = "Courier New";
    int Font1CharSet = 1;
    int Font1Size = 9;
    MenuFontSettings menuFont; // Font2Name, Font2Size100, Font2Bold, Font2Italic
    bool UseColorsInEditor = false;
    bool UseSameBackGround = true;
    bool AutoSave = false;
    bool EditorOnNodeChange = false;
    bool PrintBranch = false;
    int PrintPreviewScale = 4;
    bool DoNotTile = false;
    bool SmartTile = false;
    bool DoNotPrompt = true;
    bool FullPathMRU = false;
    bool ShowLineNumbers = true;
    bool AllowTAB = false;
    bool TAB2Space = false;
    bool SmartTabs = false;
    int SpacePerTAB = 4;
    // Windows colour values 0x00BBGGRR.
    std::uint32_t EditorBgColor = 0xFFFFFF;
    std::uint32_t EditorActLineColor = 0x00FFFF; // yellow
    std::uint32_t EditorSelectionForeground = 0xFFFFFF;
    std::uint32_t EditorSelectionBackground = 0x6A2400;
    int SCPWidth = 600;
    QByteArray MRU; // one file per line, CR LF between lines
    int TreeWidth = 0;
    bool ShowSpecial = false;
    bool WordWrap = false;
    ToolbarPlace TBarFile{true, 1, 0};
    ToolbarPlace TBarTree{true, 1, 1};
    // The four toolbars are wider together than a 1280 pixel screen: two rows.
    ToolbarPlace TBarEdit{true, 2, 0};
    ToolbarPlace TBarAction{true, 2, 1};
    int MainMenuDockRow = 0;
    int MainMenuDockPos = 0;
};

// The utility's program-wide settings.
OrganizerSettings& organizerSettings();

// Program paths found before the key is read: the first that exists of the emulator's
// (editor's) usual install folders and the file beside the program, else empty. The
// Windows "C:\Program Files" folders are looked for in the wine prefix
// ($WINEPREFIX, else ~/.wine).
QByteArray defaultEmulatorPath();
QByteArray defaultEditorPath();
// True when `path` names an existing file and the first `exeName` ("zyview.exe") in the
// lower-cased path ends it.
bool isValidProgramPath(const QByteArray& path, const QByteArray& exeName);

// Every default of the value table, with the menu font from the system's font.
void SetOrganizerDefaults(OrganizerSettings& settings);

// Seams filled by other parts of the utility.
struct SettingsHooks {
    // The macro editor's highlighter saves its attributes under the key; called last by
    // every full write, also when the key cannot be opened. Its failure is the write's.
    std::function<platform::Outcome<>()> saveHighlighter;
    // Broadcasts the per-user "WayfoldRereadConfigMessage" (wParam 0, lParam 0).
    std::function<void()> broadcastReread;
    // Whether a font family is installed (the settings window's font list). Defaults to
    // the font database.
    std::function<bool(const QString&)> fontInstalled;
};
SettingsHooks& settingsHooks();

// A failed write names the value whose write failed as its subject (empty when the key
// failed) and gives the store's reason.
using SettingsWriteResult = platform::Outcome<>;

// What a read found besides the values.
struct SettingsRead {
    bool keyMissing = false;   // first run: nothing was read
    bool writtenBack = false;  // a value was missing or unusable: the whole set was written
    SettingsWriteResult write; // outcome of that write-back
};
// A failure is a store that could not be read (why): the defaults stay, nothing is
// written back, and until the next read a write of the whole set writes only the values
// that differ from them, those the user changed.
using SettingsReadResult = platform::Outcome<SettingsRead>;

// Reads the key into `settings` (defaults stay for what cannot be read) and writes the
// whole set back when a value was missing or unusable, so that the key then holds every
// value.
SettingsReadResult ReadOrganizerSettings(OrganizerSettings& settings);

// Writes every value in the fixed order; the first failing write stops the writing (the
// values before it stay written) and is reported. The highlighter saves last in any case.
SettingsWriteResult WriteOrganizerSettings(const OrganizerSettings& settings);

// WriteOrganizerSettings, then, only when everything was written, the re-read broadcast.
SettingsWriteResult SaveSettingsAndNotify(const OrganizerSettings& settings);

// Text for the user when a write failed.
QString settingsWriteErrorText(const SettingsWriteResult& result);
// Text for the user when the store could not be read, or when the write-back after the
// read failed; empty when neither happened.
QString settingsReadErrorText(const SettingsReadResult& result);

// Write only ShowSpecial or WordWrap.
SettingsWriteResult StoreShowSpecial(bool checked);
SettingsWriteResult StoreWordWrap(bool checked);

// One string value, the key created when missing. A failure names the value.
SettingsWriteResult WriteSettingString(const QString& name, const QByteArray& text);
// One string value; empty when the key or the value is missing or not a string.
QByteArray ReadSettingString(const QString& name);

// Whether the double-click action "lock the screen" is offered: the stored NT value, else
// (this system counts as the NT family) true, stored for the next time.
bool IsNTPlatform();

} // namespace organizer
