/*
 * Runs the modal settings window: it builds the page tree and panels on first need, loads the
 * settings into the controls when shown, and on Apply checks, stores, shows and saves them. The
 * shared organizer settings are the meeting point: the bindings copy them to and from the
 * controls, and applying to the main window reads them back, so storing must come first. The
 * enabled state of the Apply button doubles as the "something is not applied yet" flag that OK
 * relies on. Changes made by the code while it fills the controls are bracketed by `filling_`.
 */
#include "organizer/config/settings/settings_form.h"

#include "organizer/config/macro/macro_services.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/editor_tab_keys.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/settings/highlighter_panel.h"
#include "organizer/config/settings/proxy_test.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/file_association.h"
#include "organizer/core/settings/hot_keys.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/update/proxy_password.h"
#include "organizer/shared-ui/editor_when_shown.h"
#include "organizer/shared-ui/highlighter_colors.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/smart_tab_keys.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/help_viewer.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace config {

using zymacro::TSynZYMacroSyn;

namespace {

// One row of the page tree. `image` is the key that ties a row to its stacked panel and its help
// topic, so it must be unique and must also appear in the panel list of buildPages.
struct PageRow {
    const char* caption;
    int image; // the panel it shows
    int helpContext;
    bool child;
};

// Order matters twice. A child row goes under the nearest top-level row before it, and
// btnApplyClick finds pages by position: top-level 1 is Macro editor, 2 Updates, 3 User data, and
// child 1 of Macro editor is Templates. Moving or inserting a row means adjusting those indexes
// too.
constexpr PageRow kPages[] = {
    {"General", 1, 6120, false},          {"Configuration utility", 11, 6130, true},
    {"Tray application", 12, 6140, true}, {"Macro editor", 2, 6150, false},
    {"Highlighter", 21, 6160, true},      {"Templates", 22, 6170, true},
    {"Updates", 3, 6180, false},          {"Zentyr", 31, 6190, true},
    {"ZYSEditor", 32, 6200, true},        {"User data", 4, 6210, false},
};

constexpr int kImageRole = Qt::UserRole;

// Settings texts are 8-bit text of the code page, so they pass through here before they reach a Qt
// widget or font.
QString text(const QByteArray& bytes) {
    return platform::fromCodePage(bytes);
}

// The way back to the code page. It cannot carry characters outside that page, which is why
// btnApplyClick tests the typed texts before storing them.
QByteArray bytes(const QString& text) {
    return platform::toCodePage(text);
}

} // namespace

// Without "Enable TABs" the Tab key leaves the editor, smart or not; the pop-up editor's
// tabs are always typed as blanks.
void applyEditorOptions(NodePagesPanel& pages, const organizer::OrganizerSettings& settings) {
    setEditorTakesTab(pages.popupPage()->editor(), settings.AllowTAB);
    QsciScintilla* editor = pages.macroEditor();
    setEditorTakesTab(editor, settings.AllowTAB);
    editor->setIndentationsUseTabs(!settings.TAB2Space);
    // The first flag needs both options, the second follows SmartTabs alone: with AllowTAB off and
    // SmartTabs on, the pair is {false, true}.
    zymacro::setSmartTabs(editor, {settings.AllowTAB && settings.SmartTabs, settings.SmartTabs});
    editor->setTabWidth(settings.SpacePerTAB);
    // Margin 0 is sized for four digits, or for an empty text when line numbers are off.
    zymacro::setMarginWidthForText(editor, 0,
                                   settings.ShowLineNumbers ? QStringLiteral("0000") : QString());
}

// `window` is kept in the menu item's handler and called only when the item is triggered, so
// adding the command does not itself make the window.
void addSettingsCommand(TMainForm& main, std::function<TSettingsForm&()> window) {
    auto* settingsItem = new QAction(QStringLiteral("Settings ..."), &main);
    settingsItem->setObjectName(QStringLiteral("MnSettings"));
    main.menu(organizer::MenuId::Edit)->addSeparator();
    main.menu(organizer::MenuId::Edit)->addAction(settingsItem);
    main.commands().add(organizer::Command::Settings, settingsItem);
    QObject::connect(settingsItem, &QAction::triggered, &main,
                     [window = std::move(window)] { window().mnSettingsClick(); });
}

