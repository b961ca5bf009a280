/*
 * Adds macro import, templates, completion, the variable hint and the help commands to the main
 * window. The constructor creates the menu entries at once, while everything that needs the editor
 * waits for attachEditor(), which runs when the pages panel has been built. A completion list may
 * be loaded before or after that moment, since it is kept here and handed over later. From then on
 * the event filter drives the editor's extras: Ctrl+click leads to the hint and F1 to help. The F1
 * topic is remembered between keys in editorHelpContext_.
 */
#include "organizer/config/macro/macro_services.h"

#include "organizer/config/macro/run_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/run/run_composer.h"
#include "organizer/core/run/run_files.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "organizer/shared-ui/completion_popup.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include "platform/codec.h"
#include "platform/data_files.h"
#include "platform/desktop_actions.h"
#include "platform/folders.h"
#include "platform/help_viewer.h"
#include "platform/widgets/icons.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <Qsci/qsciscintilla.h>

namespace config {

namespace {

constexpr char kCompletionMissingText[] =
    "SynComp.pro file not found. Completion Proposal is disabled.";
constexpr char kImportDialogTitle[] = "Import macro from file";
constexpr char kImportDialogFilter[] = "Zentyr Macro files (*.ZYS)|*.ZYS|All files (*.*)|*.*";

// Tests one code page byte, not a character, so a byte outside ASCII ends a word. The dollar sign
// and both brackets count as part of it, which keeps an indexed variable such as $ab[1] in one
// piece.
bool isVariableByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '[' || c == ']';
}

} // namespace

// Runs before the editor has to exist: only menu entries, the hint timer and the dialog runner are
// set up directly, and the editor part is registered as a callback.
MacroServices::MacroServices(TMainForm& form) : QObject(&form), form_(form) {
    // File > Import macro ... and the template submenu, before Export macro.
    QMenu* file = form_.menu(organizer::MenuId::File);
    QAction* before = form_.commands().action(organizer::Command::ExportMacro);
    importMacro_ = new QAction(QStringLiteral("Import macro ..."), file);
    importMacro_->setObjectName(QStringLiteral("MnImportMacro"));
    file->insertAction(before, importMacro_);
    form_.commands().add(organizer::Command::ImportMacro, importMacro_);
    connect(importMacro_, &QAction::triggered, this, &MacroServices::mnImportMacroClick);
    templateMenu_ = new QMenu(QStringLiteral("Import macro Template"), file);
    templateMenu_->setObjectName(QStringLiteral("MnImportTemplate"));
    file->insertMenu(before, templateMenu_);
    // Stays disabled until LoadTemplateMenu() has found at least one template body.
    templateMenu_->menuAction()->setEnabled(false);
    form_.commands().add(organizer::Command::ImportMacroTemplate, templateMenu_->menuAction());

    // Help menu: the two help files and the forum, ahead of the other items.
    QMenu* help = form_.menu(organizer::MenuId::Help);
    // Null when the Help menu is still empty; Qt then appends the new entries and the separator
    // instead of inserting them before an item.
    QAction* first = help->actions().value(0);
    organizerHelp_ = new QAction(QStringLiteral("Wayfold Help"), help);
    organizerHelp_->setObjectName(QStringLiteral("MnWayfoldHelp"));
    organizerHelp_->setShortcut(QKeySequence(Qt::Key_F1));
    organizerHelp_->setIcon(platform::themedIcon(QStringLiteral("help-contents")));
    emulatorHelp_ = new QAction(QStringLiteral("Zentyr Macro Help"), help);
    emulatorHelp_->setObjectName(QStringLiteral("MnZentyrHelp"));
    emulatorHelp_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    emulatorHelp_->setIcon(platform::themedIcon(QStringLiteral("help-contents")));
    forum_ = new QAction(QStringLiteral("Support Forum"), help);
    forum_->setObjectName(QStringLiteral("MnSupportForum"));
    forum_->setIcon(platform::themedIcon(QStringLiteral("internet-group-chat")));
    help->insertActions(first, {organizerHelp_, emulatorHelp_, forum_});
    help->insertSeparator(first);
    // The help files are looked for at each opening of the menu, so one that was added or removed
    // while the program runs is noticed.
    connect(help, &QMenu::aboutToShow, this, &MacroServices::helpMenuShown);
    connect(organizerHelp_, &QAction::triggered, this, [this] {
        if (SelectHelpFile(organizer::kOrganizerHelpName))
            platform::helpViewer().showTopic(organizer::hcOrganizerContents);
    });
    connect(emulatorHelp_, &QAction::triggered, this, [this] {
        if (SelectHelpFile(organizer::kEmulatorHelpName))
            platform::helpViewer().showTopic(organizer::hcEmulatorMacroHelp);
    });
    connect(forum_, &QAction::triggered, this, [this] {
        // The page is always an http(s) address (SupportForumPage).
        const QUrl page = organizer::supportForumPage();
        // A handler in openUrl_ takes the place of the desktop's browser.
        if (openUrl_)
            openUrl_(page);
        else
            platform::openWithDesktop(page);
    });

    hintTimer_.setObjectName(QStringLiteral("Timer6"));
    // Single shot, and started anew by each hint: a second hint shown after 2 seconds still gets
    // its full 3 seconds instead of vanishing with the first one's timeout.
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(3000);
    connect(&hintTimer_, &QTimer::timeout, this,
            [this] { form_.nodePagesPanel().hintLabel()->hide(); });

    // A cancelled dialog gives an empty string, which mnImportMacroClick() takes as "nothing
    // chosen" and leaves the editor alone.
    runOpenDialog_ = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    form_.nodePagesPanel().whenBuilt(this, [this] { attachEditor(form_.macroEditor()); });
}

