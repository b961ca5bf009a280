// The settings window's reactions to its controls: the Apply rule, the dependencies
// between controls, the path markers and Browse buttons, the port edit and its up-down,
// the font controls and the connection test.
#include "organizer/config/main_form.h"
#include "organizer/config/settings/highlighter_panel.h"
#include "organizer/config/settings/proxy_test.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/update/version_info.h"
#include "organizer/shared-ui/font_lists.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace config {

namespace {

// Connects the settings window's controls to the code that enables Apply, greys out dependent
// controls, redraws the font samples and runs the file dialog and the proxy test. connectHandlers
// does the wiring, so the controls, the tree, the highlighter panel and the bottom buttons must
// exist before it runs. Edits reach Apply through userChanged, which is mute while filling_ is
// set, or enable the button directly. updateDependencies and showPathMarkers work out their result
// afresh from the controls, so repeating them is harmless. The editor font is held in sampleFont_
// and sampleCharset_, and the font lists are rebuilt around these two.
QByteArray bytes(const QString& text) {
    return platform::toCodePage(text);
}

// The "Filter|*.ext|..." pairs as the file dialog takes them.
QStringList nameFilters(const char* filter) {
    // The parts alternate between caption and pattern. "Macro Template files (*.tpl)|*.tpl|All
    // files (*.*)|*" gives "Macro Template files (*.tpl) (*.tpl)" and "All files (*.*) (*)"; Qt
    // takes the patterns from the last brackets, with spaces between them, hence the replaced
    // semicolons.
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The bound i + 1 leaves out a last caption that has no pattern after it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') + ')';
    return filters;
}

} // namespace

