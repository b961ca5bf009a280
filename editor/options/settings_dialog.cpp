/*
 * Shows the editor's settings on a paged dialog and lets them be tried on a sample text before the
 * editor takes them. The constructor builds the pages and then binds widgets to members of the
 * settings record; dxSettingsClick runs prepare, which fills everything from the editor's present
 * state, and shows the dialog. Edits change just the dialog, its sample and the preview's own
 * highlighter, and enable the Apply button. btnApplyClick then copies the bound values into the
 * shared record, hands the attributes to the editor's highlighter, and has EditorOptions apply the
 * rest. Two flags record whether the file association and the template path were touched, so that
 * Apply acts on them only then.
 */
#include "editor/options/settings_dialog.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/association.h"
#include "editor/core/editor_settings.h"
#include "editor/core/macro_run.h"
#include "editor/core/settings_dialog_rules.h"
#include "editor/options/editor_options.h"
#include "organizer/shared-ui/font_lists.h"
#include "organizer/shared-ui/smart_tab_keys.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/widgets/message_box.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zysedit {

using zymacro::TSynZYMacroSyn;

namespace {

using Syn = TSynZYMacroSyn;

QColor colourOf(std::uint32_t stored) {
    return Syn::colorFromStored(stored);
}

// The reverse of colourOf: the colour rows in bindSettings load with one and store with the other,
// so the two have to stay a matching pair.
std::uint32_t storedOf(const QColor& colour) {
    return Syn::colorToStored(colour);
}

// The preview's sample: a comment, a wait for two answers, a branch and a label.
QString sampleText() {
    // selectSampleLine addresses the fourth and fifth lines by number, so both have to stay in
    // place. The leading tab on the fourth makes the tab width visible.
    return QStringLiteral("; Zentyr Macro language sample code\r\n"
                          "wait \"yes/no\" \"assword:\"\r\n"
                          "if result = 2\r\n"
                          "\tgoto pswd\r\n"
                          "sendln 'yes'\r\n"
                          "wait 'assword:'\r\n"
                          ":pswd");
}

// The label is hidden explicitly, so it stays hidden when its page is shown, until a path check
// makes it visible.
QLabel* invalidMarker(const char* name) {
    auto* label = new QLabel(QStringLiteral("(invalid)"));
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: red;"));
    label->hide();
    return label;
}

// The page must already have its layout, which newPage gives it.
QGroupBox* group(const QString& title, QWidget* page) {
    auto* box = new QGroupBox(title, page);
    page->layout()->addWidget(box);
    return box;
}

// The object name is how tvSettingsChange finds the page. The build methods cast the page's layout
// to QVBoxLayout, so the type made here must not change without them.
QWidget* newPage(QStackedWidget* pages, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(page);
    pages->addWidget(page);
    return page;
}

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression.
template <class T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The options, control, highlighter and commands belong to others and must outlive the dialog.
TfrmSettings::TfrmSettings(EditorOptions& options, QsciScintilla* memo, TSynZYMacroSyn* highlighter,
                           EditorCommands& commands, QWidget* parent)
    : QDialog(parent), options_(options), memo_(memo), highlighter_(highlighter),
      commands_(commands) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("ZYSEditor Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    tvSettings_ = named(new QTreeWidget, "tvSettings");
    tvSettings_->setAccessibleName(QStringLiteral("Settings pages"));
    tvSettings_->setHeaderHidden(true);
    tvSettings_->setItemsExpandable(false);
    tvSettings_->setRootIsDecorated(false);
    tvSettings_->setFixedWidth(150);
    // The number kept with each node selects its page in tvSettingsChange, and showPanel finds the
    // node by it. The parent may be the tree or another node, hence the generic parameter.
    const auto node = [](auto* parent, const QString& text, int panel) {
        auto* item = new QTreeWidgetItem(parent, {text});
        item->setData(0, Qt::UserRole, panel);
        return item;
    };
    node(tvSettings_, QStringLiteral("General"), 1);
    QTreeWidgetItem* editor = node(tvSettings_, QStringLiteral("Editor"), 2);
    node(editor, QStringLiteral("Highlighter"), 21);
    node(tvSettings_, QStringLiteral("Macro Parameters"), 3);
    node(tvSettings_, QStringLiteral("Template"), 4);
    node(tvSettings_, QStringLiteral("Zentyr"), 5);
    // The user cannot expand nodes here, so the Highlighter page under Editor would be out of
    // reach without this.
    tvSettings_->expandAll();

    // All pages must exist before the tree's signal is connected below: selecting General reads
    // the interpreter path, whose edit is made by the last of these calls.
    panels_ = new QStackedWidget;
    buildGeneral(panels_);
    buildEditor(panels_);
    buildHighlighter(panels_);
    buildParameters(panels_);
    buildTemplates(panels_);
    buildZentyr(panels_);

    auto* cancel = named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
    btnApply_ = named(new QPushButton(QStringLiteral("Apply")), "btnApply");
    auto* ok = named(new QPushButton(QStringLiteral("OK")), "btnOK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(btnApply_);
    buttons->addWidget(ok);

    auto* body = new QHBoxLayout;
    body->addWidget(tvSettings_);
    body->addWidget(panels_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Connected before the first selection, so that selecting General already runs the handler.
    connect(tvSettings_, &QTreeWidget::currentItemChanged, this, &TfrmSettings::tvSettingsChange);
    tvSettings_->setCurrentItem(tvSettings_->topLevelItem(0));
    connect(cancel, &QPushButton::clicked, this, &TfrmSettings::btnCancelClick);
    connect(btnApply_, &QPushButton::clicked, this, &TfrmSettings::btnApplyClick);
    connect(ok, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);

    // Both choosers are called through function members, which allows others to be put in their
    // place. The filter comes before the preset here, while getOpenFileName takes them the other
    // way round. The browse handlers call openDialog without testing it, so it has to stay set.
    colourDialog = [this](const QColor& initial) { return QColorDialog::getColor(initial, this); };
    openDialog = [this](const QString& title, const QString& filter, const QString& preset) {
        return QFileDialog::getOpenFileName(this, title, preset, filter);
    };
    btnApply_->setEnabled(false);
    // The rows take the widgets' pointers, so this has to come after the build calls.
    bindSettings();
}

// Each row ties a key and a widget to a way of showing a value and a way of reading it back.
// prepare runs the first direction with loadAll, btnApplyClick the second with storeAll. A setting
// without a row here is neither shown nor stored by the dialog.
void TfrmSettings::bindSettings() {
    organizer::SettingBindings<EditorSettings>& b = bindings_;
    using S = EditorSettings;

    b.check("LoadLast", cbLoadLast_, &S::LoadLast);
    b.check("TAB2Space", cbTAB2Space_, &S::TAB2Space);
    b.check("SmartTabs", cbSmartTAB_, &S::SmartTabs);
    // The last argument is the value taken when nothing is selected: position 0 here, -1 for the
    // encoding below.
    b.position("SpacePerTAB", spacePerTabBox_, &S::SpacePerTAB, 0);
    // Special characters and word wrap are shown as the ribbon's buttons have them (see
    // shownSettings).
    b.check("ShowSpecial", cbShowSpecial_, &S::ShowSpecial);
    b.check("WordWrap", cbWordWrap_, &S::WordWrap);
    // Encoding numbers the list does not have select nothing and are then taken as -1.
    b.position("DefaultEncoding", cbDefaultEncoding_, &S::DefaultEncoding, -1);
    // A stored mode of no meaning checks none of the three and is kept as it is.
    b.radio("ParamFromFile",
            {{rbParamFromFile_, ParamFromFile},
             {rbParamFromRegistry_, ParamFromRegistry},
             {rbParamDontLoad_, ParamDontLoad}},
            &S::ParamFromFile);
    // A path's marker follows its edit also when the text is the one it had.
    const auto pathEdit = [&b](const char* key, QLineEdit* edit, QLabel* invalid,
                               QString S::*member) {
        b.add(
            key, edit,
            [edit, invalid, member](const S& s) {
                // setText sends no textChanged when the text stays the same, yet the file may have
                // come or gone since the last showing. So the marker is worked out again here.
                edit->setText(s.*member);
                invalid->setVisible(!QFileInfo(edit->text()).isFile());
            },
            [edit, member](S& s) { s.*member = edit->text(); });
    };
    pathEdit("TemplateFile", edtPath2Templates_, lbInvalidTPL_, &S::TemplateFile);
    pathEdit("Path2Zentyr", edtPath2Zentyr_, lbInvalid_, &S::Path2Zentyr);

    // The font is shown as the editor draws it (see shownSettings), on the sample panel.
    QLabel* sample = pnFontSample_;
    // The sample's font holds both values. This row and the next each change their own part of it
    // and leave the other, so their order does not matter. The font stored is the one on the
    // sample, not the selection in the lists.
    b.add(
        "FontName", sample,
        [sample](const S& s) {
            QFont font = sample->font();
            font.setFamily(s.FontName);
            sample->setFont(font);
        },
        [sample](S& s) { s.FontName = sample->font().family(); });
    b.add(
        "FontSize", sample,
        [sample](const S& s) {
            QFont font = sample->font();
            font.setPointSize(s.FontSize);
            sample->setFont(font);
        },
        [sample](S& s) { s.FontSize = sample->font().pointSize(); });

    // The colours are shown on the preview. The text's background is the white space's
    // own when it has one.
    const auto colourOn = [this, &b](const char* key, std::uint32_t S::*member,
                                     const std::function<void(const QColor&)>& show,
                                     const std::function<QColor()>& shown) {
        // The two functions are copied into the row, since the references passed in end with this
        // call while the row is used for as long as the dialog lives.
        b.add(
            key, memSettings_, [show, member](const S& s) { show(colourOf(s.*member)); },
            [shown, member](S& s) { s.*member = storedOf(shown()); });
    };
    colourOn(
        "EditorBgColor", &S::EditorBgColor,
        [this](const QColor& colour) { paintPreviewBackground(colour); },
        [this] {
            // btnResetClick gives a new background to the white space alone, and this is how that
            // colour reaches the record. Without one of its own, the colour last painted by
            // paintPreviewBackground is taken.
            const QColor space = previewHighlighter_->attribute(Syn::SpaceAttri).background;
            return space.isValid() ? space : background_;
        });
    // Each of the last three colours is kept in a field beside the control. The field is what
    // Apply stores and what the colour chooser starts from, so whoever changes one has to change
    // the other.
    colourOn(
        "EditorActLineColor", &S::EditorActLineColor,
        [this](const QColor& colour) {
            activeLine_ = colour;
            memSettings_->setCaretLineBackgroundColor(colour);
        },
        [this] { return activeLine_; });
    colourOn(
        "EditorSelectionForeground", &S::EditorSelectionForeground,
        [this](const QColor& colour) {
            selectionForeground_ = colour;
            memSettings_->setSelectionForegroundColor(colour);
        },
        [this] { return selectionForeground_; });
    colourOn(
        "EditorSelectionBackground", &S::EditorSelectionBackground,
        [this](const QColor& colour) {
            selectionBackground_ = colour;
            memSettings_->setSelectionBackgroundColor(colour);
        },
        [this] { return selectionBackground_; });
}

// Works on a copy, so opening the dialog leaves the editor's record alone.
EditorSettings TfrmSettings::shownSettings() const {
    // What the editor shows wins over the record: the ribbon's buttons switch special
    // characters and word wrap, and the editor's font may be a substitute.
    EditorSettings shown = options_.settings();
    shown.ShowSpecial = commands_.action("dxShowSpecialChars")->isChecked();
    shown.WordWrap = commands_.action("dxWordWrap")->isChecked();
    shown.FontName = memo_->font().family();
    shown.FontSize = memo_->font().pointSize();
    return shown;
}

// The association buttons have no row in bindSettings: prepare reads their state from the store
// and btnApplyClick writes it back. The box for the last edited file is an ordinary bound setting.
void TfrmSettings::buildGeneral(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnGeneral");
    QGroupBox* box = group(QStringLiteral(" Associate .ZYS extension "), page);
    auto* grid = new QFormLayout(box);
    rbOpenInZyrun_ = named(new QRadioButton(QStringLiteral("Zyrun (Runs macro)")), "rbOpenInZyrun");
    rbOpenInZYSEditor_ = named(new QRadioButton(QStringLiteral("ZYSEditor")), "rbOpenInZYSEditor");
    rbDontOpen_ = named(new QRadioButton(QStringLiteral("None of above")), "rbDontOpen");
    auto* openWith = new QVBoxLayout;
    openWith->addWidget(rbOpenInZyrun_);
    openWith->addWidget(rbOpenInZYSEditor_);
    openWith->addWidget(rbDontOpen_);
    grid->addRow(QStringLiteral("Open with"), openWith);
    cbEditInZYSEditor_ = named(new QCheckBox(QStringLiteral("ZYSEditor")), "cbEditInZYSEditor");
    grid->addRow(QStringLiteral("Edit with"), cbEditInZYSEditor_);
    cbLoadLast_ = named(new QCheckBox(QStringLiteral("Open last edited file on program start")),
                        "cbLoadLast");
    page->layout()->addWidget(cbLoadLast_);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    // The list needs one common element type, hence the casts. clicked comes from the user and not
    // from setChecked, so filling the page in prepare does not count as a change.
    for (QAbstractButton* each : {static_cast<QAbstractButton*>(rbOpenInZyrun_),
                                  static_cast<QAbstractButton*>(rbOpenInZYSEditor_),
                                  static_cast<QAbstractButton*>(rbDontOpen_),
                                  static_cast<QAbstractButton*>(cbEditInZYSEditor_)})
        connect(each, &QAbstractButton::clicked, this, &TfrmSettings::associationClicked);
    connect(cbLoadLast_, &QCheckBox::clicked, this, &TfrmSettings::enableApply);
}

// The controls here act on the sample first; the editor's own control changes when Apply runs.
void TfrmSettings::buildEditor(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnEditor");
    QGroupBox* fonts = group(QStringLiteral("Font settings "), page);
    auto* fontRow = new QHBoxLayout(fonts);
    cbMacroFontName_ = named(new QComboBox, "cbMacroFontName");
    cbMacroFontSize_ = named(new QComboBox, "cbMacroFontSize");
    pnFontSample_ = named(new QLabel(QStringLiteral("AaBbYyZz")), "pnFontSample");
    pnFontSample_->setFrameShape(QFrame::StyledPanel);
    pnFontSample_->setAlignment(Qt::AlignCenter);
    pnFontSample_->setMinimumSize(120, 40);
    auto* reset = named(new QPushButton(QStringLiteral("Reset Font")), "btnResetEditorFont");
    fontRow->addWidget(cbMacroFontName_, 1);
    fontRow->addWidget(cbMacroFontSize_);
    fontRow->addWidget(pnFontSample_, 1);
    fontRow->addWidget(reset);

    QGroupBox* tabs = group(QStringLiteral(" Tabulation settings "), page);
    auto* tabRow = new QHBoxLayout(tabs);
    cbTAB2Space_ = named(new QCheckBox(QStringLiteral("Replace TABs with spaces")), "cbTAB2Space");
    cbSmartTAB_ = named(new QCheckBox(QStringLiteral("Smart TABs")), "cbSmartTAB");
    spacePerTabBox_ = named(new QComboBox, "CBSpacePerTAB");
    // The position in this list is what gets stored, so its order must agree with tabWidthOfIndex.
    spacePerTabBox_->addItems(tabWidthList());
    tabRow->addWidget(cbTAB2Space_);
    tabRow->addWidget(cbSmartTAB_);
    tabRow->addWidget(spacePerTabBox_);

    cbShowSpecial_ =
        named(new QCheckBox(QStringLiteral("Show special characters")), "cbShowSpecial");
    cbWordWrap_ = named(new QCheckBox(QStringLiteral("Word Wrap")), "cbWordWrap");
    page->layout()->addWidget(cbShowSpecial_);
    page->layout()->addWidget(cbWordWrap_);
    auto* encodingRow = new QHBoxLayout;
    encodingRow->addWidget(new QLabel(QStringLiteral("Default Encoding (for new files)")));
    cbDefaultEncoding_ = named(new QComboBox, "cbDefaultEncoding");
    // The position is stored as the encoding's number, which EditorOptions::LoadSettings passes to
    // encodingFromNumber. Changing the order would give stored numbers another meaning.
    cbDefaultEncoding_->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-7"),
                                  QStringLiteral("UTF-8"), QStringLiteral("UCS-2 Big Endian"),
                                  QStringLiteral("UCS-2 Little Endian")});
    encodingRow->addWidget(cbDefaultEncoding_);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(encodingRow);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    // The preview follows each click at once, so the effect can be seen before it is applied.
    for (QCheckBox* each : {cbTAB2Space_, cbSmartTAB_, cbShowSpecial_, cbWordWrap_})
        connect(each, &QCheckBox::clicked, this, [this] {
            applyPreviewOptions();
            enableApply();
        });
    // activated reports choices of the user but not setCurrentIndex or clear. That is why prepare
    // can refill these lists without the kind of guard EditorOptions needs.
    connect(spacePerTabBox_, &QComboBox::activated, this, [this] {
        applyPreviewOptions();
        enableApply();
    });
    connect(cbDefaultEncoding_, &QComboBox::activated, this, &TfrmSettings::enableApply);
    connect(cbMacroFontName_, &QComboBox::activated, this, &TfrmSettings::cbMacroFontNameChange);
    connect(cbMacroFontSize_, &QComboBox::activated, this, &TfrmSettings::cbMacroFontSizeChange);
    connect(reset, &QPushButton::clicked, this, &TfrmSettings::btnResetEditorFontClick);
}

// Builds the element list with its style controls, and below it the read-only sample on which
// every change is shown.
void TfrmSettings::buildHighlighter(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnHighlighter");
    QGroupBox* box = group(QStringLiteral(" Syntax Highlighter settings "), page);
    auto* column = new QVBoxLayout(box);
    auto* top = new QHBoxLayout;
    elements_ = named(new QListWidget, "Elements");
    elements_->setAccessibleName(QStringLiteral("Elements"));
    // The row number serves as the index for settingsElement, so the captions must come in the
    // same order as the elements.
    elements_->addItems(elementCaptions());
    top->addWidget(elements_, 1);
    auto* attribute = new QGroupBox(QStringLiteral(" Text attribute "));
    auto* boxes = new QVBoxLayout(attribute);
    cbElemBold_ = named(new QCheckBox(QStringLiteral("&Bold")), "cbElemBold");
    cbElemItalic_ = named(new QCheckBox(QStringLiteral("&Italic")), "cbElemItalic");
    cbElemUnderline_ = named(new QCheckBox(QStringLiteral("&Underline")), "cbElemUnderline");
    btnChangeZYMColors_ =
        named(new QPushButton(QStringLiteral("&Change Color...")), "btnChangeZYMColors");
    auto* reset = named(new QPushButton(QStringLiteral("&Reset to defaults")), "btnReset");
    for (QWidget* each : {static_cast<QWidget*>(cbElemBold_), static_cast<QWidget*>(cbElemItalic_),
                          static_cast<QWidget*>(cbElemUnderline_),
                          static_cast<QWidget*>(btnChangeZYMColors_), static_cast<QWidget*>(reset)})
        boxes->addWidget(each);
    top->addWidget(attribute);
    column->addLayout(top);

    memSettings_ = named(new QsciScintilla, "memSettings");
    memSettings_->setAccessibleName(QStringLiteral("Sample"));
    // A separate highlighter keeps experiments away from the editor until Apply copies it over.
    // The dialog is its parent and frees it, since setLexer does not take ownership.
    previewHighlighter_ = new TSynZYMacroSyn(this, TSynZYMacroSyn::Build::Editor);
    previewHighlighter_->setObjectName(QStringLiteral("ZYM"));
    memSettings_->setUtf8(true);
    // Matches the line breaks written in the sample text.
    memSettings_->setEolMode(QsciScintilla::EolWindows);
    memSettings_->setLexer(previewHighlighter_);
    memSettings_->setText(sampleText());
    memSettings_->setReadOnly(true);
    memSettings_->setCaretWidth(0); // the caret stays hidden
    memSettings_->setMarginWidth(0, 0);
    memSettings_->setMarginWidth(1, 0);
    memSettings_->setMinimumHeight(140);
    column->addWidget(memSettings_, 1);

    connect(elements_, &QListWidget::currentRowChanged, this, &TfrmSettings::ElementsClick);
    // The three boxes share one handler and differ in the style bit they pass.
    connect(cbElemBold_, &QCheckBox::clicked, this,
            [this](bool on) { styleBoxClicked(Syn::Bold, on); });
    connect(cbElemItalic_, &QCheckBox::clicked, this,
            [this](bool on) { styleBoxClicked(Syn::Italic, on); });
    connect(cbElemUnderline_, &QCheckBox::clicked, this,
            [this](bool on) { styleBoxClicked(Syn::Underline, on); });
    connect(btnChangeZYMColors_, &QPushButton::clicked, this,
            &TfrmSettings::btnChangeZYMColorsClick);
    connect(reset, &QPushButton::clicked, this, &TfrmSettings::btnResetClick);
    // Comes last because the selection runs ElementsClick, which uses the preview's highlighter,
    // the style boxes and the colour button.
    elements_->setCurrentRow(0);
}

void TfrmSettings::buildParameters(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnParameters");
    QGroupBox* box = group(QStringLiteral(" Command Line Parameters (param2...param9)  "), page);
    auto* column = new QVBoxLayout(box);
    rbParamFromFile_ = named(new QRadioButton(QStringLiteral("Load from ZYS File (file specific)")),
                             "rbParamFromFile");
    rbParamFromRegistry_ =
        named(new QRadioButton(QStringLiteral("Load from Windows Registry (common)")),
              "rbParamFromRegistry");
    rbParamDontLoad_ = named(new QRadioButton(QStringLiteral("Do Not Load")), "rbParamDontLoad");
    // Exclusive, as they look (and as a screen reader tells them: radio buttons).
    for (QRadioButton* each : {rbParamFromFile_, rbParamFromRegistry_, rbParamDontLoad_}) {
        // Adding the buttons to the box's layout gives them one parent, and Qt makes radio buttons
        // with the same parent exclusive.
        column->addWidget(each);
        connect(each, &QRadioButton::clicked, this, &TfrmSettings::enableApply);
    }
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
}

// The path has a marker that appears while the text names no existing file, and a flag that tells
// Apply whether the path was edited.
void TfrmSettings::buildTemplates(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnTemplates");
    QGroupBox* box = group(QStringLiteral(" Macro Templates File "), page);
    auto* column = new QVBoxLayout(box);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("Full path to templates file")));
    lbInvalidTPL_ = invalidMarker("lbInvalidTPL");
    caption->addWidget(lbInvalidTPL_);
    caption->addStretch(1);
    column->addLayout(caption);
    auto* row = new QHBoxLayout;
    edtPath2Templates_ = named(new QLineEdit, "edtPath2Templates");
    auto* browse = named(new QPushButton(QStringLiteral("Browse...")), "btnBrowseTPL");
    row->addWidget(edtPath2Templates_, 1);
    row->addWidget(browse);
    column->addLayout(row);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    // textChanged also fires for setText, so the marker follows typing, browsing and loading
    // alike.
    connect(edtPath2Templates_, &QLineEdit::textChanged, this,
            [this](const QString& text) { lbInvalidTPL_->setVisible(!QFileInfo(text).isFile()); });
    // textEdited fires for typing alone, so loading the path in prepare neither sets the flag nor
    // enables Apply.
    connect(edtPath2Templates_, &QLineEdit::textEdited, this, [this] {
        templatePathEdited_ = true;
        enableApply();
    });
    connect(browse, &QPushButton::clicked, this, &TfrmSettings::browseTemplates);
}

