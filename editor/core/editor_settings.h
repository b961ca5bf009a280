#pragma once
// The macro editor's settings under the per-user key "Software\ZYSEdit": one value per
// setting, read once at start and written once at close. Every read is guarded: a value
// that is missing, of another type or out of its range keeps its default.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zysedit {

extern const QString kEditorKeyPath;       // "Software\ZYSEdit"
extern const QString kRibbonLayoutKeyName; // "Ribbon"
extern const QString kUninstallSwitch;     // "-uninstall"

// The exact first argument "-uninstall" (letter case counts).
bool isUninstallCommand(const QStringList& arguments);

// Ribbon colour schemes and styles as stored: one bit per button of the group.
enum class ColorScheme { Blue = 1, Black = 2, Silver = 4 };
enum class RibbonStyle { Office2007 = 1, Office2010 = 2, Scenic = 4 };
// 2 is Black, 4 Silver, anything else Blue.
ColorScheme decodeColorScheme(int stored);
// 2 is Office 2010, 4 Scenic, anything else Office 2007.
RibbonStyle decodeRibbonStyle(int stored);
// (first down) + 2 x (second down) + 4 x (third down) of a group's buttons.
int encodeButtonGroup(bool first, bool second, bool third);
int encodeColorScheme(ColorScheme scheme);
int encodeRibbonStyle(RibbonStyle style);

// Parameter modes as stored in "ParamFromFile".
enum ParamMode { ParamFromRegistry = 0, ParamFromFile = 1, ParamDontLoad = 2 };

// The TAB-width list holds "2" to "32"; a stored index is its position.
inline constexpr int kTabWidthListSize = 31;
QStringList tabWidthList();
inline int tabWidthOfIndex(int index) {
    return index + 2;
}

// The print preview's zoom list.
QStringList zoomList();

struct EditorSettings {
    QString TemplateFile;
    QString Path2Zentyr;
    int PrintPreviewScale = 4; // 100%
    bool TAB2Space = false;
    bool SmartTabs = false;
    // Any stored number is kept and written back as read; only 0, 1 and 2 mean a mode.
    int ParamFromFile = ParamDontLoad;
    bool ShowSpecial = false;
    bool WordWrap = true;
    int SpacePerTAB = 2; // TAB width 4
    int DefaultEncoding = 0;
    QString FontName = QStringLiteral("Courier New");
    int FontSize = 11;
    // Windows colour numbers 0x00BBGGRR.
    std::uint32_t EditorBgColor = 0xFFFFFF;
    std::uint32_t EditorActLineColor = 0x00FFFF; // yellow
    std::uint32_t EditorSelectionForeground = 0xFFFFFF;
    std::uint32_t EditorSelectionBackground = 0x6A2400;
    int SCPWidth = 600;
    bool LoadLast = false;
    QByteArray MRU;
    int ColorSchema = int(ColorScheme::Blue);
    int OfficeStyle = int(RibbonStyle::Office2010);
    bool RibbonForm = true;
    bool AppButton = true;
    bool QATVisible = true;
    QString LastZYSFile;
};

// Where the default program files are looked for.
struct DefaultPlaces {
    QString programFolder; // empty: the running program's folder
    QString winePrefix;    // empty: the platform's prefix
};
// The first existing of `name` beside the program, in "C:\Program Files\Zentyr" and in
// "C:\Program Files (x86)\Zentyr" (both inside the wine prefix); else empty.
QString defaultZentyrFile(const QString& name, const DefaultPlaces& places = {});

// Every default of the table; the colours from the system palette when a GUI runs, and
// the interpreter and the template file at their default places.
EditorSettings defaultEditorSettings(const DefaultPlaces& places = {});

// What a read found besides the values.
struct EditorSettingsRead {
    bool keyMissing = false;
    QStringList unusable; // values that were present but kept their default
};
// A failure is a store that could not be read (why): every default stays.
using SettingsReadResult = platform::Outcome<EditorSettingsRead>;
// Reads the key into `settings` (defaults stay for what cannot be used).
SettingsReadResult readEditorSettings(EditorSettings& settings);

// A failure names the values that could not be written (", " between them; none when
// the key could not be opened) and gives the first one's reason.
using SettingsWriteResult = platform::Outcome<>;
// The values written at close, in their order.
QStringList settingsWriteOrder();
// Writes every value in order; a failing value does not stop the later ones.
SettingsWriteResult writeEditorSettings(const EditorSettings& settings);
// Writes only "ShowSpecial"; a failure names the value.
SettingsWriteResult writeShowSpecial(bool on);
// Writes the recent list as "MRU"; a failure names the value.
SettingsWriteResult writeRecentFiles(const QByteArray& stored);
// Deletes the editor's key with all its sub-keys.
SettingsWriteResult DeleteSettingsKey();

// The line of a failed settings write in settingsNotStoredText: "settings (<values>): why".
QString settingsFailureLine(const SettingsWriteResult& result);
// The error box's text for settings that could not be stored, one line for each part
// that failed ("recent files", "window placement", a settingsFailureLine).
QString settingsNotStoredText(const QStringList& failures);

} // namespace zysedit