// Ties the completion popup and the event filter to the editor. The editor and its viewport are
// stored because eventFilter() tells its events apart by comparing the watched object with these
// two pointers.
void MacroServices::attachEditor(QsciScintilla* editor) {
    editor_ = editor;
    viewport_ = editor->viewport();
    completion_ = new zymacro::CompletionPopup(editor, this);
    completion_->setEmptyListHandler([this] {
        organizer::showMessage(&form_, platform::BoxKind::Warning, kCompletionMissingText);
    });
    // Picks up a list that loadCompletionList() read before there was a popup to receive it. A
    // list loaded later goes to the popup directly.
    if (completionItems_) {
        completion_->setItems(*completionItems_);
        completion_->setListWidth(organizer::organizerSettings().SCPWidth);
    }
    // Both filters are needed: a scroll area such as this editor gets its mouse presses through
    // the viewport, but its key and focus events on the widget itself.
    editor->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
}

// The popup is created in attachEditor(), so the panel is built first; without that step
// completion_ could still be null here.
zymacro::CompletionPopup& MacroServices::completion() {
    form_.nodePagesPanel().build();
    return *completion_;
}

MacroServices::~MacroServices() = default;

// --- completion ---

void MacroServices::loadCompletionList(const QString& path) {
    QFile file(path);
    QList<zymacro::CompletionItem> items;
    if (file.open(QIODevice::ReadOnly))
        for (const organizer::CompletionEntry& entry :
             organizer::parseCompletionList(file.readAll()))
            items.append({platform::fromCodePage(entry.insertText),
                          platform::fromCodePage(entry.shownText)});
    // Stored even when the file could not be opened. The empty list then replaces an earlier one,
    // and the popup's empty-list handler has the message that tells the user about the missing
    // file.
    completionItems_ = items;
    if (completion_) {
        completion_->setItems(items);
        completion_->setListWidth(organizer::organizerSettings().SCPWidth);
    }
}

// --- templates ---

