/*
 * Supplies the editor window with its template menu, completion list, key words, help and web
 * links. The constructor builds the menu and the popup and binds the commands, and the load
 * methods fill them later. A template's menu item carries only a tag, which picks the text from
 * bodies_ on a click, so menu and bodies must be replaced together. Keyword help leaves a topic
 * number in helpContext_ for dxZentyrHelpClick, which uses it once and clears it. LoadKeyFile has
 * to run before loadPreviewKeyFile, which reuses its path and result.
 */
#include "editor/services/macro_services.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/about_texts.h"
#include "editor/core/document.h"
#include "organizer/core/macro/keyword_file.h"
#include "organizer/core/macro/macro_files.h"
#include "organizer/shared-ui/completion_popup.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/data_files.h"
#include "platform/desktop_actions.h"
#include "platform/folders.h"
#include "platform/help_viewer.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/split_menu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using zymacro::TSynZYMacroSyn;

namespace {

constexpr char kCompletionMissing[] =
    "SynComp.pro file not found. Completion Proposal is disabled.";

} // namespace

MacroServices::MacroServices(QWidget* window, QsciScintilla* memo, TSynZYMacroSyn* highlighter,
                             EditorCommands& commands, Document& document)
    : QObject(window), window_(window), memo_(memo), highlighter_(highlighter), commands_(commands),
      document_(document) {
    openPage = platform::openWithDesktop;

    templatesMenu_ = new QMenu(window);
    templatesMenu_->setObjectName(QStringLiteral("dxTemplatesMenu"));
    // This heading must stay the menu's first action: LoadTemplateMenu keeps index 0 and removes
    // what follows.
    templatesMenu_->addSection(QStringLiteral("Import Macro snippet from template"))
        ->setObjectName(QStringLiteral("dxTemplatesSeparator"));
    QAction* templates = commands_.action("dxTemplates");
    templates->setMenu(templatesMenu_);
    // The item's text opens the template file, its arrow the menu of templates.
    platform::SplitMenu::setSplitButton(templates, true);
    commands_.setHandler("dxTemplates", [this] { dxTemplatesClick(); });
    // Disabled until LoadTemplateMenu has read a file with at least one button.
    templates->setEnabled(false);

    completion_ = new zymacro::CompletionPopup(memo_, this);
    completion_->setEmptyListHandler([this] {
        platform::messageBox(window_, QString::fromLatin1(kCompletionMissing),
                             window_->windowTitle(), platform::BoxKind::Warning);
    });

    commands_.setHandler("dxZentyrHelp", [this] { dxZentyrHelpClick(); });
    const auto link = [this](const char* command, WebPage page) {
        // The handler copies page, because the parameter is gone by the time the command fires.
        // The address is asked of makerPage at each click.
        commands_.setHandler(QString::fromLatin1(command),
                             [this, page] { openLink(makerPage(page)); });
    };
    link("dxHomePage", WebPage::ProductPage);
    link("dxDownloadPage", WebPage::DownloadPage);
    link("dxSupportForum", WebPage::SupportForum);
    link("dxContactUs", WebPage::ContactPage);

    // As a filter this object sees the memo's keys before the memo does, which eventFilter needs
    // to claim F1.
    memo_->installEventFilter(this);
}

// --- templates ---

void MacroServices::LoadTemplateMenu() {
    QAction* openTemplate = commands_.action("dxTemplates");
    const QString path = templateFile ? templateFile() : QString();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // Only the command is disabled; the menu items and bodies_ from an earlier load stay and
        // still match each other.
        openTemplate->setEnabled(false);
        return;
    }
    const EditorTemplates templates = parseEditorTemplates(decodeSignedText(file.readAll()));
    // Everything but the fixed first item goes; the buttons are freed with their items.
    const QList<QAction*> items = templatesMenu_->actions();
    // The loop walks a copy of the action list, so removing actions from the menu does not shift
    // the indexes.
    for (qsizetype i = 1; i < items.size(); ++i) {
        templatesMenu_->removeAction(items[i]);
        // removeAction only detaches an action. Those owned by the menu would otherwise pile up
        // with each reload; an action with another parent is left to that parent.
        if (items[i]->parent() == templatesMenu_)
            delete items[i];
    }
    bodies_ = templates.bodies;
    for (const TemplateButton& button : templates.buttons)
        AddTemplateItem(button);
    openTemplate->setEnabled(!templates.buttons.isEmpty());
}

// The separator goes in front of the button that starts a group. Buttons A, B and C with B
// starting a group give heading, A, separator, B, C, and the next reload removes indexes 1 to 4.
void MacroServices::AddTemplateItem(const TemplateButton& button) {
    if (button.startsGroup)
        templatesMenu_->addSeparator();
    auto* item = new QAction(button.name, templatesMenu_);
    item->setObjectName(button.objectName());
    item->setToolTip(button.hint);
    item->setStatusTip(button.hint);
    item->setWhatsThis(button.hint);
    item->setProperty("keyTip", button.keyTip());
    item->setData(button.tag());
    // The tag is copied into the handler because the button belongs to a list that is gone after
    // loading.
    connect(item, &QAction::triggered, this,
            [this, tag = button.tag()] { ImportTemplateClick(tag); });
    templatesMenu_->addAction(item);
}