// Prefers signals that only the user's action sends: clicked, activated and textEdited stay silent
// when code calls setChecked, setCurrentIndex or setText, so filling the window does not enable
// Apply. The reverse also holds: a handler that sets another control must itself call whatever
// that control's signal would have run. Call this once, since a second call would connect the
// lambdas twice.
void TSettingsForm::connectHandlers() {
    const auto changed = [this] { userChanged(); };
    // Check boxes whose click only enables Apply.
    for (QCheckBox* box : {c_.cbHideIcons, c_.cbSelectlast, c_.cbAutoSave, c_.cbFullPathMRU,
                           c_.cbNodeChange, c_.cbPrintBranch, c_.cbDoNotPrompt, c_.cbSmartTile,
                           c_.cbShowNICs, c_.cbDisablePopups, c_.cbSameBkgr, c_.cbShowLineNumbers,
                           c_.cbTAB2Space, c_.cbSmartTAB, c_.cbUseAsZYFont, c_.cbAssociateExt})
        connect(box, &QCheckBox::clicked, this, changed);
    // Other controls are enabled or disabled by these two, so the dependencies are worked out
    // again on each click.
    for (QCheckBox* box : {c_.cbAllowTAB, c_.cbRunOnStart})
        connect(box, &QCheckBox::clicked, this, [this] {
            updateDependencies();
            userChanged();
        });
    connect(c_.cbDoNotTile, &QCheckBox::clicked, this, &TSettingsForm::cbDoNotTileClick);
    connect(c_.cbNoColors, &QCheckBox::clicked, this, &TSettingsForm::cbNoColorsClick);
    // This box governs the editor's path controls and also whether the invalid-path marker may
    // show, so both are refreshed.
    connect(c_.cbNoChecks4ZYSEdit, &QCheckBox::clicked, this, [this] {
        updateDependencies();
        showPathMarkers();
        userChanged();
    });
    // Radio pairs: the partner unchecks itself (each pair has a parent of its own, except
    // the colouring pair, which shares its group with other controls).
    for (QRadioButton* button :
         {c_.rbKillInstance, c_.rbSwitchToInstance, c_.rbUpdatesAuto, c_.rbUpdatesManual})
        connect(button, &QRadioButton::clicked, this, changed);
    for (QRadioButton* button : {c_.rbSyntax, c_.rbUseColorInEditor})
        connect(button, &QRadioButton::clicked, this, [this] {
            updateDependencies();
            userChanged();
        });
    for (QComboBox* box :
         {c_.cbDelay, c_.cbStartupDelay, c_.cbDoubleClickAction, c_.cbHotKey, c_.cbSpacePerTAB})
        connect(box, &QComboBox::activated, this, changed);
    connect(c_.cbProxyType, &QComboBox::activated, this, [this] {
        updateDependencies();
        userChanged();
    });
    for (QLineEdit* edit : {c_.edtName, c_.edtEmail, c_.edtPhone, c_.edtMobile, c_.edtPager,
                            c_.edtProxyHostName, c_.edtProxyPort, c_.edtProxyUserName})
        connect(edit, &QLineEdit::textEdited, this, changed);
    // The flag separates a password entered by the user from text that code put into the edit, as
    // setText does not send textEdited.
    connect(c_.edtProxyPwd, &QLineEdit::textEdited, this, [this] {
        passwordEdited_ = true;
        userChanged();
    });
    for (QLineEdit* edit : {c_.edtPath2Templates, c_.edtPath2Zentyr, c_.edtPath2ZYSEditor}) {
        // textChanged also fires on setText, so the markers follow a path chosen in browse or
        // filled in by code, while Apply reacts to typing only.
        connect(edit, &QLineEdit::textChanged, this, &TSettingsForm::showPathMarkers);
        connect(edit, &QLineEdit::textEdited, this, changed);
    }
    connect(c_.btnBrowseTemplate, &QPushButton::clicked, this, [this] {
        browse(c_.edtPath2Templates, "tpl", "Locate and select Macro Template files",
               "Macro Template files (*.tpl)|*.tpl|All files (*.*)|*");
    });
    connect(c_.btnBrowseZentyr, &QPushButton::clicked, this, [this] {
        browse(c_.edtPath2Zentyr, "exe", "Locate and select zyview.exe file",
               "Zentyr executable (zyview.exe)|zyview.exe|Executable files (*.exe)|*.exe|"
               "All files (*.*)|*");
    });
    connect(c_.btnBrowseZYSEdit, &QPushButton::clicked, this, [this] {
        browse(c_.edtPath2ZYSEditor, "exe", "Locate and select ZYSEdit.exe file",
               "ZYSEditor executable (ZYSEdit.exe)|ZYSEdit.exe|Executable files (*.exe)|*.exe|"
               "All files (*.*)|*");
    });

    // The filter supplies what the edit has no signals for in this form: its resizing, which
    // places the up-down, and the loss of focus, which checks the port.
    c_.edtProxyPort->installEventFilter(this);
    connect(c_.udProxyPort.up, &QToolButton::clicked, this, [this] { udProxyPortClick(1); });
    connect(c_.udProxyPort.down, &QToolButton::clicked, this, [this] { udProxyPortClick(-1); });

    for (QComboBox* box : {c_.cbFontName, c_.cbFontSize})
        connect(box, &QComboBox::activated, this, [this] {
            menuFontChanged();
            userChanged();
        });
    for (QCheckBox* box : {c_.cbFontBold, c_.cbFontItalic})
        connect(box, &QCheckBox::clicked, this, [this] {
            menuFontChanged();
            userChanged();
        });
    connect(c_.btnResetMenuFont, &QPushButton::clicked, this,
            &TSettingsForm::btnResetMenuFontClick);
    connect(c_.cbMacroFontName, &QComboBox::activated, this, &TSettingsForm::cbMacroFontNameChange);
    connect(c_.cbMacroFontScript, &QComboBox::activated, this,
            &TSettingsForm::cbMacroFontScriptChange);
    connect(c_.cbMacroFontSize, &QComboBox::activated, this, &TSettingsForm::cbMacroFontSizeChange);
    connect(c_.btnResetEditorFont, &QPushButton::clicked, this,
            &TSettingsForm::btnResetEditorFontClick);

    connect(highlighter_, &HighlighterPanel::edited, this, changed);
    connect(c_.btnTest, &QPushButton::clicked, this, &TSettingsForm::btnTestClick);
    connect(tvSettings_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { tvSettingsChange(item); });

    // Every edit has the same pop-up menu.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the edit's own coordinates, and the menu needs screen
        // coordinates.
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
            editPopupMenu(edit)->popup(edit->mapToGlobal(at));
        });
    }

    connect(btnOK_, &QPushButton::clicked, this, &TSettingsForm::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TSettingsForm::btnCancelClick);
    connect(btnApply_, &QPushButton::clicked, this, &TSettingsForm::btnApplyClick);
    connect(btnHelp_, &QPushButton::clicked, this, &TSettingsForm::btnHelpClick);
}