// Laid out like the templates page but without an edited flag: the methods that need this path
// read it from the edit when they run.
void TfrmSettings::buildZentyr(QStackedWidget* pages) {
    QWidget* page = newPage(pages, "pnZentyr");
    QGroupBox* box = group(QStringLiteral(" Zentyr installation Path  "), page);
    auto* column = new QVBoxLayout(box);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("Full path to zyrun.exe")));
    lbInvalid_ = invalidMarker("lbInvalid");
    caption->addWidget(lbInvalid_);
    caption->addStretch(1);
    column->addLayout(caption);
    auto* row = new QHBoxLayout;
    edtPath2Zentyr_ = named(new QLineEdit, "edtPath2Zentyr");
    auto* browse = named(new QPushButton(QStringLiteral("Browse...")), "btnBrowseZY");
    row->addWidget(edtPath2Zentyr_, 1);
    row->addWidget(browse);
    column->addLayout(row);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    connect(edtPath2Zentyr_, &QLineEdit::textChanged, this,
            [this](const QString& text) { lbInvalid_->setVisible(!QFileInfo(text).isFile()); });
    connect(edtPath2Zentyr_, &QLineEdit::textEdited, this, &TfrmSettings::enableApply);
    connect(browse, &QPushButton::clicked, this, &TfrmSettings::browseInterpreter);
}

