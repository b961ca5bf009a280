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
#include "organizer/core/common/user_messages.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/file_association.h"
#include "organizer/core/settings/hot_keys.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/update/proxy_password.h"
#include "organizer/core/update/version_info.h"
#include "organizer/shared-ui/editor_when_shown.h"
#include "organizer/shared-ui/highlighter_colors.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/smart_tab_keys.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/data_files.h"
#include "platform/folders.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/registry.h"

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

namespace {

struct PageRow {
    const char* caption;
    int image; // the panel it shows
    int helpContext;
    bool child;
};

constexpr PageRow kPages[] = {
    {"General", 1, 6120, false},          {"Configuration utility", 11, 6130, true},
    {"Tray application", 12, 6140, true}, {"Macro editor", 2, 6150, false},
    {"Highlighter", 21, 6160, true},      {"Templates", 22, 6170, true},
    {"Updates", 3, 6180, false},          {"Zentyr", 31, 6190, true},
    {"ZYSEditor", 32, 6200, true},        {"User data", 4, 6210, false},
};

constexpr int kImageRole = Qt::UserRole;

QString text(const QByteArray& bytes) {
    return platform::fromCodePage(bytes);
}

QByteArray bytes(const QString& text) {
    return platform::toCodePage(text);
}

QFont editorFont(const QString& name, int size) {
    QFont font(name, size > 0 ? size : 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The editors' options that the settings hold: the macro editor's, and the Tab key of
// the pop-up editor, which leaves it as it leaves the macro editor (its tabs are always
// typed as blanks).
void ApplyEditorOptions(NodePagesPanel& pages, const organizer::OrganizerSettings& settings) {
    SetEditorTakesTab(pages.popupPage()->editor(), settings.AllowTAB);
    QsciScintilla* editor = pages.macroEditor();
    SetEditorTakesTab(editor, settings.AllowTAB);
    editor->setIndentationsUseTabs(!settings.TAB2Space);
    // Without "Enable TABs" the Tab key leaves the editor, smart or not.
    zymacro::SetSmartTabs(editor, {settings.AllowTAB && settings.SmartTabs, settings.SmartTabs});
    editor->setTabWidth(settings.SpacePerTAB);
    zymacro::SetMarginWidthForText(editor, 0,
                                   settings.ShowLineNumbers ? QStringLiteral("0000") : QString());
}

} // namespace

TSettingsForm::TSettingsForm(TMainForm& mainForm) : QDialog(&mainForm), main_(mainForm) {
    setObjectName(QStringLiteral("SettingsForm"));
    FormCreate();
    LoadAtStartup();
    // Asking for the NT flag stores it and so creates the settings key: only after the
    // start-up read, which must still see a first run as one.
    doubleClickActions_ = doubleClickActions();
    // The sample's highlighter takes the macro editor's font.
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    zym4_->setBaseFont(editorFont(text(settings.Font1Name), settings.Font1Size));
    main_.nodePagesPanel().whenBuilt(this, [this] {
        ApplyEditorOptions(main_.nodePagesPanel(), organizer::organizerSettings());
    });
}

TSettingsForm::~TSettingsForm() = default;

void TSettingsForm::FormCreate() {
    setWindowTitle(QStringLiteral(" Wayfold Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    resize(572, 439);
    zym4_ = new TSynZYMacroSyn(this);
    zym4_->setObjectName(QStringLiteral("ZYM4"));
    // The copy starts from the default colours; the window's own white space colour.
    organizer::ResetHighlighterColors(*zym4_, palette().color(QPalette::Base));
    // The connection test's button names the site as it is stored now.
    testButtonSite_ = QString::fromLatin1(organizer::UpdateSiteName(organizer::UpdateSite()));

    // Edit > Settings ...
    auto* settingsItem = new QAction(QStringLiteral("Settings ..."), this);
    settingsItem->setObjectName(QStringLiteral("MnSettings"));
    main_.menu(organizer::MenuId::Edit)->addSeparator();
    main_.menu(organizer::MenuId::Edit)->addAction(settingsItem);
    main_.commands().add(organizer::Command::Settings, settingsItem);
    connect(settingsItem, &QAction::triggered, this, &TSettingsForm::mnSettingsClick);
    main_.setSettingsForm(this);
}

void TSettingsForm::buildPanels() {
    if (panelsBuilt())
        return;
    buildPages();
    fillLists();
    c_.cbDoubleClickAction->addItems(doubleClickActions_);

    c_.edtUser->setText(organizer::CurrentUserName());
    c_.cbAssociateExt->setText(c_.cbAssociateExt->text() +
                               QString::fromLatin1(organizer::kLauncherProgram));
    c_.btnTest->setText(c_.btnTest->text() + testButtonSite_);
    // The sample in the default colours, in the macro editor's font, the first element
    // chosen; the highlighter copy keeps what the start-up gave it.
    highlighter_->showDefaultColors(palette().color(QPalette::Base));
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    highlighter_->setSampleFont(editorFont(text(settings.Font1Name), settings.Font1Size));
    highlighter_->selectElement(0);
    btnApply_->setEnabled(false);
    btnHelp_->setEnabled(!helpFile_.isEmpty());
    proxyTest_ = new ProxyTest(this);
    connectHandlers();
}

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
    pSettingsPage_->setAutoFillBackground(true);
    QPalette white = pSettingsPage_->palette();
    white.setColor(QPalette::Window, Qt::white);
    pSettingsPage_->setPalette(white);
    highlighter_ = new HighlighterPanel(zym4_);
    const std::pair<int, QWidget*> panels[] = {
        {1, BuildGeneralPanel(c_)},
        {11, BuildConfigUtilityPanel(c_)},
        {12, BuildTrayPanel(c_)},
        {2, BuildMacroPanel(c_)},
        {21, highlighter_},
        {22, BuildTemplatesPanel(c_)},
        {3, BuildUpdatesPanel(c_)},
        {31, BuildZentyrPanel(c_)},
        {32, BuildEditorPathPanel(c_)},
        {4, BuildUserDataPanel(c_)},
    };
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
    tvSettings_->setCurrentItem(tvSettings_->topLevelItem(0));
}

QStringList TSettingsForm::doubleClickActions() const {
    const bool cygwin =
        platform::fileExistsNoCase(platform::programFolder(),
                                   QString::fromLatin1(organizer::ShellCompanionExeName)) &&
        organizer::CygwinBinExists(organizer::organizerSettings().Path2Zentyr);
    return organizer::DoubleClickActions(cygwin, organizer::IsNTPlatform());
}

void TSettingsForm::fillLists() {
    c_.cbFontSize->addItems(organizer::MenuFontSizeItems());
    c_.cbStartupDelay->addItems(organizer::StartupDelayItems());
    for (const organizer::HotKeyEntry& entry : organizer::HotKeyTable())
        c_.cbHotKey->addItem(entry.name);
    c_.cbHotKey->setCurrentIndex(0);
    c_.cbProxyType->addItems(organizer::ProxyTypeItems());
    c_.cbDelay->addItems(organizer::RunAllDelayItems());
    c_.cbSpacePerTAB->addItems(organizer::TabWidthItems());
    c_.cbFontName->addItems(QFontDatabase::families());
}

void TSettingsForm::LoadAtStartup() {
    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    const MainFormServices& services = main_.services();

    main_.setTreeBusy(true);
    QString unread;
    {
        // The settings, the highlighter's colours and the toolbars' places: one read.
        platform::RegistryReads reads;
        unread = organizer::SettingsReadErrorText(organizer::ReadOrganizerSettings(settings));
        main_.macroHighlighter()->loadFromRegistry(organizer::OrganizerKeyPath);
        organizer::ApplyMenuFont(&main_, settings.menuFont.name,
                                 organizer::MenuFontSizePosition(settings.menuFont.sizePercent),
                                 settings.menuFont.bold, settings.menuFont.italic);
        main_.commands().action(organizer::Command::SpecialChars)->setChecked(settings.ShowSpecial);
        main_.commands().action(organizer::Command::WordWrap)->setChecked(settings.WordWrap);
        main_.RestoreToolbars();
    }
    if (!unread.isEmpty())
        platform::messageBox(&main_, unread, QStringLiteral("Wayfold"), platform::BoxKind::Error);
    // The tree's icons and font; the row height follows when the root is created.
    main_.treePane().setNodeIconsShown(!settings.HideIcons);
    main_.treeView()->setFont(organizer::FontFromMenuSettings(settings.menuFont));
    main_.setTreeBusy(false);

    main_.CreateRootNode();
    if (!settings.LastWFXFile.isEmpty() &&
        QFile::exists(organizer::nativePath(settings.LastWFXFile)))
        organizer::ReadConnectionFile(main_.tree(), settings.LastWFXFile, false, main_);

    main_.setTreeBusy(true);
    main_.UpdateWindowTitle(false);
    // Pages not made yet open on the Macro page when they are.
    if (main_.nodePagesPanel().isBuilt())
        main_.nodePages()->setCurrentIndex(0);
    main_.setTreeBusy(false);

    main_.repaintTree();
    if (settings.SelectedNodeIndex != 0)
        main_.SelectStoredNode();
    main_.SetNodeModified(false);
    main_.ShowLockKeys();
    main_.RequestCommandUpdate();
    settings.SelectedNodeIndex = 0;
    main_.statusPanel(3)->clear();
    // From here on a full write leaves the launcher's values alone unless the utility
    // changes them.
    main_.RememberStoredSettings();

    if (services.searchFromCaret)
        services.searchFromCaret();

    const QString completion = platform::findDataFile(QString::fromLatin1(kCompletionFileName));
    if (QFileInfo(completion).isFile() && services.loadCompletionList)
        services.loadCompletionList(completion);

    main_.macroServices().LoadTemplateMenu();

    QByteArray keyWords;
    QFile keyFile(platform::findDataFile(QString::fromLatin1(kKeyFileName)));
    if (keyFile.open(QIODevice::ReadOnly))
        keyWords = keyFile.readAll();
    // Both highlighters get the text, also when the first refuses it.
    const bool mainAccepts = main_.macroHighlighter()->LoadKeyFile(keyWords);
    const bool sampleAccepts = zym4_->LoadKeyFile(keyWords);
    if (!mainAccepts || !sampleAccepts) {
        highlighting_ = false;
        if (services.disableHighlighting)
            services.disableHighlighting();
        organizer::showMessage(&main_, platform::BoxKind::Warning, kKeyFileWarning);
    }

    main_.ShowFocusedNode();

    const QString help = platform::findDataFile(QString::fromLatin1(kHelpFileName));
    if (QFile::exists(help)) {
        helpFile_ = help;
    } else {
        // Without a help file the Help button stays disabled (its panels are made later).
        organizer::showMessage(&main_, platform::BoxKind::Error,
                               "Help file '" + organizer::organizerPath(help) + "' not found.");
    }

    setFont(services.iconTitleFont ? services.iconTitleFont()
                                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void TSettingsForm::selectMenuFontSize(int pointSize) {
    buildPanels();
    c_.cbFontSize->setCurrentIndex(c_.cbFontSize->findText(QString::number(pointSize)));
}

int TSettingsForm::shownPanel() {
    buildPanels();
    const int at = pSettingsPage_->currentIndex();
    return at >= 0 && at < panelImages_.size() ? panelImages_.at(at) : 0;
}

void TSettingsForm::mnSettingsClick() {
    // A running rename ends when the tree takes the focus.
    main_.treeView()->setFocus();
    exec();
}

void TSettingsForm::setVisible(bool visible) {
    if (visible)
        buildPanels();
    QDialog::setVisible(visible);
}

void TSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TSettingsForm::FormShow() {
    buildPanels();
    const organizer::OrganizerSettings& s = organizer::organizerSettings();
    filling_ = true;
    tvSettings_->setFocus();
    organizer::CopyHighlighterColors(*main_.macroHighlighter(), *zym4_);

    c_.cbDoubleClickAction->setCurrentIndex(organizer::DoubleClickActionIndex(
        [&] {
            QStringList actions;
            for (int i = 0; i < c_.cbDoubleClickAction->count(); ++i)
                actions << c_.cbDoubleClickAction->itemText(i);
            return actions;
        }(),
        s.DblClickActionStr));
    c_.rbUpdatesAuto->setChecked(s.CheckUpdates);
    c_.rbUpdatesManual->setChecked(!s.CheckUpdates);
    c_.cbDelay->setCurrentIndex(s.MultiStartInterval);
    c_.cbHotKey->setCurrentIndex(organizer::HotKeyIndex(std::uint32_t(s.HotKeyValue)));
    c_.cbSpacePerTAB->setCurrentIndex(organizer::TabWidthPosition(s.SpacePerTAB));

    c_.cbSelectlast->setChecked(s.SelectLast);
    c_.cbAutoSave->setChecked(s.AutoSave);
    c_.cbDisablePopups->setChecked(s.NoPopups);
    c_.cbShowNICs->setChecked(s.ShowNICs);
    c_.cbHideIcons->setChecked(s.HideIcons);
    c_.cbDoNotTile->setChecked(s.DoNotTile);
    c_.cbSmartTile->setChecked(s.SmartTile);
    c_.cbDoNotPrompt->setChecked(s.DoNotPrompt);
    c_.cbNoColors->setChecked(s.NoColors);
    c_.cbNodeChange->setChecked(s.EditorOnNodeChange);
    c_.cbNoChecks4ZYSEdit->setChecked(s.ZYSEditNotInstalled);
    c_.cbPrintBranch->setChecked(s.PrintBranch);
    c_.cbSameBkgr->setChecked(s.UseSameBackGround);
    c_.cbShowLineNumbers->setChecked(s.ShowLineNumbers);
    c_.cbAllowTAB->setChecked(s.AllowTAB);
    c_.cbTAB2Space->setChecked(s.TAB2Space);
    c_.cbSmartTAB->setChecked(s.SmartTabs);
    c_.cbUseAsZYFont->setChecked(s.UseAsZYFont);
    c_.cbFullPathMRU->setChecked(s.FullPathMRU);
    shownAutorun_ = organizer::AutorunEntryPresent();
    c_.cbRunOnStart->setChecked(shownAutorun_);
    c_.cbStartupDelay->setCurrentIndex(s.StartupDelay);
    shownAssociation_ = organizer::FileAssociationPresent(organizer::kConnectionFileExtension,
                                                          organizer::LauncherCommand());
    c_.cbAssociateExt->setChecked(shownAssociation_);
    c_.rbSyntax->setChecked(!s.UseColorsInEditor);
    c_.rbUseColorInEditor->setChecked(s.UseColorsInEditor);
    c_.rbKillInstance->setChecked(s.Kill2ndInstance);
    c_.rbSwitchToInstance->setChecked(!s.Kill2ndInstance);

    c_.edtName->setText(text(s.VarName));
    c_.edtEmail->setText(text(s.VarEmail));
    c_.edtPhone->setText(text(s.VarPhone));
    c_.edtMobile->setText(text(s.VarMobile));
    c_.edtPager->setText(text(s.VarPager));
    c_.edtPath2Templates->setText(text(s.TemplateFile));
    c_.edtPath2Zentyr->setText(text(s.Path2Zentyr));
    c_.edtPath2ZYSEditor->setText(text(s.Path2ZYSEditor));

    // The sample editor shows the macro editor's font and colours.
    sampleFont_ = editorFont(text(s.Font1Name), s.Font1Size);
    sampleCharset_ = s.Font1CharSet;
    sampleChanged_ = false;
    highlighter_->showSample({TSynZYMacroSyn::colorFromStored(s.EditorSelectionForeground),
                              TSynZYMacroSyn::colorFromStored(s.EditorSelectionBackground),
                              TSynZYMacroSyn::colorFromStored(s.EditorActLineColor),
                              TSynZYMacroSyn::colorFromStored(s.EditorBgColor)},
                             sampleFont_);

    // Menu font.
    const int nameAt = c_.cbFontName->findText(s.menuFont.name);
    c_.cbFontName->setCurrentIndex(nameAt);
    c_.cbFontSize->setCurrentIndex(organizer::MenuFontSizePosition(s.menuFont.sizePercent));
    c_.cbFontBold->setChecked(s.menuFont.bold);
    c_.cbFontItalic->setChecked(s.menuFont.italic);
    menuFontChanged();

    // Proxy. The password shows only when the stored text deciphers.
    c_.cbProxyType->setCurrentIndex(s.ProxyType);
    c_.edtProxyHostName->setText(text(s.ProxyHostName));
    c_.edtProxyPort->setText(QString::number(s.ProxyPort));
    c_.edtProxyUserName->setText(text(s.ProxyUserName));
    if (organizer::IsStoredPasswordText(s.ProxyPwd)) {
        std::optional<QByteArray> plain = organizer::DecryptStoredPassword(s.ProxyPwd);
        c_.edtProxyPwd->setText(plain ? text(*plain) : QString());
        if (plain)
            organizer::WipeSecret(*plain);
    }
    passwordEdited_ = false;
    highlighter_->selectElement(keptElement_);

    btnHelp_->setEnabled(!helpFile_.isEmpty() && QFile::exists(helpFile_));
    fillEditorFontLists();
    showPathMarkers();
    updateDependencies();
    tvSettingsChange(tvSettings_->currentItem());
    filling_ = false;
}

bool TSettingsForm::storeProxyPassword() {
    organizer::OrganizerSettings& s = organizer::organizerSettings();
    // A password the user did not touch stays stored as it is, also one that this
    // window could not show.
    if (!passwordEdited_)
        return true;
    QByteArray plain = bytes(c_.edtProxyPwd->text());
    QString error;
    std::optional<QByteArray> stored = organizer::EncryptStoredPassword(plain, &error);
    organizer::WipeSecret(plain);
    if (!stored) {
        organizer::showMessage(this, platform::BoxKind::Error,
                               "The proxy password could not be stored.\r" + bytes(error));
        return false;
    }
    s.ProxyPwd = *stored;
    return true;
}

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
        QTreeWidgetItem* page;
        organizer::CharacterListing listing = organizer::CharacterListing::Shown;
    };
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
    for (const TypedSetting& setting : typed) {
        if (!setting.edit)
            continue;
        if (const auto refusal = organizer::CodePageRefusal(
                QString::fromLatin1(setting.subject), setting.edit->text(), setting.listing)) {
            organizer::showMessageText(this, platform::BoxKind::Warning, *refusal);
            tvSettings_->setCurrentItem(setting.page);
            setting.edit->setFocus();
            setting.edit->selectAll();
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    organizer::OrganizerSettings& s = organizer::organizerSettings();
    s.DblClickActionStr = bytes(c_.cbDoubleClickAction->currentText());
    keptElement_ = highlighter_->currentElement();

    s.SelectLast = c_.cbSelectlast->isChecked();
    s.AutoSave = c_.cbAutoSave->isChecked();
    s.NoPopups = c_.cbDisablePopups->isChecked();
    s.ShowNICs = c_.cbShowNICs->isChecked();
    s.HideIcons = c_.cbHideIcons->isChecked();
    s.DoNotTile = c_.cbDoNotTile->isChecked();
    s.SmartTile = c_.cbSmartTile->isChecked();
    s.DoNotPrompt = c_.cbDoNotPrompt->isChecked();
    s.NoColors = c_.cbNoColors->isChecked();
    s.EditorOnNodeChange = c_.cbNodeChange->isChecked();
    s.ZYSEditNotInstalled = c_.cbNoChecks4ZYSEdit->isChecked();
    s.PrintBranch = c_.cbPrintBranch->isChecked();
    s.HotKeyValue = std::int32_t(organizer::HotKeyCodeAt(c_.cbHotKey->currentIndex()));

    s.AllowTAB = c_.cbAllowTAB->isChecked();
    s.TAB2Space = c_.cbTAB2Space->isChecked();
    s.SmartTabs = c_.cbSmartTAB->isChecked();
    s.SpacePerTAB = organizer::SpacePerTabAt(c_.cbSpacePerTAB->currentIndex());
    s.UseAsZYFont = c_.cbUseAsZYFont->isChecked();
    s.ShowLineNumbers = c_.cbShowLineNumbers->isChecked();

    s.VarName = bytes(c_.edtName->text());
    s.VarEmail = bytes(c_.edtEmail->text());
    s.VarPhone = bytes(c_.edtPhone->text());
    s.VarMobile = bytes(c_.edtMobile->text());
    s.VarPager = bytes(c_.edtPager->text());

    const QByteArray templates = bytes(c_.edtPath2Templates->text());
    if (templates != s.TemplateFile) {
        if (organizer::IsExistingFile(templates)) {
            s.TemplateFile = templates;
            main_.macroServices().LoadTemplateMenu();
        } else {
            organizer::showMessage(this, platform::BoxKind::Warning, kTemplateNotFound);
        }
    }
    const QByteArray emulator = bytes(c_.edtPath2Zentyr->text());
    if (emulator != s.Path2Zentyr)
        s.Path2Zentyr = emulator;
    if (c_.lbInvalidZentyrPath->isVisibleTo(this))
        organizer::showMessage(this, platform::BoxKind::Warning, kInvalidEmulatorPath);
    const QByteArray editor = bytes(c_.edtPath2ZYSEditor->text());
    if (editor != s.Path2ZYSEditor)
        s.Path2ZYSEditor = editor;
    if (c_.lbInvalidZYSEditorPath->isVisibleTo(this))
        organizer::showMessage(this, platform::BoxKind::Warning, kInvalidEditorPath);

    if (c_.cbAssociateExt->isChecked() != shownAssociation_) {
        const organizer::AssociationResult result =
            c_.cbAssociateExt->isChecked()
                ? organizer::WriteFileAssociation(organizer::kConnectionFileExtension,
                                                  organizer::LauncherCommand())
                : organizer::RemoveFileAssociation(organizer::kConnectionFileExtension);
        if (!result.ok())
            organizer::showMessage(this, platform::BoxKind::Error, bytes(result.error()));
        shownAssociation_ = organizer::FileAssociationPresent(organizer::kConnectionFileExtension,
                                                              organizer::LauncherCommand());
    }
    if (c_.cbRunOnStart->isChecked() != shownAutorun_) {
        const organizer::AssociationResult result =
            organizer::SetAutorunEntry(c_.cbRunOnStart->isChecked());
        if (!result.ok())
            organizer::showMessage(this, platform::BoxKind::Error, bytes(result.error()));
        shownAutorun_ = organizer::AutorunEntryPresent();
    }

    s.FullPathMRU = c_.cbFullPathMRU->isChecked();
    s.MultiStartInterval = qMax(0, c_.cbDelay->currentIndex());
    s.StartupDelay = qMax(0, c_.cbStartupDelay->currentIndex());
    s.CheckUpdates = c_.rbUpdatesAuto->isChecked();

    if (sampleChanged_) {
        s.Font1Name = bytes(sampleFont_.family());
        s.Font1Size = sampleFont_.pointSize();
        s.Font1CharSet = sampleCharset_;
        highlighter_->setSampleFont(sampleFont_);
    }

    s.menuFont.name = c_.cbFontName->currentText();
    s.menuFont.sizePercent = organizer::MenuFontPercentAt(c_.cbFontSize->currentIndex());
    s.menuFont.bold = c_.cbFontBold->isChecked();
    s.menuFont.italic = c_.cbFontItalic->isChecked();

    s.Kill2ndInstance = c_.rbKillInstance->isChecked();
    s.UseColorsInEditor = !c_.rbSyntax->isChecked();
    organizer::CopyHighlighterColors(*zym4_, *main_.macroHighlighter());
    const SampleColors colors = highlighter_->sampleColors();
    s.EditorSelectionForeground = TSynZYMacroSyn::colorToStored(colors.selectionForeground);
    s.EditorSelectionBackground = TSynZYMacroSyn::colorToStored(colors.selectionBackground);
    s.EditorActLineColor = TSynZYMacroSyn::colorToStored(colors.activeLine);
    s.EditorBgColor = TSynZYMacroSyn::colorToStored(colors.background);

    s.UseSameBackGround = c_.cbSameBkgr->isChecked();
    s.ProxyType = qMax(0, c_.cbProxyType->currentIndex());
    s.ProxyHostName = bytes(c_.edtProxyHostName->text());
    if (const std::optional<int> port = organizer::ParseProxyPort(c_.edtProxyPort->text()))
        s.ProxyPort = *port;
    s.ProxyUserName = bytes(c_.edtProxyUserName->text());
    const bool passwordStored = storeProxyPassword();

    applyToMainWindow();
    organizer::ReportSettingsWriteError(this, main_.SaveSettings());
    if (passwordStored)
        passwordEdited_ = false;
    btnApply_->setEnabled(false);
    main_.RequestCommandUpdate();
    QApplication::restoreOverrideCursor();
}

void TSettingsForm::applyToMainWindow() {
    const organizer::OrganizerSettings& s = organizer::organizerSettings();
    QsciScintilla* editor = main_.macroEditor();
    ApplyEditorOptions(main_.nodePagesPanel(), s);
    if (sampleChanged_) {
        editor->setFont(sampleFont_);
        main_.macroHighlighter()->setBaseFont(sampleFont_);
        QsciScintilla* popup = main_.nodePagesPanel().popupPage()->editor();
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
    btnCancelClick();
}

void TSettingsForm::btnCancelClick() {
    buildPanels();
    btnApply_->setEnabled(false);
    reject();
}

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