void MacroServices::LoadTemplateMenu() {
    // A path of nothing but blanks counts as not set and falls back to the default template file.
    QByteArray path = organizer::organizerSettings().TemplateFile;
    if (organizer::trimText(path).isEmpty())
        path = organizer::organizerPath(
            platform::findDataFile(QString::fromLatin1(organizer::kDefaultTemplateFileName)));
    QFile file(organizer::nativePath(path));
    // If the file cannot be opened, the entries and bodies of an earlier load stay as they are,
    // and the submenu's enabling is worked out from those.
    if (file.open(QIODevice::ReadOnly)) {
        const organizer::TemplateFile templates = organizer::parseTemplateFile(file.readAll());
        templateMenu_->clear();
        // Each entry's tag is an index into templateBodies_, so the menu and the bodies must be
        // replaced together; old entries with new bodies would insert the wrong template.
        templateBodies_ = templates.bodies;
        for (const organizer::TemplateMenuItem& item : templates.items) {
            QAction* action = item.separator
                                  ? templateMenu_->addSeparator()
                                  : templateMenu_->addAction(platform::fromCodePage(item.name));
            action->setObjectName(QString::fromLatin1(item.objectName));
            if (item.separator)
                continue;
            action->setData(item.tag);
            connect(action, &QAction::triggered, this,
                    [this, tag = item.tag] { ImportTemplateClick(tag); });
        }
    }
    // Needs both a body to insert and an entry to click.
    templateMenu_->menuAction()->setEnabled(!templateBodies_.isEmpty() &&
                                            !templateMenu_->isEmpty());
}

// Inserts the template at the cursor, over the selection if there is one. A tag outside the loaded
// bodies is ignored.
void MacroServices::ImportTemplateClick(int tag) {
    if (tag < 0 || tag >= templateBodies_.size())
        return;
    QsciScintilla* editor = form_.macroEditor();
    editor->setFocus();
    int line = 0, index = 0;
    // Read before the replacement, which moves the cursor. Column 0 tells templateInsertion() that
    // the insertion begins at the start of a line.
    editor->getCursorPosition(&line, &index);
    // Replacing the selection is the whole formula: the text before it, the insertion,
    // the text after it.
    editor->replaceSelectedText(
        platform::fromCodePage(organizer::templateInsertion(templateBodies_[tag], index == 0)));
    NodePages& pages = form_.nodePagesPanel().controller();
    pages.markModified();
    pages.reevaluateBoxes();
}

// --- Import macro ---