// The button's state doubles as the dialog's note that something is waiting to be applied;
// btnOKClick and btnApplyClick both ask for it here.
bool TfrmSettings::applyEnabled() const {
    return btnApply_->isEnabled();
}

void TfrmSettings::enableApply() {
    btnApply_->setEnabled(true);
}

// Gives the path as it stands in the edit, applied or not, so the association is read, offered and
// written for the path the user sees.
QString TfrmSettings::interpreterPath() const {
    return edtPath2Zentyr_->text();
}

// Goes through the tree's selection, so tvSettingsChange switches the page and the two stay
// together. A number no node has changes nothing.
void TfrmSettings::showPanel(int panel) {
    for (QTreeWidgetItemIterator it(tvSettings_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == panel)
            tvSettings_->setCurrentItem(*it);
    }
}

// Finds the page by its object name instead of its position, so the order in which pages were
// built does not matter here.
void TfrmSettings::tvSettingsChange() {
    QTreeWidgetItem* item = tvSettings_->currentItem();
    if (!item)
        return;
    const int panel = item->data(0, Qt::UserRole).toInt();
    for (int i = 0; i < panels_->count(); ++i) {
        // The two lists are parallel: "pnHighlighter" stands third among the names, and the third
        // number is 21. A page whose name is not listed yields 0, which no node carries.
        static const QStringList names = {"pnGeneral",    "pnEditor",    "pnHighlighter",
                                          "pnParameters", "pnTemplates", "pnZentyr"};
        static const QList<int> numbers = {1, 2, 21, 3, 4, 5};
        if (numbers.value(names.indexOf(panels_->widget(i)->objectName())) == panel)
            panels_->setCurrentIndex(i);
    }
    // The interpreter path may have been edited since General was last shown, so it is tested on
    // each visit. If it names no file, Zyrun cannot be chosen, and an existing choice of it moves
    // to "None of above" and counts as a change of the association.
    if (panel == 1) {
        const bool interpreter = QFileInfo(interpreterPath()).isFile();
        rbOpenInZyrun_->setEnabled(interpreter);
        if (!interpreter && rbOpenInZyrun_->isChecked()) {
            rbDontOpen_->setChecked(true);
            associationChanged_ = true;
        }
    }
}

