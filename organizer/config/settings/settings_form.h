#pragma once
// The settings window (" Wayfold Settings"). It is made the first time the user opens it
// (Edit > Settings ...) and then only shown and hidden; the start-up load (startup_load.h)
// ran before and hands it what it decided. A page tree selects one of ten panels; showing
// the window loads the settings into the controls, Apply stores them back, puts them on
// the main window and saves them. Which control edits which setting is said once, in the
// window's table of bindings (settings_bindings.cpp), from which both are made.
//
// The panels and their controls are made the first time the window is shown or anything
// asks for one of them.
#include "organizer/config/settings/settings_controls.h"
#include "organizer/config/startup_load.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/shared-ui/setting_bindings.h"

#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QStringList>

#include <functional>

class QComboBox;
class QFileDialog;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace config {

class HighlighterPanel;
class NodePagesPanel;
class ProxyTest;
class TMainForm;

// The editors' options that the settings hold: the macro editor's, and the Tab key of
// the pop-up editor.
void applyEditorOptions(NodePagesPanel& pages, const organizer::OrganizerSettings& settings);
// The macro editor's font as the settings name it.
QFont settingsEditorFont(const QString& name, int size);

class TSettingsForm;
// Edit > Settings ...: the item opens the window that `window` gives, made on first use.
void addSettingsCommand(TMainForm& main, std::function<TSettingsForm&()> window);
inline constexpr char kTemplateNotFound[] = "Cannot load templates. Template file not found.";
inline constexpr char kInvalidEmulatorPath[] =
    "Updates page of Settings window contains invalid path to zyview.exe.\r\rEnter the correct "
    "path for Macro execution functions to work and to have access to Zentyr Help from Wayfold.";
inline constexpr char kInvalidEditorPath[] =
    "Updates page of Settings window contains invalid path to zysedit.exe.\r\rCorrect the path "
    "to be notified about the new releases on ZYSEditor, or select the option \"ZYSEditor is not "
    "installed on this PC\"";
// The stored form holds a password of at most this many characters.
inline constexpr int kMaxProxyPasswordLength = 511;
inline constexpr char kPasswordTooLong[] =
    "The proxy password is too long: it can have at most 511 characters.\r\rThe settings were "
    "not applied.";

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    // `found` is what the start-up load decided for the window.
    TSettingsForm(TMainForm& mainForm, const StartupFindings& found);
    ~TSettingsForm() override;

    // The panels' controls; asking for them makes them.
    const SettingsControls& controls();
    QComboBox* cbFontSize() { return controls().cbFontSize; }
    QTreeWidget* tvSettings();
    QPushButton* btnHelp();
    QPushButton* btnOK();
    QPushButton* btnCancel();
    QPushButton* btnApply();
    HighlighterPanel& highlighterPanel();
    // Whether the panels have been made.
    bool panelsBuilt() const { return tvSettings_ != nullptr; }
    // The sample editor's highlighter.
    zymacro::TSynZYMacroSyn* ZYM4() const { return zym4_; }
    // The panel shown now (its image index), 0 when none.
    int shownPanel();
    // The panels are made before the window first shows, so that its layout holds them.
    void setVisible(bool visible) override;
    // The menu-font size list selects `pointSize`, or nothing when it is not offered.
    void selectMenuFontSize(int pointSize);
    // The help file in use, empty when it is missing.
    QString helpFile() const { return helpFile_; }
    bool highlightingEnabled() const { return highlighting_; }
    // The Browse buttons' open dialog; tests replace it. Returns the chosen file or empty.
    void setOpenDialogRunner(std::function<QString(QFileDialog&)> runner) {
        runOpenDialog_ = std::move(runner);
    }

    // Edit > Settings ...: shows the window modally.
    void mnSettingsClick();
    // Fills the controls from the settings (what showing the window does first).
    void FormShow();
    // The window's controls bound to the settings they edit (made with the panels).
    const organizer::SettingBindings<organizer::OrganizerSettings>& bindings() {
        buildPanels();
        return bindings_;
    }
    void btnApplyClick();
    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();
    void btnTestClick();
    // The edits' pop-up menu for `edit`, its items enabled for the edit as it is now.
    QMenu* editPopupMenu(QLineEdit* edit);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const StartupFindings& found);
    // The panels, their lists and their reactions, once.
    void buildPanels();
    void buildPages();
    void fillLists();
    void connectHandlers();
    // The table of bindings, in the order in which Apply stores them.
    void bindSettings();
    // The Apply button follows changes made by the user only.
    void userChanged();
    void updateDependencies();
    void tvSettingsChange(QTreeWidgetItem* item);
    void cbNoColorsClick();
    void cbDoNotTileClick();
    void showPathMarkers();
    void browse(QLineEdit* edit, const char* extension, const char* title, const char* filter);
    // The port check on leaving the edit; true for a valid port.
    bool checkProxyPort(bool report);
    void udProxyPortClick(int step);
    void menuFontChanged();
    void btnResetMenuFontClick();
    void cbMacroFontNameChange();
    void cbMacroFontScriptChange();
    void cbMacroFontSizeChange();
    void btnResetEditorFontClick();
    void fillEditorFontLists();
    void showEditorFont();
    void applyToMainWindow();
    // Enciphers an edited password into the settings; a failure is told here.
    platform::Outcome<> storeProxyPassword();

    TMainForm& main_;
    SettingsControls c_;
    QTreeWidget* tvSettings_ = nullptr;
    QStackedWidget* pSettingsPage_ = nullptr;
    QList<int> panelImages_; // image index of each stacked panel
    HighlighterPanel* highlighter_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    zymacro::TSynZYMacroSyn* zym4_ = nullptr;
    ProxyTest* proxyTest_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QString helpFile_;
    bool highlighting_ = true;
    // What the start-up decided for the controls, given to them when they are made.
    QStringList doubleClickActions_;
    QString testButtonSite_;
    std::function<QString(QFileDialog&)> runOpenDialog_;
    organizer::SettingBindings<organizer::OrganizerSettings> bindings_;

    // Window state kept between showings.
    int keptElement_ = 0;
    // The editor font sample: its font, character set and whether the user changed it.
    QFont sampleFont_;
    int sampleCharset_ = 0;
    bool sampleChanged_ = false;
    // What the window showed, so that Apply acts only on changes.
    bool shownAssociation_ = false;
    bool shownAutorun_ = false;
    bool passwordEdited_ = false;
    bool passwordStored_ = true; // the last Apply stored the edited password
    bool filling_ = false;
};

} // namespace config
