#pragma once
// The controls of the settings window's panels, by the names the window gives them, and
// the builders of the panels. The window fills them from the settings, reacts to them and
// writes them back; the builders only make and arrange them.
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace config {

// The port edit's up-down: two arrow buttons inside the edit's right end. A click steps
// the edit's number by one.
struct PortUpDown {
    QWidget* box = nullptr; // "udProxyPort"
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

struct SettingsControls {
    // General
    QCheckBox* cbAssociateExt = nullptr;
    QCheckBox* cbHideIcons = nullptr;
    QComboBox* cbFontName = nullptr;
    QComboBox* cbFontSize = nullptr;
    QCheckBox* cbFontBold = nullptr;
    QCheckBox* cbFontItalic = nullptr;
    QLabel* pnMenuFontSample = nullptr;
    QPushButton* btnResetMenuFont = nullptr;
    // Configuration utility
    QCheckBox* cbSelectlast = nullptr;
    QCheckBox* cbAutoSave = nullptr;
    QCheckBox* cbFullPathMRU = nullptr;
    QCheckBox* cbNodeChange = nullptr;
    QCheckBox* cbPrintBranch = nullptr;
    QComboBox* cbDelay = nullptr;
    QCheckBox* cbDoNotTile = nullptr;
    QCheckBox* cbSmartTile = nullptr;
    QCheckBox* cbDoNotPrompt = nullptr;
    // Tray application
    QCheckBox* cbRunOnStart = nullptr;
    QCheckBox* cbShowNICs = nullptr;
    QCheckBox* cbDisablePopups = nullptr;
    QRadioButton* rbKillInstance = nullptr;
    QRadioButton* rbSwitchToInstance = nullptr;
    QLabel* lbStartupDelay = nullptr;
    QComboBox* cbStartupDelay = nullptr;
    QComboBox* cbDoubleClickAction = nullptr;
    QComboBox* cbHotKey = nullptr;
    // Macro editor
    QCheckBox* cbNoColors = nullptr;
    QCheckBox* cbSameBkgr = nullptr;
    QRadioButton* rbSyntax = nullptr;
    QRadioButton* rbUseColorInEditor = nullptr;
    QCheckBox* cbShowLineNumbers = nullptr;
    QCheckBox* cbAllowTAB = nullptr;
    QCheckBox* cbTAB2Space = nullptr;
    QLabel* lbSpacePerTAB = nullptr;
    QComboBox* cbSpacePerTAB = nullptr;
    QCheckBox* cbSmartTAB = nullptr;
    QComboBox* cbMacroFontName = nullptr;
    QComboBox* cbMacroFontSize = nullptr;
    QComboBox* cbMacroFontScript = nullptr;
    QLabel* pnFontSample = nullptr;
    QPushButton* btnResetEditorFont = nullptr;
    QCheckBox* cbUseAsZYFont = nullptr;
    // Templates
    QLineEdit* edtPath2Templates = nullptr;
    QLabel* lbInvalidTPLPath = nullptr;
    QPushButton* btnBrowseTemplate = nullptr;
    // Updates
    QRadioButton* rbUpdatesAuto = nullptr;
    QRadioButton* rbUpdatesManual = nullptr;
    QComboBox* cbProxyType = nullptr;
    QLineEdit* edtProxyHostName = nullptr;
    QLineEdit* edtProxyPort = nullptr;
    PortUpDown udProxyPort;
    QLineEdit* edtProxyUserName = nullptr;
    QLineEdit* edtProxyPwd = nullptr;
    QList<QLabel*> proxyLabels; // host, port, user name, password
    QPushButton* btnTest = nullptr;
    // Zentyr
    QLineEdit* edtPath2Zentyr = nullptr;
    QLabel* lbInvalidZentyrPath = nullptr;
    QPushButton* btnBrowseZentyr = nullptr;
    // ZYSEditor
    QCheckBox* cbNoChecks4ZYSEdit = nullptr;
    QLabel* lbPath2ZYSEditor = nullptr;
    QLineEdit* edtPath2ZYSEditor = nullptr;
    QLabel* lbInvalidZYSEditorPath = nullptr;
    QPushButton* btnBrowseZYSEdit = nullptr;
    // User data
    QLineEdit* edtName = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtPhone = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtPager = nullptr;
    QLineEdit* edtUser = nullptr;
};

// Panels of the General group and the User data panel.
QWidget* buildGeneralPanel(SettingsControls& c);
QWidget* buildConfigUtilityPanel(SettingsControls& c);
QWidget* buildTrayPanel(SettingsControls& c);
QWidget* buildUserDataPanel(SettingsControls& c);
// Panels of the Macro editor group (the Highlighter panel is a unit of its own).
QWidget* buildMacroPanel(SettingsControls& c);
QWidget* buildTemplatesPanel(SettingsControls& c);
// Panels of the Updates group.
QWidget* buildUpdatesPanel(SettingsControls& c);
QWidget* buildZentyrPanel(SettingsControls& c);
QWidget* buildEditorPathPanel(SettingsControls& c);

// Small builders shared by the panels: each control gets its object name.
namespace settings_ui {
QWidget* panel(const char* name);
QGroupBox* group(const char* name, const char* title);
QCheckBox* check(const char* name, const char* text);
QRadioButton* radio(const char* name, const char* text);
QComboBox* combo(const char* name);
QLineEdit* edit(const char* name);
QLabel* label(const char* text, const char* name = nullptr);
QPushButton* button(const char* name, const char* text);
// The red "(invalid)" marker, hidden at first.
QLabel* invalidMarker(const char* name);
// A group holding a path: `caption` and the "(invalid)" marker above the path edit and
// its Browse button.
struct PathGroup {
    QGroupBox* box;
    QLineEdit* edit;
    QLabel* invalid;
    QPushButton* browse;
};
PathGroup pathGroup(const char* title, QLabel* caption, const char* editName,
                    const char* markerName, const char* buttonName);
} // namespace settings_ui

} // namespace config