void TfrmSettings::associationClicked() {
    associationChanged_ = true;
    enableApply();
}

// Brings the whole dialog to the editor's present state before each showing, which also discards
// edits left from a cancelled one. The order matters: lists, sample font and preview attributes
// first, then the bound rows, then the steps that read the widgets those rows have filled.
void TfrmSettings::prepare() {
    btnApply_->setEnabled(false);
    associationChanged_ = false;
    templatePathEdited_ = false;

    // The font lists are copies of the ribbon's; the sample starts from the editor's font
    // and the preview's highlighter is a copy of the editor's, made in memory. The rows
    // then show the settings on them.
    QComboBox* ribbonNames = options_.fontNameList();
    QComboBox* ribbonSizes = options_.fontSizeList();
    // cbMacroFontNameChange looks sizes up by the position of the family, so the names are copied
    // below in the ribbon's order.
    fontSizeLists_ = options_.fontSizeLists();
    cbMacroFontName_->clear();
    for (int i = 0; i < ribbonNames->count(); ++i)
        cbMacroFontName_->addItem(ribbonNames->itemText(i));
    cbMacroFontName_->setCurrentIndex(ribbonNames->currentIndex());
    cbMacroFontSize_->clear();
    for (int i = 0; i < ribbonSizes->count(); ++i)
        cbMacroFontSize_->addItem(ribbonSizes->itemText(i));
    cbMacroFontSize_->setCurrentIndex(ribbonSizes->currentIndex());
    pnFontSample_->setFont(memo_->font());
    // Must precede loadAll: the row for the background paints the styles without a background of
    // their own, and the attributes copied here decide which those are.
    previewHighlighter_->Assign(*highlighter_);
    memSettings_->setCaretLineVisible(true);

    bindings_.loadAll(shownSettings());

    // The rows changed the font on the sample label alone; this carries it on to the preview and
    // its highlighter.
    setPreviewFont(pnFontSample_->font());
    // Checking boxes from code sends no clicked, so the preview options are applied by hand.
    applyPreviewOptions();
    selectSampleLine();
    // The selected element may be the one from the last showing, in which case no signal would
    // come, although its style may have changed.
    ElementsClick();

    // The association as the store has it, for the interpreter path of the edit.
    const std::uint8_t choice = ReadAssociation({editorPath_, interpreterPath(), false});
    // The value is a set of bits: with OpenWithEditor and EditWithEditor set, the ZYSEditor button
    // and the edit box are checked. With neither of the open bits, "None of above" is.
    rbOpenInZyrun_->setChecked(choice & OpenWithInterpreter);
    rbOpenInZYSEditor_->setChecked(choice & OpenWithEditor);
    rbDontOpen_->setChecked(!(choice & (OpenWithInterpreter | OpenWithEditor)));
    cbEditInZYSEditor_->setChecked(choice & EditWithEditor);
    // Run by hand because the selected page may not change. If General is selected it can move the
    // choice away from Zyrun and mark the association as changed, so the flag is cleared after it:
    // filling the page is no change by the user.
    tvSettingsChange();
    associationChanged_ = false;
    btnApply_->setEnabled(false);
}