// One menu object, owned by the form, serves all the edits and is refilled on each request. The
// enabled states are a snapshot taken at that moment, and the returned pointer shows the entries
// of the latest call only.
QMenu* TSettingsForm::editPopupMenu(QLineEdit* edit) {
    buildPanels();
    if (!popupMenu_) {
        popupMenu_ = new QMenu(this);
        popupMenu_->setObjectName(QStringLiteral("popupMenu"));
    }
    // Clearing deletes the actions the menu owns, and with them their connections to the edit that
    // was served before.
    popupMenu_->clear();
    const auto add = [&](const char* caption, const QKeySequence& key, bool enabled, auto action) {
        QAction* item = popupMenu_->addAction(QString::fromLatin1(caption));
        item->setShortcut(key);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, edit, action);
    };
    // A secret is never offered to the clipboard.
    const bool selection = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    const QString clipboard = QApplication::clipboard()->text();
    // The port edit takes only clipboard text that canPasteIntoPort accepts; the other edits take
    // whatever is not empty.
    const bool canPaste =
        edit == c_.edtProxyPort ? organizer::canPasteIntoPort(clipboard) : !clipboard.isEmpty();
    const bool editable = !edit->isReadOnly();
    add("Cut", QKeySequence::Cut, selection && editable, [this, edit] {
        edit->cut();
        userChanged();
    });
    add("Copy", QKeySequence::Copy, selection, [edit] { edit->copy(); });
    add("Paste", QKeySequence::Paste, canPaste && editable, [this, edit] {
        edit->paste();
        // A pasted password must count as entered by the user, just like a typed one.
        if (edit == c_.edtProxyPwd)
            passwordEdited_ = true;
        userChanged();
    });
    // Disabled when the whole text is selected already, and also for an empty edit, where both
    // strings are empty.
    add("Select all", QKeySequence::SelectAll, edit->selectedText() != edit->text(),
        [edit] { edit->selectAll(); });
    return popupMenu_;
}

// Only ever enables Apply. The filling_ test lets code that fills the window run the same handlers
// without marking the settings as changed.
void TSettingsForm::userChanged() {
    if (!filling_)
        btnApply_->setEnabled(true);
}

// Collects the state of the governing controls, lets settingsDependencies decide, and applies the
// answer. It changes enabled states, never values, so a handler that also has to change a value
// must do that first and call this afterwards.
void TSettingsForm::updateDependencies() {
    organizer::SettingsDependencyInput input;
    input.allowTab = c_.cbAllowTAB->isChecked();
    input.doNotTile = c_.cbDoNotTile->isChecked();
    input.noColors = c_.cbNoColors->isChecked();
    input.proxyType = c_.cbProxyType->currentIndex();
    input.runOnStart = c_.cbRunOnStart->isChecked();
    input.editorNotInstalled = c_.cbNoChecks4ZYSEdit->isChecked();
    input.syntaxHighlighting = c_.rbSyntax->isChecked();
    const organizer::SettingsDependencyState state = organizer::settingsDependencies(input);
    // The list type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.cbTAB2Space, c_.cbSpacePerTAB,
                                                      c_.lbSpacePerTAB, c_.cbSmartTAB})
        w->setEnabled(state.tabOptions);
    c_.cbSmartTile->setEnabled(state.smartTile);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.rbSyntax, c_.rbUseColorInEditor, c_.cbSameBkgr})
        w->setEnabled(state.colourChoice);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.edtProxyHostName, c_.edtProxyPort, c_.udProxyPort.box,
                                         c_.edtProxyUserName, c_.edtProxyPwd})
        w->setEnabled(state.proxyFields);
    for (QLabel* caption : c_.proxyLabels)
        caption->setEnabled(state.proxyFields);
    c_.cbStartupDelay->setEnabled(state.startupDelay);
    c_.lbStartupDelay->setEnabled(state.startupDelay);
    for (QWidget* w : std::initializer_list<QWidget*>{c_.edtPath2ZYSEditor, c_.btnBrowseZYSEdit,
                                                      c_.lbPath2ZYSEditor})
        w->setEnabled(state.editorPath);
    highlighter_->setHighlightingChosen(state.highlighterGroup);
}

// Each tree item carries a number under Qt::UserRole, and the position of that number in
// panelImages_ is the page index: a number found at position 2 shows page 2. The order of
// panelImages_ must therefore match the order of the stacked pages. A number that is not found
// leaves the current page showing.
void TSettingsForm::tvSettingsChange(QTreeWidgetItem* item) {
    // The tree reports a null item when it no longer has a current one.
    if (!item)
        return;
    const int at = static_cast<int>(panelImages_.indexOf(item->data(0, Qt::UserRole).toInt()));
    if (at >= 0)
        pSettingsPage_->setCurrentIndex(at);
    highlighter_->setHighlightingChosen(c_.rbSyntax->isChecked());
}