void MacroServices::mnImportMacroClick() {
    QsciScintilla* editor = form_.macroEditor();
    const organizer::NodeId node = form_.nodePagesPanel().controller().shownNode();
    // The question comes up only when something could be lost: edits are pending, the editor holds
    // more than blanks and a node is shown.
    if (form_.NodeEditsPending() &&
        !organizer::trimText(platform::toCodePage(editor->text())).isEmpty() &&
        node != organizer::kNoNode) {
        // Cancel ends the import, Yes applies the edits first, and No goes on, so the chosen file
        // replaces the typed text.
        const platform::BoxResult answer = organizer::showMessage(
            &form_, platform::BoxKind::Warning,
            "Do you want to apply the changes made to  '" + form_.tree().data(node).Name + "' ?",
            platform::BoxButtons::YesNoCancel);
        if (answer == platform::BoxResult::Cancel)
            return;
        if (answer == platform::BoxResult::Yes && form_.services().applyNodeEdits) {
            form_.services().applyNodeEdits();
            if (form_.NodeEditsPending())
                return; // refused: the editor keeps what was typed
        }
    }
    QFileDialog dialog(&form_, QString::fromLatin1(kImportDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileDialogFilters(kImportDialogFilter));
    dialog.setDefaultSuffix(QStringLiteral("zys"));
    const QString chosen = runOpenDialog_(dialog);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    // The file is opened before the editor is touched, so a failure leaves the present macro in
    // place.
    if (!file.open(QIODevice::ReadOnly)) {
        organizer::showMessage(&form_, platform::BoxKind::Error,
                               "Cannot open file " + organizer::organizerPath(chosen) + ".");
        return;
    }
    editor->setText(platform::fromCodePage(file.readAll()));
    // With the undo history emptied, Undo cannot step back from the imported macro to the text it
    // replaced.
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    form_.nodePagesPanel().controller().markModified();
}

// --- variable hint ---

QByteArray MacroServices::wordAt(int position) const {
    // Positions are byte offsets in the document. The search goes left from the byte before the
    // position and right from the byte at it, so a caret just behind a word still finds it. In "x
    // $ab[1] y", positions 4 and 8 both give start 2 and end 8, the word "$ab[1]". With no
    // variable byte on either side the result is empty.
    QsciScintilla* editor = form_.macroEditor();
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const auto byteAt = [&](long p) {
        return char(editor->SendScintilla(QsciScintilla::SCI_GETCHARAT, p));
    };
    long start = position, end = position;
    while (start > 0 && isVariableByte(byteAt(start - 1)))
        --start;
    while (end < length && isVariableByte(byteAt(end)))
        ++end;
    QByteArray word;
    for (long p = start; p < end; ++p)
        word.append(byteAt(p));
    return word;
}

// The value belongs to the node whose pages are shown, so the same word can give another value
// after a different node is chosen.
QByteArray MacroServices::VariableValue(const QByteArray& word) {
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    organizer::TreeRunComposer composer(form_.tree());
    return composer.variableValue(form_.nodePagesPanel().controller().shownNode(), word,
                                  organizer::DataFolder(organizer::kLogsFolderName),
                                  settings.Path2Zentyr);
}

// Shows the value of the variable at a byte position. The point is in the editor's coordinates, as
// eventFilter() maps it from the viewport.
void MacroServices::showVariableHint(int position, const QPoint& point) {
    const QByteArray word = wordAt(position);
    const zymacro::KeywordTable& keywords = form_.macroHighlighter()->keywordTable();
    // The keyword table is asked with the word in lower case, so the spelling in the macro does
    // not matter. Other words get no hint.
    if (word.isEmpty() || !keywords.IsWayfoldKeyword(organizer::lowerCodePage(word)))
        return;
    const QByteArray value = VariableValue(word);
    QLabel* label = form_.nodePagesPanel().hintLabel();
    label->setText(platform::fromCodePage(" " + value + " "));
    // The check is on the value, because the label's text has a blank on each side and is never
    // empty. The label stays hidden, as the mouse press has already hidden it.
    if (value.isEmpty())
        return;
    // The label must have its new size before its width and height are used below.
    label->adjustSize();
    QsciScintilla* editor = form_.macroEditor();
    int x = point.x();
    // Keeps the hint inside the right edge: in an editor 400 wide, a label of 120 clicked at 350
    // would end at 470, so it moves to 280. A label wider than the editor starts at 0.
    if (x + label->width() > editor->width())
        x = qMax(0, editor->width() - label->width());
    // The hint sits above the click: at 50 with a height of 20 it goes to 30, and near the top it
    // stops at 0.
    const int y = qMax(0, point.y() - label->height());
    label->move(x, y);
    label->show();
    label->raise();
    hintTimer_.start();
}

// --- help ---

QByteArray MacroServices::HelpFilePath(const QByteArray& name) const {
    // The organizer's own help lies beside the program or in the installed data folder.
    const QByteArray dataFolder =
        organizer::organizerPath(platform::dataFileFolder(QString::fromLatin1(name))) + '/';
    return organizer::HelpFilePath(name, organizer::organizerSettings().Path2Zentyr, dataFolder);
}

// Makes the named file the viewer's current help file. Callers show a topic only on true; on false
// the user has already been told that the file was not found.
bool MacroServices::SelectHelpFile(const QByteArray& name) {
    const QByteArray path = HelpFilePath(name);
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = organizer::nativePath(path.left(slash + 1));
    if (!path.isEmpty() && platform::fileExistsNoCase(folder, QString::fromLatin1(name))) {
        // The lookup ignores case, so the viewer is given the file name as it is spelled on disk,
        // which matters where file names are case-sensitive.
        platform::helpViewer().setHelpFile(
            platform::findFileNoCase(folder, QString::fromLatin1(name)));
        return true;
    }
    organizer::showMessage(&form_, platform::BoxKind::Error, organizer::helpFileNotFoundText(name));
    return false;
}

// Ctrl+F1 in the editor: looks up the selected text or, without a selection, the word around the
// caret. With neither, nothing happens.
void MacroServices::keywordHelp() {
    QsciScintilla* editor = form_.macroEditor();
    QByteArray word = platform::toCodePage(editor->selectedText());
    if (word.isEmpty())
        word = wordAt(int(editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS)));
    if (word.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int id =
        form_.macroHighlighter()->keywordTable().GetKeywordHelpId(organizer::lowerCodePage(word));
    QApplication::restoreOverrideCursor();
    switch (organizer::keywordHelpTarget(id)) {
    case organizer::KeywordHelp::MacroPage:
        // No viewer opens for this result; it only sets the topic that a plain F1 shows next.
        editorHelpContext_ = organizer::hcMacroPage;
        break;
    case organizer::KeywordHelp::EmulatorTopic:
        // The emulator's topic is not stored, since editorHelp() opens the organizer's help file,
        // where this id does not belong.
        if (SelectHelpFile(organizer::kEmulatorHelpName))
            platform::helpViewer().showTopic(id);
        break;
    case organizer::KeywordHelp::OrganizerTopic:
        if (SelectHelpFile(organizer::kOrganizerHelpName)) {
            // Remembered so that a plain F1 shows this topic again until the editor loses the
            // focus.
            editorHelpContext_ = id;
            platform::helpViewer().showTopic(id);
        }
        break;
    }
}

void MacroServices::editorHelp() {
    if (SelectHelpFile(organizer::kOrganizerHelpName))
        platform::helpViewer().showTopic(editorHelpContext_);
}

// Uses the same folder and case-blind search as SelectHelpFile(), but without its message: a
// missing file merely disables its entry.
void MacroServices::helpMenuShown() {
    const auto exists = [this](const char* name) {
        const QByteArray path = HelpFilePath(name);
        const qsizetype slash = path.lastIndexOf('/');
        return !path.isEmpty() &&
               platform::fileExistsNoCase(organizer::nativePath(path.left(slash + 1)),
                                          QString::fromLatin1(name));
    };
    emulatorHelp_->setEnabled(exists(organizer::kEmulatorHelpName));
    organizerHelp_->setEnabled(exists(organizer::kOrganizerHelpName));
}

// Mouse presses return false so that the editor still handles the click itself, such as placing
// the caret. Of the keys, only the F1 combinations handled here are consumed.
bool MacroServices::eventFilter(QObject* watched, QEvent* event) {
    QsciScintilla* editor = editor_;
    if (watched == viewport_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        editor->setFocus();
        form_.nodePagesPanel().hintLabel()->hide();
        if (mouse->modifiers() & Qt::ControlModifier) {
            const QPoint at = mouse->position().toPoint();
            const long position =
                editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
            // Scintilla returns -1 when the click is not close to a character, for instance in the
            // empty space after a line's end; no hint is shown then.
            if (position >= 0)
                showVariableHint(int(position), editor->viewport()->mapTo(editor, at));
        }
        return false;
    }
    if (watched == editor) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the editor returns its help to the macro page's topic.
            editorHelpContext_ = organizer::hcMacroPage;
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only F1 and Ctrl+F1 belong to the editor. Shift+F1 passes through and reaches the
            // Help menu's emulator entry.
            if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::ControlModifier))
                return false;
            // Once this event is accepted, Qt sends the key on as a KeyPress, and that second
            // event opens the help below.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // F1 here is the editor's, not the menu's
                return true;
            }
            if (key->modifiers() & Qt::ControlModifier)
                keywordHelp();
            else
                editorHelp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace config