void TfrmSettings::dxSettingsClick() {
    prepare();
    // Modal for the whole program, without a nested event loop.
    setWindowModality(Qt::ApplicationModal);
    // show returns at once, so code after this call runs while the dialog is still open. What the
    // user decides arrives through the button handlers.
    show();
    raise();
    activateWindow();
    tvSettings_->setFocus();
}

// Reads the dialog's widgets instead of a settings record and sets the preview in the way
// EditorOptions::applyEditorOptions sets the editor, so an option added there belongs here too.
void TfrmSettings::applyPreviewOptions() {
    memSettings_->setIndentationsUseTabs(!cbTAB2Space_->isChecked());
    zymacro::setSmartTabs(memSettings_, {cbSmartTAB_->isChecked(), false});
    // Without a selection the position is -1, which is kept away from tabWidthOfIndex.
    memSettings_->setTabWidth(
        spacePerTabBox_->currentIndex() < 0 ? 0 : tabWidthOfIndex(spacePerTabBox_->currentIndex()));
    const bool special = cbShowSpecial_->isChecked();
    memSettings_->setWhitespaceVisibility(special ? QsciScintilla::WsVisible
                                                  : QsciScintilla::WsInvisible);
    memSettings_->setEolVisibility(special);
    memSettings_->setWrapMode(cbWordWrap_->isChecked() ? QsciScintilla::WrapWord
                                                       : QsciScintilla::WrapNone);
}