void MacroServices::ImportTemplateClick(int tag) {
    // With three bodies the tags 0 to 2 pass, while -1 and 3 do nothing.
    if (tag < 0 || tag >= bodies_.size())
        return;
    int line = 0;
    int index = 0;
    memo_->getCursorPosition(&line, &index);
    // The selection gives way to the template, as one undoable step.
    memo_->beginUndoAction();
    // index was read before the replacement, so the flag tells whether the caret stood at the
    // start of its line: true for column 0, false for column 5. With nothing selected the text
    // goes in at the caret.
    memo_->replaceSelectedText(templateInsertionText(bodies_.at(tag), index == 0));
    memo_->endUndoAction();
    memo_->setFocus();
    document_.UpdateTitle(true);
    if (refresh)
        refresh();
}

void MacroServices::dxTemplatesClick() {
    const QString path = templateFile ? templateFile() : QString();
    if (path.isEmpty())
        return;
    document_.OpenMacroFile(path);
}

// --- completion ---

void MacroServices::loadCompletionList() {
    const QString path = platform::findDataFile(QLatin1String(organizer::kCompletionListFileName));
    // The width is set before the file is looked at, so it takes effect even when the list cannot
    // be read. In that case the popup keeps the items it had.
    if (completionWidth)
        completion_->setListWidth(completionWidth());
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    QList<zymacro::CompletionItem> items;
    for (const CompletionText& entry : parseCompletionText(decodeSignedText(file.readAll())))
        items.append({entry.insertText, entry.shownText});
    completion_->setItems(items);
}

bool MacroServices::LoadKeyFile() {
    // The path is stored even when loading fails, so keyFileLoaded_ has to be checked before the
    // path is reused.
    keyFilePath_ = platform::findDataFile(QLatin1String(zymacro::kKeyFileName));
    keyFileLoaded_ = highlighter_->loadKeyFileFrom(keyFilePath_);
    return keyFileLoaded_;
}

void MacroServices::loadPreviewKeyFile(QsciScintilla* preview, TSynZYMacroSyn* previewHighlighter) {
    // When the editor's own load failed, the preview's highlighter is not even asked. A null lexer
    // leaves the preview as plain text.
    if (!keyFileLoaded_ || !previewHighlighter->loadKeyFileFrom(keyFilePath_))
        preview->setLexer(nullptr);
}

void MacroServices::keyFileWarning() {
    platform::messageBox(window_, QString::fromLatin1(zymacro::kKeyFileWarning),
                         window_->windowTitle(), platform::BoxKind::Warning);
}

// --- help ---

int MacroServices::HelpContextOf(const QString& word) const {
    // Override cursors stack up, so each set needs its restore; an early return between the two
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The word is looked up in lower case, so "Wait" and "WAIT" both ask for "wait".
    const int id = highlighter_->GetKeywordHelpId(word.toLower().toUtf8());
    QApplication::restoreOverrideCursor();
    return id;
}

void MacroServices::dxZentyrHelpClick() {
    const QString help = emulatorHelpFile(interpreterPath ? interpreterPath() : QString());
    if (!help.isEmpty() && QFileInfo(help).isFile()) {
        platform::helpViewer().setHelpFile(help);
        // Topic 0 is the help's table of contents.
        platform::helpViewer().showTopic(helpContext_);
    } else {
        platform::messageBox(window_, emulatorHelpMissingText(), window_->windowTitle(),
                             platform::BoxKind::Error);
    }
    // Cleared even when the help file is missing; otherwise the next plain help command would open
    // the last keyword's topic.
    helpContext_ = 0;
}

QString MacroServices::wordAtCaret() const {
    int line = 0;
    int index = 0;
    memo_->getCursorPosition(&line, &index);
    return memo_->wordAtLineIndex(line, index);
}

void MacroServices::keywordHelp() {
    // The word at the caret goes before the selection, which counts only where the caret touches
    // no word. With neither, no help opens.
    QString word = wordAtCaret();
    if (word.isEmpty())
        word = memo_->selectedText();
    if (word.isEmpty())
        return;
    helpContext_ = HelpContextOf(word);
    dxZentyrHelpClick();
}

bool MacroServices::eventFilter(QObject* watched, QEvent* event) {
    if (watched != memo_ ||
        (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1)
        return false;
    // The keypad flag is dropped because the Shift test below compares the whole set of modifiers.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Alt may come with other modifiers, Shift must be alone: Alt+Shift+F1 gives keyword help,
    // while Ctrl+Shift+F1 passes on to the editor.
    const bool wantsKeywordHelp = mods & Qt::AltModifier;
    const bool contents = mods == Qt::ShiftModifier;
    if (!wantsKeywordHelp && !contents)
        return false;
    // Qt offers a key as ShortcutOverride before it looks for shortcuts. Accepting it makes the
    // key arrive again as KeyPress, and only then is help opened, so one press opens it once.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the editor's F1, not a command's
        return true;
    }
    if (wantsKeywordHelp)
        keywordHelp();
    else
        dxZentyrHelpClick();
    return true;
}

void MacroServices::openLink(const QUrl& page) {
    // A page that cannot be opened fails silently.
    if (openPage)
        openPage(page);
}

} // namespace zysedit