// Ticking the box forces the syntax choice and clears cbSameBkgr; unticking does not bring the
// earlier choices back. updateDependencies has to come after the setChecked calls, because it
// reads rbSyntax and setChecked sends no clicked signal that would run it.
void TSettingsForm::cbNoColorsClick() {
    if (c_.cbNoColors->isChecked()) {
        c_.rbSyntax->setChecked(true);
        c_.cbSameBkgr->setChecked(false);
    }
    updateDependencies();
    userChanged();
}

// Smart tiling is unticked, not merely disabled, so no ticked box stays behind in a disabled
// state. Unticking cbDoNotTile does not restore it.
void TSettingsForm::cbDoNotTileClick() {
    if (c_.cbDoNotTile->isChecked())
        c_.cbSmartTile->setChecked(false);
    updateDependencies();
    userChanged();
}

// A template path needs only to name an existing file, while the two program paths are also
// checked against the expected executable name.
void TSettingsForm::showPathMarkers() {
    c_.lbInvalidTPLPath->setVisible(
        !organizer::isExistingFile(bytes(c_.edtPath2Templates->text())));
    c_.lbInvalidZentyrPath->setVisible(
        !organizer::isValidProgramPath(bytes(c_.edtPath2Zentyr->text()), "zyview.exe"));
    // With the editor marked as not installed its path does not matter, so the marker stays hidden
    // whatever the edit holds.
    c_.lbInvalidZYSEditorPath->setVisible(
        !c_.cbNoChecks4ZYSEdit->isChecked() &&
        !organizer::isValidProgramPath(bytes(c_.edtPath2ZYSEditor->text()), "zysedit.exe"));
}

