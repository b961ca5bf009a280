#pragma once
// The rules of the organizer's settings window that need no widgets: its fixed lists, how
// settings map to list positions and back, the proxy port check, which controls depend on
// which, and the highlighter's default colours.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace organizer {

// The tray icon's double-click actions; "start CygWin" only where the emulator's Cygwin
// companion is there, "lock the screen" only on NT.
QStringList doubleClickActions(bool cygwinAvailable, bool isNT);
// Position of the stored action in the list; 0 (the first action) when it is not there.
int doubleClickActionIndex(const QStringList& actions, const QByteArray& stored);

QStringList startupDelayItems();       // "0 sec" .. "5 min" (14)
QStringList proxyTypeItems();          // the three proxy kinds
QStringList runAllDelayItems();        // "0 sec" .. "30 sec" (31)
QStringList tabWidthItems();           // "2" .. "32" (31)
QStringList highlighterElementItems(); // the 13 entries of the element list
QStringList menuFontSizeItems();       // "5" .. "36" (16)

// The tab width list shows SpacePerTAB - 2; a position gives it back (0 without one).
int tabWidthPosition(int spacePerTab);
int spacePerTabAt(int position);

// The proxy port edit: a number 1 .. 65535 (digits only).
std::optional<int> parseProxyPort(const QString& text);
// "Port number '<text>' is invalid." + CR CR + "Enter the number within the range 1-65535".
QString invalidPortText(const QString& text);
// One up-down click on the port edit: the new text, or nothing when it would leave
// 1 .. 65535 or the edit holds no number.
std::optional<QString> steppedProxyPort(const QString& text, int step);
// Paste into the port edit is offered only for a valid port number.
bool canPasteIntoPort(const QString& clipboard);

// The controls whose enabled state follows other controls.
struct SettingsDependencyInput {
    bool allowTab = false;
    bool doNotTile = false;
    bool noColors = false;
    int proxyType = 0;
    bool runOnStart = false;
    bool editorNotInstalled = false;
    bool syntaxHighlighting = true;
};
struct SettingsDependencyState {
    bool tabOptions = false;       // "Replace with spaces", "TAB width", "Smart TABs"
    bool smartTile = false;        // "Smart tile"
    bool colourChoice = false;     // the two colouring radio buttons and "Same background"
    bool proxyFields = false;      // host, port, up-down, user name, password
    bool startupDelay = false;     // the delay list and its label
    bool editorPath = false;       // the editor path, its Browse button and label
    bool highlighterGroup = false; // the colour group on the Highlighter page
};
SettingsDependencyState settingsDependencies(const SettingsDependencyInput& input);

// The Highlighter page's caption while connection colours are chosen.
inline constexpr char kHighlightingDisabledCaption[] =
    "Highlighting is disabled from Macro Editor properties";

// "&Reset to defaults": per attribute (comment, identifier, key word, label, organizer
// variable, white space, string, symbol, system variable) its Windows colour (0x00BBGGRR)
// and style bits (1 bold, 2 italic, 4 underline); the white space has no colour of its
// own (nullopt) and sits on the window colour.
struct ElementDefault {
    std::optional<std::uint32_t> foreground;
    int style = 0;
};
ElementDefault highlighterResetColour(int attributeIndex);
// The element list's positions 0 .. 8 name these attributes (in the highlighter's own
// numbering: 0 comment, 1 identifier, 2 key word, 3 label, 4 organizer variable, 5 white
// space, 6 string, 7 symbol, 8 system variable); -1 for 9 .. 12.
int attributeOfElement(int elementPosition);

// The proxy test's answer: an HTTP status of 400 or more, a transport failure or an
// empty body is a failure.
bool proxyTestSucceeded(int httpStatus, bool transportOk, const QByteArray& body);
QString proxyTestText(bool success, const QString& siteName);

} // namespace organizer