void TfrmSettings::selectSampleLine() {
    // From the end of the fourth line over its line break and the fifth line.
    memSettings_->setSelection(
        3, memSettings_->text(3).remove(QRegularExpression("[\r\n]+$")).size(), 4,
        memSettings_->text(4).remove(QRegularExpression("[\r\n]+$")).size());
}

// Follows the rule of EditorOptions::applyColours, so the sample looks as the editor will: styles
// with a background of their own keep it. The colour is remembered for the case that the white
// space has none.
void TfrmSettings::paintPreviewBackground(const QColor& colour) {
    background_ = colour;
    memSettings_->setPaper(colour);
    previewHighlighter_->setDefaultPaper(colour);
    for (int style = 0; style <= Syn::kNoAttributeStyle; ++style) {
        if (style == Syn::kNoAttributeStyle ||
            !previewHighlighter_->attribute(style).background.isValid())
            previewHighlighter_->setPaper(colour, style);
    }
}

// The way to change the dialog's font: label, highlighter and sample have to agree, and the
// label's font is the one the FontName and FontSize rows store.
void TfrmSettings::setPreviewFont(const QFont& font) {
    pnFontSample_->setFont(font);
    previewHighlighter_->setBaseFont(font);
    memSettings_->setFont(font);
}

// Shows the selected element's style in the boxes and sets which controls can be used. An element
// with a negative attribute has no highlighter attribute behind it, so style 0 is passed for it.
// setChecked sends no clicked, so this does not run styleBoxClicked.
void TfrmSettings::ElementsClick() {
    const int index = elements_->currentRow();
    const int attribute = settingsElement(index).attribute;
    const ElementControls controls = elementControlsFor(
        index, attribute >= 0 ? previewHighlighter_->attribute(attribute).style : 0);
    for (QCheckBox* each : {cbElemBold_, cbElemItalic_, cbElemUnderline_})
        each->setEnabled(controls.styleBoxesEnabled);
    cbElemBold_->setChecked(controls.bold);
    cbElemItalic_->setChecked(controls.italic);
    cbElemUnderline_->setChecked(controls.underline);
    btnChangeZYMColors_->setEnabled(controls.colourButtonEnabled);
}