// Puts the chosen file into the edit, or leaves the edit and Apply untouched when nothing is
// chosen. The extension is what the dialog appends to a name typed without one.
void TSettingsForm::browse(QLineEdit* edit, const char* extension, const char* title,
                           const char* filter) {
    QFileDialog dialog(this, QString::fromLatin1(title));
    dialog.setObjectName(QStringLiteral("OpenDlg"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(extension));
    dialog.setNameFilters(nameFilters(filter));
    // The dialog opens in the folder of the current path with its file preselected; with an empty
    // edit Qt picks the folder.
    if (!edit->text().isEmpty()) {
        const QFileInfo start(organizer::nativePath(bytes(edit->text())));
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    QString chosen;
    // When runOpenDialog_ is set it stands in for showing the dialog. An empty string from either
    // branch means cancelled.
    if (runOpenDialog_)
        chosen = runOpenDialog_(dialog);
    else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return;
    // The path is converted back to the form the edits hold, the reverse of the nativePath call
    // above.
    edit->setText(platform::fromCodePage(organizer::organizerPath(chosen)));
    // setText does not send textEdited, so the edit's own connection would not enable Apply.
    btnApply_->setEnabled(true);
}

// Returns whether the port text parses. With report set, a bad port also shows the message and
// leads the user back to the edit with its text selected; without it the check is silent.
bool TSettingsForm::checkProxyPort(bool report) {
    const QString port = c_.edtProxyPort->text();
    if (organizer::parseProxyPort(port))
        return true;
    if (report) {
        organizer::showMessage(this, platform::BoxKind::Error,
                               bytes(organizer::invalidPortText(port)));
        // Making the item current brings its page forward through tvSettingsChange. This has to
        // precede setFocus, as an edit on a hidden page cannot take the focus at once.
        tvSettings_->setCurrentItem(tvSettings_->topLevelItem(2));
        c_.edtProxyPort->setFocus();
        c_.edtProxyPort->selectAll();
    }
    return false;
}

// Only watches: the event always goes on to the base class, so the edit still handles its own
// resizing and focus change.
bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.edtProxyPort) {
        if (event->type() == QEvent::Resize) {
            // The up-down lies inside the edit's right end.
            const int width = 16;
            // An edit 80 wide and 22 high gets a box at x = 80 - 16 - 1 = 63, y = 1, 16 wide and
            // 20 high, which leaves one pixel free at the top, right and bottom.
            c_.udProxyPort.box->setGeometry(c_.edtProxyPort->width() - width - 1, 1, width,
                                            c_.edtProxyPort->height() - 2);
        } else if (event->type() == QEvent::FocusOut && isVisible()) {
            // Leaving the edit checks it, unless the user goes to Cancel. The check runs
            // after the focus change has settled, so that its box does not interrupt it.
            QPointer<QWidget> next = QApplication::focusWidget();
            // The next widget is held in a QPointer because it may be deleted before the timer
            // fires; the pointer then reads as null.
            QTimer::singleShot(0, this, [this, next] {
                // The window may have closed in the meantime, and then no box may appear. Both the
                // widget that took the focus and the one that has it now are compared with Cancel,
                // as the focus can move again before the timer fires.
                if (!isVisible() || next == btnCancel_ || QApplication::focusWidget() == btnCancel_)
                    return;
                checkProxyPort(true);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Step is 1 or -1. When steppedProxyPort has no next value, the text and Apply stay as they are.
void TSettingsForm::udProxyPortClick(int step) {
    const std::optional<QString> next = organizer::steppedProxyPort(c_.edtProxyPort->text(), step);
    if (!next)
        return;
    c_.edtProxyPort->setText(*next);
    c_.edtProxyPort->setCursorPosition(int(next->size()));
    // The click is the user's change, wherever the focus is.
    btnApply_->setEnabled(true);
}

// Starts from the font the sample has now, so a missing name or size selection keeps what is
// already shown.
void TSettingsForm::menuFontChanged() {
    QFont sample = c_.pnMenuFontSample->font();
    if (!c_.cbFontName->currentText().isEmpty())
        sample.setFamily(c_.cbFontName->currentText());
    // The list position is used directly as an index into kMenuFontPointSizes, so the entries must
    // stand in the table's order. No selection gives -1 and is skipped.
    const int at = c_.cbFontSize->currentIndex();
    if (at >= 0 && at < int(organizer::kMenuFontPointSizes.size()))
        sample.setPointSize(organizer::kMenuFontPointSizes[std::size_t(at)]);
    sample.setBold(c_.cbFontBold->isChecked());
    sample.setItalic(c_.cbFontItalic->isChecked());
    c_.pnMenuFontSample->setFont(sample);
}

// Takes the system font from the service when one is supplied and from Qt otherwise. The setters
// send no user signals, so menuFontChanged is called by hand, after all four controls have their
// new values.
void TSettingsForm::btnResetMenuFontClick() {
    const QFont system = main_.services().iconTitleFont
                             ? main_.services().iconTitleFont()
                             : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A family missing from the list gives -1, which clears the selection; menuFontChanged then
    // finds an empty name and keeps the sample's family.
    c_.cbFontName->setCurrentIndex(c_.cbFontName->findText(system.family()));
    selectMenuFontSize(system.pointSize());
    c_.cbFontBold->setChecked(false);
    c_.cbFontItalic->setChecked(false);
    btnApply_->setEnabled(true);
    menuFontChanged();
}

// Rebuilds the three lists from sampleFont_ and sampleCharset_, which must hold the wanted font
// beforehand. Each fill function returns the position to select.
void TSettingsForm::fillEditorFontLists() {
    QStringList names;
    const int nameAt = organizer::FillFixedFontNames(names, sampleFont_.family());
    c_.cbMacroFontName->clear();
    c_.cbMacroFontName->addItems(names);
    c_.cbMacroFontName->setCurrentIndex(nameAt);
    c_.cbMacroFontSize->clear();
    c_.cbMacroFontScript->clear();
    // Sizes and scripts depend on the family, so both lists stay empty when no name could be
    // selected.
    if (nameAt >= 0) {
        QStringList sizes;
        const int sizeAt = organizer::FillFontSizes(sizes, c_.cbMacroFontName->currentText(),
                                                    sampleFont_.pointSize());
        c_.cbMacroFontSize->addItems(sizes);
        c_.cbMacroFontSize->setCurrentIndex(sizeAt);
        QStringList scripts;
        const int scriptAt =
            organizer::FillCharsets(scripts, c_.cbMacroFontName->currentText(), sampleCharset_);
        c_.cbMacroFontScript->addItems(scripts);
        c_.cbMacroFontScript->setCurrentIndex(scriptAt);
    }
    showEditorFont();
}

// The sample panel shows the font with the script's sample text.
void TSettingsForm::showEditorFont() {
    // Stays null when the script list is empty or its text matches no entry; the sample then gets
    // an empty script text.
    const organizer::TCharSetRec* record = nullptr;
    for (const organizer::TCharSetRec& entry : organizer::kCharSets)
        if (QString::fromLatin1(entry.displayName) == c_.cbMacroFontScript->currentText())
            record = &entry;
    c_.pnFontSample->setFont(sampleFont_);
    c_.pnFontSample->setText(organizer::SampleText(
        c_.cbMacroFontName->currentIndex(), c_.cbMacroFontScript->currentIndex(),
        c_.cbMacroFontSize->currentIndex(),
        record ? QString::fromUtf16(record->drawn) : QString()));
    organizer::CenterSampleCaption(c_.pnFontSample);
}

// Another family can offer other scripts and sizes, so both lists are rebuilt, with the current
// charset and size passed in to find the entries to select.
void TSettingsForm::cbMacroFontNameChange() {
    userChanged();
    const QString family = c_.cbMacroFontName->currentText();
    QStringList scripts;
    const int scriptAt = organizer::FillCharsets(scripts, family, sampleCharset_);
    c_.cbMacroFontScript->clear();
    c_.cbMacroFontScript->addItems(scripts);
    c_.cbMacroFontScript->setCurrentIndex(scriptAt);
    QStringList sizes;
    const int sizeAt = organizer::FillFontSizes(sizes, family, sampleFont_.pointSize());
    c_.cbMacroFontSize->clear();
    c_.cbMacroFontSize->addItems(sizes);
    c_.cbMacroFontSize->setCurrentIndex(sizeAt);
    // The family must be set before the two calls below, since they hand sampleFont_ to the sample
    // and to the highlighter. They are called directly because setCurrentIndex does not send
    // activated.
    sampleFont_.setFamily(family);
    cbMacroFontScriptChange();
    cbMacroFontSizeChange();
}

// The common end of the font handlers: the name handler calls this one and the size handler, and
// the size handler ends here too. A script text without a matching entry leaves sampleCharset_
// unchanged.
void TSettingsForm::cbMacroFontScriptChange() {
    userChanged();
    for (const organizer::TCharSetRec& entry : organizer::kCharSets)
        if (QString::fromLatin1(entry.displayName) == c_.cbMacroFontScript->currentText())
            sampleCharset_ = entry.charset;
    sampleChanged_ = true;
    showEditorFont();
    highlighter_->setSampleFont(sampleFont_);
}

void TSettingsForm::cbMacroFontSizeChange() {
    userChanged();
    // toInt gives 0 for an empty list or text that is no number, and the old point size then
    // stays; "10" sets 10 points.
    const int size = c_.cbMacroFontSize->currentText().toInt();
    if (size > 0)
        sampleFont_.setPointSize(size);
    cbMacroFontScriptChange();
}

void TSettingsForm::btnResetEditorFontClick() {
    sampleFont_ = QFont(QStringLiteral("Courier New"), 9);
    // The hint steers Qt to a typewriter face if Courier New is not installed.
    sampleFont_.setStyleHint(QFont::TypeWriter);
    sampleCharset_ = 0;
    sampleChanged_ = true;
    highlighter_->setSampleFont(sampleFont_);
    btnApply_->setEnabled(true);
    // Comes last because it selects the list entries from the font and charset set above, and it
    // also redraws the sample.
    fillEditorFontLists();
}

// Tests the values now in the controls, applied or not, so the user can try a proxy before saving
// it.
void TSettingsForm::btnTestClick() {
    buildPanels();
    // One test at a time: override cursors stack, and each one set needs its own restore in the
    // callback.
    if (proxyTest_->running())
        return;
    ProxyTestRequest request;
    const QUrl site = organizer::updateSite();
    request.url = site;
    request.type = c_.cbProxyType->currentIndex();
    request.host = c_.edtProxyHostName->text();
    // A port that does not parse is sent as 0, without the message that checkProxyPort would show.
    request.port = organizer::parseProxyPort(c_.edtProxyPort->text()).value_or(0);
    request.user = c_.edtProxyUserName->text();
    request.password = c_.edtProxyPwd->text();
    const QByteArray siteName = organizer::updateSiteName(site);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    c_.btnTest->setEnabled(false);
    // The callback must run once for each start, or the wait cursor and the disabled button
    // remain. It uses the form, so the form has to be alive when it runs.
    proxyTest_->start(std::move(request), [this, siteName](bool success) {
        // Restored before the message box opens, as the override cursor would otherwise cover the
        // box too.
        QApplication::restoreOverrideCursor();
        c_.btnTest->setEnabled(true);
        organizer::showMessage(
            this, success ? platform::BoxKind::Information : platform::BoxKind::Warning,
            bytes(organizer::proxyTestText(success, QString::fromLatin1(siteName))));
    });
}

} // namespace config
