#pragma once
// The editor's settings dialog "frmSettings": a page tree over six panels (association
// and start, editor font and TABs, highlighter colours with a preview, parameter mode,
// template file, interpreter path). Appearance changes are tried on the read-only
// preview and reach the editor only through Apply; the other settings, too, take effect
// only on Apply or OK, so Cancel leaves everything as it was.
#include "editor/core/editor_settings.h"
#include "organizer/shared-ui/setting_bindings.h"

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace zysedit {

class EditorCommands;
class EditorOptions;

class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    TfrmSettings(EditorOptions& options, QsciScintilla* memo, zymacro::TSynZYMacroSyn* highlighter,
                 EditorCommands& commands, QWidget* parent);

    // The editor's executable as the association names it (empty: "ZYSEdit" beside the
    // program, as the association has it by default).
    void setEditorPath(const QString& path) { editorPath_ = path; }

    // Fills the dialog from the editor and the settings, then shows it modally (it returns
    // at once; OK, Apply and Cancel do the work).
    void dxSettingsClick();
    // The filling alone (what opening does before it shows the dialog).
    void prepare();

    void btnApplyClick();
    void btnOKClick();
    void btnCancelClick();

    // Dialogs the handlers open; the system's unless a test says otherwise.
    std::function<QColor(const QColor& initial)> colourDialog;
    std::function<QString(const QString& title, const QString& filter, const QString& preset)>
        openDialog;
    // Runs after Apply took a changed template path (the template menu is reloaded).
    std::function<void()> templatePathApplied;
    // Runs after every Apply (the commands follow the settings).
    std::function<void()> applied;

    bool applyEnabled() const;
    bool associationChanged() const { return associationChanged_; }
    QsciScintilla* preview() const { return memSettings_; }
    zymacro::TSynZYMacroSyn* previewHighlighter() const { return previewHighlighter_; }
    // Shows the page of a panel number (1 General ... 5 Zentyr, 21 Highlighter).
    void showPanel(int panel);

    // Each setting the dialog shows, with its control: opening loads them, Apply takes
    // them back.
    const organizer::SettingBindings<EditorSettings>& settingBindings() const { return bindings_; }

private:
    void bindSettings();
    // The settings as the dialog shows them on opening.
    EditorSettings shownSettings() const;
    // Gives the editor and the ribbon the appearance Apply took from the preview.
    void ApplyEditorSettings();
    void buildGeneral(QStackedWidget* pages);
    void buildEditor(QStackedWidget* pages);
    void buildHighlighter(QStackedWidget* pages);
    void buildParameters(QStackedWidget* pages);
    void buildTemplates(QStackedWidget* pages);
    void buildZentyr(QStackedWidget* pages);
    void tvSettingsChange();
    void enableApply();
    void associationClicked();
    void ElementsClick();
    void styleBoxClicked(int bit, bool on);
    void btnChangeZYMColorsClick();
    void btnResetClick();
    void cbMacroFontNameChange();
    void cbMacroFontSizeChange();
    void btnResetEditorFontClick();
    void setPreviewFont(const QFont& font);
    // The text's background of the preview (styles without a background of their own).
    void paintPreviewBackground(const QColor& colour);
    void applyPreviewOptions();
    void selectSampleLine();
    void browseTemplates();
    void browseInterpreter();
    QString interpreterPath() const;

    EditorOptions& options_;
    QsciScintilla* memo_;
    zymacro::TSynZYMacroSyn* highlighter_;
    EditorCommands& commands_;
    QString editorPath_;
    bool associationChanged_ = false;
    bool templatePathEdited_ = false;

    QTreeWidget* tvSettings_;
    QStackedWidget* panels_;
    QRadioButton* rbOpenInZyrun_;
    QRadioButton* rbOpenInZYSEditor_;
    QRadioButton* rbDontOpen_;
    QCheckBox* cbEditInZYSEditor_;
    QCheckBox* cbLoadLast_;
    QComboBox* cbMacroFontName_;
    QComboBox* cbMacroFontSize_;
    QLabel* pnFontSample_;
    QCheckBox* cbTAB2Space_;
    QCheckBox* cbSmartTAB_;
    QComboBox* spacePerTabBox_;
    QCheckBox* cbShowSpecial_;
    QCheckBox* cbWordWrap_;
    QComboBox* cbDefaultEncoding_;
    QListWidget* elements_;
    QCheckBox* cbElemBold_;
    QCheckBox* cbElemItalic_;
    QCheckBox* cbElemUnderline_;
    QPushButton* btnChangeZYMColors_;
    QsciScintilla* memSettings_;
    zymacro::TSynZYMacroSyn* previewHighlighter_;
    QRadioButton* rbParamFromFile_;
    QRadioButton* rbParamFromRegistry_;
    QRadioButton* rbParamDontLoad_;
    QLabel* lbInvalidTPL_;
    QLineEdit* edtPath2Templates_;
    QLabel* lbInvalid_;
    QLineEdit* edtPath2Zentyr_;
    QPushButton* btnApply_;
    QStringList fontSizeLists_;
    organizer::SettingBindings<EditorSettings> bindings_;
    // The preview's single colours.
    QColor selectionForeground_;
    QColor selectionBackground_;
    QColor activeLine_;
    QColor background_;
};

} // namespace zysedit