void TfrmSettings::styleBoxClicked(int bit, bool on) {
    enableApply();
    const int attribute = settingsElement(elements_->currentRow()).attribute;
    if (attribute < 0)
        return;
    // The attribute's present style goes in along with the bit, so a click on one box builds on
    // what the other two have set.
    previewHighlighter_->setAttributeStyle(
        attribute, styleWithBit(previewHighlighter_->attribute(attribute).style, bit, on));
}

// Runs through the element's kind twice: first to find the colour the chooser starts from, then to
// put the chosen one in its place. A new kind of colour needs a case in both switches.
void TfrmSettings::btnChangeZYMColorsClick() {
    const SettingsElement& element = settingsElement(elements_->currentRow());
    QColor current;
    switch (element.colour) {
    case ElementColour::AttributeForeground:
        current = previewHighlighter_->attribute(element.attribute).foreground;
        break;
    case ElementColour::SelectionForeground:
        current = selectionForeground_;
        break;
    case ElementColour::SelectionBackground:
        current = selectionBackground_;
        break;
    case ElementColour::ActiveLine:
        current = activeLine_;
        break;
    case ElementColour::SpaceBackground: {
        // The same choice as in the EditorBgColor row, so the chooser starts from the colour that
        // would be stored.
        const QColor own = previewHighlighter_->attribute(Syn::SpaceAttri).background;
        current = own.isValid() ? own : background_;
        break;
    }
    // Elements without a colour leave before the chooser opens.
    case ElementColour::None:
        return;
    }
    const QColor chosen = colourDialog ? colourDialog(current) : QColor();
    // Cancelling the chooser gives an invalid colour; nothing changes then and Apply is not
    // enabled.
    if (!chosen.isValid())
        return;
    enableApply();
    switch (element.colour) {
    case ElementColour::AttributeForeground:
        previewHighlighter_->setAttributeForeground(element.attribute, chosen);
        break;
    case ElementColour::SelectionForeground:
        selectionForeground_ = chosen;
        memSettings_->setSelectionForegroundColor(chosen);
        break;
    case ElementColour::SelectionBackground:
        selectionBackground_ = chosen;
        memSettings_->setSelectionBackgroundColor(chosen);
        break;
    case ElementColour::ActiveLine:
        activeLine_ = chosen;
        memSettings_->setCaretLineBackgroundColor(chosen);
        break;
    case ElementColour::SpaceBackground:
        // The white space's background is the text's background.
        previewHighlighter_->setAttributeBackground(Syn::SpaceAttri, chosen);
        // The attribute and the painted background change together. The attribute is what the
        // EditorBgColor row reads back, while this call brings the colour to the styles that have
        // no background of their own.
        paintPreviewBackground(chosen);
        break;
    case ElementColour::None:
        break;
    }
}

// Resets the preview alone: the editor keeps its colours until Apply, and Cancel still drops the
// reset.
void TfrmSettings::btnResetClick() {
    if (platform::messageBox(this,
                             QStringLiteral("Are you sure you want to reset all colors and styles "
                                            "to their default values?"),
                             windowTitle(), platform::BoxKind::Confirmation,
                             platform::BoxButtons::YesNo) != platform::BoxResult::Yes)
        return;
    // The defaults are asked for the same build the preview's highlighter was made with.
    for (int i = 0; i < Syn::AttributeCount; ++i)
        previewHighlighter_->setAttribute(i, Syn::defaultAttribute(Syn::Build::Editor, i));
    // Selection and background follow the palette of the running program instead of fixed values;
    // the active line is plain yellow.
    const QPalette palette = QApplication::palette();
    previewHighlighter_->setAttributeBackground(Syn::SpaceAttri, palette.color(QPalette::Base));
    selectionForeground_ = palette.color(QPalette::HighlightedText);
    selectionBackground_ = palette.color(QPalette::Highlight);
    activeLine_ = QColor(Qt::yellow);
    memSettings_->setSelectionForegroundColor(selectionForeground_);
    memSettings_->setSelectionBackgroundColor(selectionBackground_);
    memSettings_->setCaretLineBackgroundColor(activeLine_);
    selectSampleLine();
    elements_->setCurrentRow(0);
    // Row 0 may have been selected already, and then no signal comes to refresh the style boxes.
    ElementsClick();
    enableApply();
}

