/*
 * Builds the window's table of actions and decides when each may run. The constructor creates the
 * actions under fixed names, units then attach work through setHandler(), and apply() brings the
 * computed states in on each refresh. A triggered action looks its handler up by object name, so
 * the name ties together the action, its handler and its state. Names fall into two sorts: those
 * in ruledByRefresh() follow apply(), while the rest are enabled by setHandler() and then left
 * alone.
 */
#include "editor/commands/editor_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

namespace zysedit {

namespace {

QKeySequence keys(QKeyCombination combination) {
    return QKeySequence(combination);
}

// Commands whose state the refresh does not compute: enabled exactly when they have a
// handler.
bool ruledByRefresh(const QString& name) {
    // These must be the same names that apply() passes to setEnabled(). A name missing here would
    // be enabled by setHandler() before its state is known; a plain action listed here but absent
    // there would stay disabled even with a handler.
    static const QStringList ruled = {
        "dxNewMacro", "dxSaveMacro", "dxPaste",        "dxUndo",       "dxRedo",           "dxCopy",
        "dxCut",      "dxExec",      "dxExecSel",      "dxQuickPrint", "dxPrintPreview",   "dxFind",
        "dxReplace",  "dxFindNext",  "dxFindPrevious", "dxSelectAll",  "dxPrintWithDialog"};
    return ruled.contains(name);
}

} // namespace

// The order of these calls is the order in which actions() and names() return the commands.
EditorCommands::EditorCommands(QWidget* window) : QObject(window), window_(window) {
    add("dxNewMacro", "&New", keys(Qt::CTRL | Qt::Key_N), "Create a new macro file");
    add("dxOpenMacro", "&Open", keys(Qt::CTRL | Qt::Key_O), "Open a macro file");
    add("dxSaveMacro", "&Save", keys(Qt::CTRL | Qt::Key_S), "Save the macro file");
    add("dxSaveAsMacro", "Save As...", {}, "Save the macro under another name");
    add("dxTemplates", "Open Template", {}, "Open the template file");
    add("dxPrintPreview", "Print Preview", {}, "Preview the printed macro");
    // This hint stands only until the first apply(), which replaces it with quickPrintHint.
    add("dxQuickPrint", "Quick Print", keys(Qt::CTRL | Qt::Key_P), "No default printer");
    add("dxPrintWithDialog", "Print Setup", {}, "Choose the printer and print");
    add("dxSettings", "Sett&ings...", keys(Qt::ALT | Qt::Key_I), "Editor settings");
    add("dxExit", "E&xit ZYSEditor", keys(Qt::ALT | Qt::Key_X), "Close the editor");
    add("dxUndo", "Undo", keys(Qt::CTRL | Qt::Key_Z), "Undo the last change");
    add("dxRedo", "Redo", keys(Qt::CTRL | Qt::ALT | Qt::Key_Z), "Redo the last undone change");
    add("dxCut", "Cut", keys(Qt::CTRL | Qt::Key_X), "Cut the selection");
    add("dxCopy", "&Copy", keys(Qt::CTRL | Qt::Key_C), "Copy the selection");
    add("dxPaste", "Paste", keys(Qt::CTRL | Qt::Key_V), "Paste the clipboard's text");
    add("dxSelectAll", "Select &All", keys(Qt::CTRL | Qt::Key_A), "Select the whole text");
    add("dxFind", "Find", keys(Qt::CTRL | Qt::Key_F), "Find text");
    add("dxFindNext", "Find Next", keys(Qt::Key_F3), "Find the next match");
    add("dxFindPrevious", "Find Previous", keys(Qt::CTRL | Qt::Key_F3), "Find the previous match");
    add("dxReplace", "&Replace", keys(Qt::CTRL | Qt::Key_R), "Replace text");
    add("dxExecSel", "Run to Cursor", keys(Qt::Key_F8), "Run the macro up to the caret's line");
    add("dxExec", "Run", keys(Qt::Key_F9), "Run the macro");
    add("dxClearParams", "Clear All", {}, "Clear all parameters");
    add("dxLoadParamsFromZYS", "Load from Macro");
    add("dxSaveParamsInZYS", "Save in Macro");
    addCheck("dxShowSpecialChars", "Special Characters");
    addCheck("dxWordWrap", "Word Wrap");
    // An action group is exclusive by default, so checking one colour scheme unchecks the others;
    // the styles below get a group of their own and are chosen independently.
    auto* schemes = new QActionGroup(this);
    addCheck("dxBlueColorScheme", "Blue", schemes);
    addCheck("dxBlackColorScheme", "Black", schemes);
    addCheck("dxSilverColorScheme", "Silver", schemes);
    auto* styles = new QActionGroup(this);
    addCheck("dx2007Scheme", "Office 2007 Style", styles);
    addCheck("dx2010Scheme", "Office 2010 Style", styles);
    addCheck("dxScenicScheme", "Scenic Style", styles);
    addCheck("dxRibbonForm", "Ribbon Form");
    addCheck("dxApplicationButton", "Application Button");
    addCheck("dxQuickAccessVisible", "Visible");
    addCheck("dxQATAboveRibbon", "Above the Ribbon");
    addCheck("dxQATBelowRibbon", "Below the Ribbon");
    add("dxAbout", "About ZYSEditor", {}, "About the editor");
    add("dxZentyrHelp", "Zentyr Help", {}, "Zentyr's help");
    add("dxHomePage", "Home Page");
    add("dxDownloadPage", "Download Page");
    add("dxSupportForum", "Support Forum");
    add("dxContactUs", "Contact Us");
    // Print preview tab.
    add("dxZoom100", "100%");
    add("dxZoomPageWidth", "Page Width");
    add("dxZoomWholePage", "Whole Page");
    add("dxFirstPage", "First Page");
    add("dxPreviousPage", "Previous Page");
    add("dxNextPage", "Next Page");
    add("dxLastPage", "Last Page");
    add("dxClosePreview", "Close Print Preview");
    // Encoding conversions of the status bar and of the context menu.
    add("dxEncANSI", "Convert to ANSI");
    add("dxEncUTF7", "Convert to UTF-7");
    add("dxEncUTF8", "Convert to UTF-8");
    add("dxEncBigEndian", "Convert to UCS-2 Big Endian");
    add("dxEncUnicode", "Convert to UCS-2 Little Endian");
    add("dxToANSI", "ANSI");
    add("dxToUTF7", "UTF-7");
    add("dxToUTF8", "UTF-8");
    add("dxToUCS2BE", "UCS-2 Big Endian");
    add("dxToUCS2LE", "UCS-2 Little Endian");
    // No handler can be set yet, so plain actions start disabled. Checkable ones stay enabled and
    // can be toggled without a handler; apply() changes only hints for them, not their enabled
    // state.
    for (QAction* each : ordered_) {
        if (!each->isCheckable())
            each->setEnabled(false);
    }
}

// The window owns the action, and the object name becomes the key for later lookups. Names must be
// unique: a second action of the same name would replace the first in byName_ while both stayed in
// ordered_.
QAction* EditorCommands::add(const char* name, const char* caption, const QKeySequence& key,
                             const char* hint) {
    auto* action = new QAction(QString::fromUtf8(caption), window_);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (hint)
        action->setToolTip(QString::fromUtf8(hint));
    // A shortcut works only through a widget that holds its action. Adding it to the window makes
    // the key work even when no menu or toolbar shows the command.
    window_->addAction(action);
    byName_.insert(action->objectName(), action);
    ordered_.append(action);
    connect(action, &QAction::triggered, this, [this, action] {
        // Looked up at the moment of triggering, so a handler set or replaced later takes effect
        // without reconnecting. The copy also keeps the running function alive if it replaces its
        // own handler; with none set, the lookup gives an empty function and nothing happens.
        const auto handler = handlers_.value(action->objectName());
        if (handler)
            handler();
    });
    return action;
}

QAction* EditorCommands::addCheck(const char* name, const char* caption, QActionGroup* group) {
    QAction* action = add(name, caption);
    // Has to happen before the constructor's closing loop, which disables the actions that are not
    // checkable.
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    return action;
}

// Gives null for an unknown name. setHandler() allows for that, but setEnabled() and setHint() use
// the result directly, so their names must have been added by the constructor.
QAction* EditorCommands::action(const QString& name) const {
    return byName_.value(name);
}

QStringList EditorCommands::names() const {
    QStringList list;
    for (QAction* each : ordered_)
        list << each->objectName();
    return list;
}

// A second call for the same name replaces the first handler. A command ruled by the refresh stays
// as it is here and waits for the next apply(): having a handler for undo does not mean there is
// anything to undo.
void EditorCommands::setHandler(const QString& name, const std::function<void()>& handler) {
    handlers_.insert(name, handler);
    if (QAction* each = action(name); each && !ruledByRefresh(name))
        each->setEnabled(true);
}

void EditorCommands::setEnabled(const char* name, bool enabled) {
    QAction* each = action(QString::fromLatin1(name));
    // The computed state can only be narrowed: if apply() passes true for dxUndo before its
    // handler is set, the result is false and the action stays disabled.
    enabled = enabled && hasHandler(each->objectName());
    if (each->isEnabled() != enabled)
        each->setEnabled(enabled);
}

void EditorCommands::setHint(const char* name, const QString& hint) {
    QAction* each = action(QString::fromLatin1(name));
    if (each->toolTip() != hint)
        each->setToolTip(hint);
}

// The names are literals that must match the constructor's. The two display toggles receive only a
// hint, as they remain available whatever the state.
void EditorCommands::apply(const CommandStates& c) {
    setEnabled("dxNewMacro", c.newDocument);
    setEnabled("dxSaveMacro", c.save);
    setEnabled("dxPaste", c.paste);
    setEnabled("dxUndo", c.undo);
    setEnabled("dxRedo", c.redo);
    setEnabled("dxCopy", c.copy);
    setEnabled("dxCut", c.cut);
    setHint("dxShowSpecialChars", c.showSpecialHint);
    setHint("dxWordWrap", c.wordWrapHint);
    setEnabled("dxExec", c.run);
    setEnabled("dxExecSel", c.runToCursor);
    setEnabled("dxQuickPrint", c.quickPrint);
    setEnabled("dxPrintPreview", c.printPreview);
    setHint("dxQuickPrint", c.quickPrintHint);
    setEnabled("dxFind", c.find);
    setEnabled("dxReplace", c.replace);
    setEnabled("dxFindNext", c.findNext);
    setEnabled("dxFindPrevious", c.findPrevious);
    setEnabled("dxSelectAll", c.selectAll);
    setEnabled("dxPrintWithDialog", c.printSetup);
}

} // namespace zysedit