// Makes the window without its panels; buildPanels adds those later. The main window is the Qt
// parent and so owns this dialog.
TSettingsForm::TSettingsForm(TMainForm& mainForm, const StartupFindings& found)
    : QDialog(&mainForm), main_(mainForm) {
    setObjectName(QStringLiteral("SettingsForm"));
    FormCreate(found);
}

TSettingsForm::~TSettingsForm() = default;

// Prepares what must exist before the panels. `zym4_` has to be made here because buildPages hands
// it to the highlighter panel.
void TSettingsForm::FormCreate(const StartupFindings& found) {
    setWindowTitle(QStringLiteral(" Wayfold Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    resize(572, 439);
    zym4_ = new TSynZYMacroSyn(this);
    zym4_->setObjectName(QStringLiteral("ZYM4"));
    // The copy starts from the default colours; the window's own white space colour.
    organizer::resetHighlighterColors(*zym4_, palette().color(QPalette::Base));
    // The sample's highlighter has the key words the macro editor's took at start, and
    // the macro editor's font.
    zym4_->LoadKeyFile(found.keyWords);
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    zym4_->setBaseFont(settingsEditorFont(text(settings.Font1Name), settings.Font1Size));
    // Copied into members because the panels that use them are made later, when `found` may no
    // longer exist.
    testButtonSite_ = found.testButtonSite;
    doubleClickActions_ = found.doubleClickActions;
    helpFile_ = found.helpFile;
    highlighting_ = found.highlighting;
    main_.setSettingsForm(this);
    // The utility's windows take the desktop's icon-title font.
    setFont(main_.iconTitleFont());
}

// Safe to call repeatedly: the guard tests `tvSettings_`, which buildPages sets in its first
// statement. A call that arrives while building is under way therefore returns at once instead of
// starting over, but it may find later controls still null. Handlers are connected after the lists
// and captions are filled, so this filling does not set them off.
void TSettingsForm::buildPanels() {
    if (panelsBuilt())
        return;
    buildPages();
    fillLists();
    c_.cbDoubleClickAction->addItems(doubleClickActions_);

    c_.edtUser->setText(organizer::CurrentUserName());
    // The panel builder supplies only the start of the caption; the program name is appended. This
    // may happen only once per control, which the guard above ensures.
    c_.cbAssociateExt->setText(c_.cbAssociateExt->text() +
                               QString::fromLatin1(organizer::kLauncherProgram));
    c_.btnTest->setText(c_.btnTest->text() + testButtonSite_);
    // The sample in the default colours, in the macro editor's font, the first element
    // chosen; the highlighter copy keeps what the start-up gave it.
    highlighter_->showDefaultColors(palette().color(QPalette::Base));
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    highlighter_->setSampleFont(settingsEditorFont(text(settings.Font1Name), settings.Font1Size));
    highlighter_->selectElement(0);
    btnApply_->setEnabled(false);
    btnHelp_->setEnabled(!helpFile_.isEmpty());
    proxyTest_ = new ProxyTest(this);
    connectHandlers();
    bindSettings();
}

// Like the other accessors, builds the panels first, since the pointers in `c_` are null until
// then.
const SettingsControls& TSettingsForm::controls() {
    buildPanels();
    return c_;
}

QTreeWidget* TSettingsForm::tvSettings() {
    buildPanels();
    return tvSettings_;
}

QPushButton* TSettingsForm::btnHelp() {
    buildPanels();
    return btnHelp_;
}

QPushButton* TSettingsForm::btnOK() {
    buildPanels();
    return btnOK_;
}

QPushButton* TSettingsForm::btnCancel() {
    buildPanels();
    return btnCancel_;
}

QPushButton* TSettingsForm::btnApply() {
    buildPanels();
    return btnApply_;
}

HighlighterPanel& TSettingsForm::highlighterPanel() {
    buildPanels();
    return *highlighter_;
}

// Makes the tree, the stacked panels and the buttons, and leaves the first page selected. The
// widgets are created without a parent; installing the layouts on the dialog gives them one.
void TSettingsForm::buildPages() {
    tvSettings_ = new QTreeWidget;
    tvSettings_->setObjectName(QStringLiteral("tvSettings"));
    tvSettings_->setAccessibleName(QStringLiteral("Settings pages"));
    tvSettings_->header()->hide();
    tvSettings_->setRootIsDecorated(false);
    tvSettings_->setItemsExpandable(false);
    tvSettings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSettings_->setFixedWidth(150);
    QTreeWidgetItem* top = nullptr;
    for (const PageRow& row : kPages) {
        // `top` is the last top-level row made. "Configuration utility" and "Tray application"
        // thus land under "General", and "Macro editor" then becomes the new `top`.
        auto* item = row.child && top ? new QTreeWidgetItem(top) : new QTreeWidgetItem(tvSettings_);
        item->setText(0, QString::fromLatin1(row.caption));
        item->setData(0, kImageRole, row.image);
        if (!row.child)
            top = item;
    }
    tvSettings_->expandAll();
    // Always fully expanded: a collapse is undone at once.
    connect(tvSettings_, &QTreeWidget::itemCollapsed, tvSettings_,
            [this](QTreeWidgetItem* item) { tvSettings_->expandItem(item); });

    pSettingsPage_ = new QStackedWidget;
    pSettingsPage_->setObjectName(QStringLiteral("pSettingsPage"));
    // Without this the stack would not paint the white window colour set in its palette below.
    pSettingsPage_->setAutoFillBackground(true);
    QPalette white = pSettingsPage_->palette();
    white.setColor(QPalette::Window, Qt::white);
    pSettingsPage_->setPalette(white);
    highlighter_ = new HighlighterPanel(zym4_);
    // The builders also fill `c_`, so no control may be used before this list has been evaluated.
    const std::pair<int, QWidget*> panels[] = {
        {1, buildGeneralPanel(c_)},
        {11, buildConfigUtilityPanel(c_)},
        {12, buildTrayPanel(c_)},
        {2, buildMacroPanel(c_)},
        {21, highlighter_},
        {22, buildTemplatesPanel(c_)},
        {3, buildUpdatesPanel(c_)},
        {31, buildZentyrPanel(c_)},
        {32, buildEditorPathPanel(c_)},
        {4, buildUserDataPanel(c_)},
    };
    // Both lists grow together, so a stack index is also an index into `panelImages_`: the
    // Highlighter panel is at index 4 and `panelImages_` holds 21 there.
    for (const auto& [image, panel] : panels) {
        pSettingsPage_->addWidget(panel);
        panelImages_.append(image);
    }

    btnHelp_ = settings_ui::button("btnHelp", "Help");
    btnOK_ = settings_ui::button("btnOK", "OK");
    btnOK_->setDefault(true);
    btnCancel_ = settings_ui::button("btnCancel", "Cancel");
    btnApply_ = settings_ui::button("btnApply", "Apply");

    auto* pages = new QHBoxLayout;
    pages->addWidget(tvSettings_);
    pages->addSpacing(6);
    pages->addWidget(pSettingsPage_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp_);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnApply_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);
    // Selected before connectHandlers runs; FormShow calls tvSettingsChange itself for the current
    // row.
    tvSettings_->setCurrentItem(tvSettings_->topLevelItem(0));
}

// Fills the lists whose choices do not depend on the current settings. The order of the font sizes
// matters, because applyToMainWindow passes the chosen index, not the point size, to
// ApplyMenuFont.
void TSettingsForm::fillLists() {
    c_.cbFontSize->addItems(organizer::menuFontSizeItems());
    c_.cbStartupDelay->addItems(organizer::startupDelayItems());
    for (const organizer::HotKeyEntry& entry : organizer::hotKeyTable())
        c_.cbHotKey->addItem(entry.name);
    c_.cbHotKey->setCurrentIndex(0);
    c_.cbProxyType->addItems(organizer::proxyTypeItems());
    c_.cbDelay->addItems(organizer::runAllDelayItems());
    c_.cbSpacePerTAB->addItems(organizer::tabWidthItems());
    c_.cbFontName->addItems(QFontDatabase::families());
}

void TSettingsForm::selectMenuFontSize(int pointSize) {
    buildPanels();
    // The match is on the whole text, 9 looking for "9". A size not in the list gives -1, which
    // clears the selection.
    c_.cbFontSize->setCurrentIndex(c_.cbFontSize->findText(QString::number(pointSize)));
}

// Translates the stack position into the panel's image index. An empty stack reports -1 and gives
// 0, a number no page uses.
int TSettingsForm::shownPanel() {
    buildPanels();
    const int at = pSettingsPage_->currentIndex();
    return at >= 0 && at < panelImages_.size() ? panelImages_.at(at) : 0;
}

void TSettingsForm::mnSettingsClick() {
    // A running rename ends when the tree takes the focus.
    main_.treeView()->setFocus();
    // Blocks until the window closes. Showing it leads through setVisible, which builds the
    // panels, and showEvent, which fills them. The result is not used, since Apply has already
    // done its work by then.
    exec();
}

void TSettingsForm::setVisible(bool visible) {
    // Hiding a window that was never shown builds nothing.
    if (visible)
        buildPanels();
    QDialog::setVisible(visible);
}

void TSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Reloads the controls from the settings, which also drops edits left over from a cancelled
// showing. The colours are copied from the macro editor's highlighter before the element is
// selected, so that the panel shows the current ones.
void TSettingsForm::FormShow() {
    buildPanels();
    const organizer::OrganizerSettings& s = organizer::organizerSettings();
    // Marks the changes below as the program's own; it must be cleared again at the end, or the
    // user's edits would be taken for filling.
    filling_ = true;
    tvSettings_->setFocus();
    organizer::CopyHighlighterColors(*main_.macroHighlighter(), *zym4_);
    bindings_.loadAll(s);
    highlighter_->selectElement(keptElement_);

    // Checked at each showing, because the file can disappear while the program runs.
    btnHelp_->setEnabled(!helpFile_.isEmpty() && QFile::exists(helpFile_));
    fillEditorFontLists();
    showPathMarkers();
    updateDependencies();
    tvSettingsChange(tvSettings_->currentItem());
    filling_ = false;
}

// Replaces the stored password only after encryption has succeeded; on failure the old one stays
// in the settings and the error is shown and returned.
platform::Outcome<> TSettingsForm::storeProxyPassword() {
    organizer::OrganizerSettings& s = organizer::organizerSettings();
    // A password the user did not touch stays stored as it is, also one that this
    // window could not show.
    if (!passwordEdited_)
        return {};
    QByteArray plain = bytes(c_.edtProxyPwd->text());
    const platform::Outcome<QByteArray> stored = organizer::EncryptStoredPassword(plain);
    // Done before the result is looked at, so that the success and the failure path both wipe the
    // plain bytes.
    organizer::wipeSecret(plain);
    if (!stored) {
        organizer::showMessage(this, platform::BoxKind::Error,
                               "The proxy password could not be stored.\r" + bytes(stored.error()));
        return stored.failure();
    }
    s.ProxyPwd = *stored;
    return {};
}

// Checks first, then changes: a refusal returns before any setting is stored and leaves Apply
// enabled, which tells btnOKClick to keep the window open. After the checks the order is store,
// update the main window, save.
void TSettingsForm::btnApplyClick() {
    buildPanels();
    if (!checkProxyPort(c_.edtProxyPort->hasFocus()))
        return;
    // The stored form keeps at most 511 characters; a longer password would read back
    // as no password at all.
    if (passwordEdited_ && c_.edtProxyPwd->text().size() > kMaxProxyPasswordLength) {
        organizer::showMessage(this, platform::BoxKind::Error, kPasswordTooLong);
        tvSettings_->setCurrentItem(tvSettings_->topLevelItem(2));
        c_.edtProxyPwd->setFocus();
        c_.edtProxyPwd->selectAll();
        return;
    }
    // The settings keep their texts as 8-bit text of the code page (the key words go into
    // the macros so): a text holding a character outside it is refused, not stored with
    // "?", and its page is shown with the edit focused.
    struct TypedSetting {
        const char* subject;
        QLineEdit* edit;
        // The tree row selected when the text is refused, so that the edit is visible before it
        // gets the focus.
        QTreeWidgetItem* page;
        organizer::CharacterListing listing = organizer::CharacterListing::Shown;
    };
    // These positions follow the order of kPages.
    QTreeWidgetItem* macroEditor = tvSettings_->topLevelItem(1);
    QTreeWidgetItem* updates = tvSettings_->topLevelItem(2);
    QTreeWidgetItem* userPage = tvSettings_->topLevelItem(3);
    const TypedSetting typed[] = {
        {"Name ($name$)", c_.edtName, userPage},
        {"E-mail ($email$)", c_.edtEmail, userPage},
        {"Phone ($phone$)", c_.edtPhone, userPage},
        {"Mobile ($mobile$)", c_.edtMobile, userPage},
        {"Pager ($pager$)", c_.edtPager, userPage},
        {"The macro templates file", c_.edtPath2Templates, macroEditor->child(1)},
        {"The path to zyview.exe", c_.edtPath2Zentyr, updates->child(0)},
        {"The path to ZYSEdit.exe", c_.edtPath2ZYSEditor, updates->child(1)},
        {"Proxy host name", c_.edtProxyHostName, updates},
        {"User name", c_.edtProxyUserName, updates},
        {"Password", passwordEdited_ ? c_.edtProxyPwd : nullptr, updates,
         organizer::CharacterListing::Hidden},
    };
    // Stops at the first refusal, so the user corrects one field at a time, in table order.
    for (const TypedSetting& setting : typed) {
        // The password row has no edit when the password was not touched, and is then skipped.
        if (!setting.edit)
            continue;
        if (const auto refusal = organizer::codePageRefusal(
                QString::fromLatin1(setting.subject), setting.edit->text(), setting.listing)) {
            organizer::showMessageText(this, platform::BoxKind::Warning, *refusal);
            tvSettings_->setCurrentItem(setting.page);
            setting.edit->setFocus();
            setting.edit->selectAll();
            return;
        }
    }
    // Pairs with restoreOverrideCursor at the end; a return added in between would leave the wait
    // cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembered so that the next FormShow selects the same highlighter element again.
    keptElement_ = highlighter_->currentElement();
    bindings_.storeAll(organizer::organizerSettings());

    applyToMainWindow();
    // A failed write is reported, but the values stay in force in memory and in the main window.
    organizer::reportSettingsWriteError(this, main_.SaveSettings());
    // If the password was not stored it still counts as edited, so storeProxyPassword does not
    // skip it the next time it runs.
    if (passwordStored_)
        passwordEdited_ = false;
    btnApply_->setEnabled(false);
    main_.RequestCommandUpdate();
    QApplication::restoreOverrideCursor();
}

// Brings the main window in line with the settings just stored. The editor font and the menu font
// size index come from the window's own state instead, so this belongs to an Apply, not to a
// general refresh.
void TSettingsForm::applyToMainWindow() {
    const organizer::OrganizerSettings& s = organizer::organizerSettings();
    QsciScintilla* editor = main_.macroEditor();
    applyEditorOptions(main_.nodePagesPanel(), s);
    if (sampleChanged_) {
        editor->setFont(sampleFont_);
        main_.macroHighlighter()->setBaseFont(sampleFont_);
        QsciScintilla* popup = main_.nodePagesPanel().popupPage()->editor();
        // The pop-up editor takes only the family and keeps its own size and style: at 8 points,
        // with a 12-point sample, it stays at 8.
        QFont popupFont = popup->font();
        popupFont.setFamily(sampleFont_.family());
        popup->setFont(popupFont);
        editor->update();
        popup->update();
    }
    organizer::ApplyMenuFont(&main_, s.menuFont.name, c_.cbFontSize->currentIndex(),
                             s.menuFont.bold, s.menuFont.italic);
    main_.treePane().setNodeIconsShown(!s.HideIcons);
    main_.setTreeRowHeight();
    // The pages show the focused node again with the new colours, pop-up and colour
    // page states.
    main_.ShowFocusedNode();
    main_.applyEditorColors();
}

// Applies pending changes and closes. The port is checked even when nothing is pending, so an
// invalid one keeps the window open.
void TSettingsForm::btnOKClick() {
    buildPanels();
    if (!checkProxyPort(c_.edtProxyPort->hasFocus()))
        return;
    if (btnApply_->isEnabled()) {
        btnApplyClick();
        // Apply refused (a password it cannot store): the window stays.
        if (btnApply_->isEnabled())
            return;
    }
    // Shares the closing path with Cancel; nothing is undone, as the changes are already stored.
    // The dialog result is therefore Rejected after OK as well.
    btnCancelClick();
}

// Closes without touching the settings. The controls keep their discarded texts until the next
// FormShow reloads them; what an earlier Apply stored stays.
void TSettingsForm::btnCancelClick() {
    buildPanels();
    btnApply_->setEnabled(false);
    reject();
}

// Opens the topic of the panel shown now, for example 6170 for the Templates panel, image 22.
// Nothing happens when the help file cannot be selected.
void TSettingsForm::btnHelpClick() {
    buildPanels();
    if (!main_.macroServices().SelectHelpFile(kHelpFileName))
        return;
    const int image = shownPanel();
    for (const PageRow& row : kPages)
        if (row.image == image)
            platform::helpViewer().showTopic(row.helpContext);
}

} // namespace config