// Changes the family and keeps the size. If the sample stands at 10 and the new family's list has
// no 10, findText gives -1, the size list shows nothing, and the sample stays at 10.
void TfrmSettings::cbMacroFontNameChange() {
    const int index = cbMacroFontName_->currentIndex();
    if (index < 0)
        return;
    cbMacroFontSize_->clear();
    cbMacroFontSize_->addItems(
        fontSizeLists_.value(index).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QFont font = pnFontSample_->font();
    font.setFamily(cbMacroFontName_->currentText());
    setPreviewFont(font);
    cbMacroFontSize_->setCurrentIndex(
        cbMacroFontSize_->findText(QString::number(font.pointSize())));
    // Selecting the size by code does not send activated, so its handler is called here.
    cbMacroFontSizeChange();
    enableApply();
}

void TfrmSettings::cbMacroFontSizeChange() {
    enableApply();
    bool ok = false;
    const int size = cbMacroFontSize_->currentText().toInt(&ok);
    if (cbMacroFontSize_->currentIndex() < 0 || !ok || size <= 0)
        return;
    // Starts from the sample's font, so the family chosen before is kept.
    QFont font = pnFontSample_->font();
    font.setPointSize(size);
    setPreviewFont(font);
}

// Sets a fixed-pitch family at 9 points on the sample, then lets both lists follow as far as they
// can. Apply stores the sample's font, so the reset holds even when a list cannot show it.
void TfrmSettings::btnResetEditorFontClick() {
    QStringList families;
    for (int i = 0; i < cbMacroFontName_->count(); ++i)
        families << cbMacroFontName_->itemText(i);
    // The families offered and the system's fixed font are the candidates; when the answer is
    // empty, Courier New is asked for.
    const QString family =
        resetFontFamily(families, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    const QFont font(family.isEmpty() ? QStringLiteral("Courier New") : family, 9);
    setPreviewFont(font);
    // A family missing from the list gives -1: the name list then shows no selection and the sizes
    // stay as they were.
    const int index = cbMacroFontName_->findText(font.family());
    cbMacroFontName_->setCurrentIndex(index);
    if (index >= 0) {
        cbMacroFontSize_->clear();
        cbMacroFontSize_->addItems(
            fontSizeLists_.value(index).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // If this family has no size 9, the size list shows nothing while the sample still stands
        // at 9.
        cbMacroFontSize_->setCurrentIndex(cbMacroFontSize_->findText(QStringLiteral("9")));
    }
    enableApply();
}

void TfrmSettings::browseTemplates() {
    const QString path = openDialog(QStringLiteral("Load Zentyr Macro Templates File"),
                                    QStringLiteral("Template files (*.tpl);;All files (*)"),
                                    edtPath2Templates_->text());
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // setText updates the marker through textChanged but sends no textEdited, so the flag and the
    // Apply button are set by hand below.
    edtPath2Templates_->setText(path);
    templatePathEdited_ = true;
    enableApply();
}

void TfrmSettings::browseInterpreter() {
    const QString path =
        openDialog(QStringLiteral("Locate and select zyrun.exe file"),
                   QStringLiteral("Zentyr Macro executable (zyrun.exe);;Executable files "
                                  "(*.exe);;All files (*)"),
                   edtPath2Zentyr_->text());
    if (path.isEmpty())
        return;
    // As with the templates file, the marker follows by itself and Apply has to be enabled by
    // hand.
    edtPath2Zentyr_->setText(path);
    enableApply();
}

// Takes over everything shown, in an order that later steps depend on: record and highlighter
// first, then the appearance built from them, then the template path and the association. A
// missing interpreter or a failed write is reported but does not stop the rest.
void TfrmSettings::btnApplyClick() {
    if (applyEnabled() && !QFileInfo(interpreterPath()).isFile())
        platform::messageBox(this, interpreterMissingText(), windowTitle(),
                             platform::BoxKind::Warning);
    // Override cursors stack, so each one set needs one restore. Around a message box the cursor
    // is restored and set again, so the box appears with the normal pointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // Changes the shared record in memory; EditorOptions::SaveSettings is what writes the record
    // as a whole.
    bindings_.storeAll(options_.settings());

    // The editor's highlighter takes the preview's attributes, organizer variables painted
    // like identifiers, and keeps them in the store for the next start.
    highlighter_->Assign(*previewHighlighter_);
    const auto identifier = highlighter_->attribute(Syn::IdentifierAttri);
    highlighter_->setAttributeStyle(Syn::WayfoldVarsAttri, identifier.style);
    highlighter_->setAttributeForeground(Syn::WayfoldVarsAttri, identifier.foreground);
    // Uses the key path EditorOptions::LoadSettings reads from. After a failure the editor still
    // takes the new colours, for as long as it runs.
    if (const platform::Outcome<> saved = highlighter_->saveToRegistry(kEditorKeyPath); !saved) {
        QApplication::restoreOverrideCursor();
        platform::messageBox(this, settingsNotStoredText({settingsFailureLine(saved)}),
                             windowTitle(), platform::BoxKind::Error);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Must follow storeAll and the copying of the highlighter: the appearance is built from the
    // shared record and from the editor's highlighter, and would otherwise show the old values.
    ApplyEditorSettings();

    // The callback runs only when the path was edited since the dialog was prepared or last
    // applied. The flag is cleared first, so it is already down while the callback runs.
    if (templatePathEdited_) {
        templatePathEdited_ = false;
        if (templatePathApplied)
            templatePathApplied();
    }
    btnApply_->setEnabled(false);
    // Written only when it was touched, so applying a font or a colour leaves the system's file
    // association alone.
    if (associationChanged_) {
        associationChanged_ = false;
        const AssociationResult result = WriteAssociation(
            associationChoiceOf(rbOpenInZyrun_->isChecked(), rbOpenInZYSEditor_->isChecked(),
                                cbEditInZYSEditor_->isChecked()),
            {editorPath_, interpreterPath(), false});
        if (!result.ok()) {
            QApplication::restoreOverrideCursor();
            platform::messageBox(this,
                                 QStringLiteral("The .ZYS file association could not be "
                                                "written:\r") +
                                     result.error(),
                                 windowTitle(), platform::BoxKind::Error);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    QApplication::restoreOverrideCursor();
    // Runs last, with the normal cursor back and the Apply button disabled.
    if (applied)
        applied();
}

// Gives the ribbon's lists the selection made in the dialog. The family's index can be passed as
// it is because prepare copied the names in the ribbon's order; the sizes are passed in full
// because they depend on the family.
void TfrmSettings::ApplyEditorSettings() {
    QStringList sizes;
    for (int i = 0; i < cbMacroFontSize_->count(); ++i)
        sizes << cbMacroFontSize_->itemText(i);
    options_.applyAppearance(cbMacroFontName_->currentIndex(), sizes,
                             cbMacroFontSize_->currentIndex());
}

// With nothing waiting to be applied it just closes. Otherwise it applies first and then closes,
// even if a step reported a failure.
void TfrmSettings::btnOKClick() {
    if (applyEnabled())
        btnApplyClick();
    accept();
}

// There is nothing to undo: edits not applied live in the dialog's widgets and preview, and the
// next prepare replaces them. Whatever Apply has already passed on stays in effect.
void TfrmSettings::btnCancelClick() {
    reject();
}

} // namespace zysedit
