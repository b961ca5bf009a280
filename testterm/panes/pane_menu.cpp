/*
 * Builds a terminal pane's pop-up menu and turns clicks and Ctrl keys into changes of the pane's
 * options. A toggle's handler changes the option in the TTerminal, lets the pane apply it where
 * that is needed, and sets the check mark again from the pane, so the pane holds the state and the
 * menu mirrors it. Right clicks reach popupMenuPopup() and keys reach eventFilter(), and both
 * refresh the items before they are used. build() has to run first, because the other methods use
 * the items it makes. The pane must outlive the menu, whose destructor still writes to it.
 */
#include "testterm/panes/pane_menu.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/byte_text.h"
#include "testterm/panes/pane_options.h"
#include "testterm/panes/qt_terminal_view.h"

#include "platform/widgets/message_box.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include <utility>

namespace kestrum {

namespace {

// Counts only the characters kept from the path; the leading "... " comes on top of them.
constexpr int kLogPathShown = 30;

// Background of a received window whose data is hidden: the desktop's active window
// border colour.
const QColor kHiddenBackground(180, 180, 180);

// QAction flips the mark of a checkable item before it emits triggered. A handler that refuses or
// fails must therefore set the mark back from the pane, which the toggles' handlers do through
// refresh() or setChecked().
QAction* addToggle(QMenu* menu, const QString& caption, QObject* receiver,
                   std::function<void()> handler, const QKeySequence& key = {}) {
    // The receiver owns its items, so that they are found below it by name.
    auto* item = new QAction(caption, receiver);
    menu->addAction(item);
    item->setCheckable(true);
    // An item without a key gets no shortcut, and itemForKey() passes over it.
    if (!key.isEmpty()) {
        item->setShortcut(key);
        item->setShortcutContext(Qt::WidgetShortcut); // the pane's key filter runs it
    }
    QObject::connect(item, &QAction::triggered, receiver,
                     [handler = std::move(handler)] { handler(); });
    return item;
}

// Takes parent, key and connection from addToggle(), then drops the check mark, since a command
// has no state to show.
QAction* addCommand(QMenu* menu, const QString& caption, QObject* receiver,
                    std::function<void()> handler, const QKeySequence& key = {}) {
    QAction* item = addToggle(menu, caption, receiver, std::move(handler), key);
    item->setCheckable(false);
    return item;
}

// Works on a copy of the window's own palette, so the text and selection colours stay as they
// were.
void setBase(QPlainTextEdit* edit, const QColor& color) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}

} // namespace

// A path of 30 characters comes back whole. One of 31 loses its first character and gains four, so
// the result is at most 34 characters long.
QString shortLogPath(const QString& path) {
    if (path.size() <= kLogPathShown)
        return path;
    return QStringLiteral("... ") + path.right(kLogPathShown);
}

// Without a sent window both pointers name the received one, so later code compares against m_sent
// with no special case for one-window panes. The items are built before the windows are hooked up,
// because the event filter and the menu request both use them.
PaneMenu::PaneMenu(TTerminal& pane, QPlainTextEdit* received, QPlainTextEdit* sent)
    : m_pane(pane), m_received(received), m_sent(sent ? sent : received) {
    chooseLogFile = [this] {
        QFileDialog dialog(m_received ? m_received->window() : nullptr);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("log"));
        dialog.setNameFilters(
            {QStringLiteral("Log files (*.log)"), QStringLiteral("All files (*.*)")});
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    build();
    for (QPlainTextEdit* window : {m_received.data(), m_sent.data()}) {
        if (!window)
            continue;
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(window, &QWidget::customContextMenuRequested, this, [this, window](QPoint pos) {
            // Runs before popup() so that the focus is noted before the menu opens and can take
            // it.
            popupMenuPopup(window);
            PopupMenu->popup(window->viewport()->mapToGlobal(pos));
        });
        // Installed after the pane's own key filter, so it sees the keys first.
        window->installEventFilter(this);
        // With one window the second pass would connect the same signal again, and a right click
        // would open the menu twice.
        if (m_sent == m_received)
            break;
    }
    // A log that failed to take more data has stopped logging and shown data again.
    m_pane.onLogStopped = [this] { updateHideReceivedColor(); };
    // Puts the name of the file being sent into the caption. The item is null on a pane without
    // the send menu, hence the test.
    m_pane.onSendFileStarted = [this] {
        if (sendFileItem)
            sendFileItem->setText(QStringLiteral("Send File... ") + m_pane.SendFileName);
    };
    // Goes before refresh(), which copies HexEnable into the check mark only while the hex item is
    // enabled.
    enableModeItems();
    refresh();
}

// The pane's callbacks capture this object, so they are emptied before it goes; a later call would
// use a dead menu. The windows are held by QPointer and read as null if they were destroyed first.
PaneMenu::~PaneMenu() {
    m_pane.onLogStopped = {};
    m_pane.onSendFileStarted = {};
    for (QPlainTextEdit* window : {m_received.data(), m_sent.data()}) {
        if (window)
            window->removeEventFilter(this);
    }
}

// Creates the menu tree from the pane's configuration. m_menu owns the top menu and through it the
// submenus and action groups, while the items made by addToggle() belong to this object, where
// itemForKey() looks for them.
void PaneMenu::build() {
    const TTerminalConfig& config = m_pane.config();
    m_menu = std::make_unique<QMenu>();
    PopupMenu = m_menu.get();
    PopupMenu->setObjectName(m_pane.Prefix + QStringLiteral("PopupMenu"));
    QMenu* menu = PopupMenu;

    hexEnableItem =
        addToggle(menu, QStringLiteral("HEX Enable"), this, [this] { hexEnableClick(); });
    crlfEnableItem =
        addToggle(menu, QStringLiteral("CR/LF Enable"), this, [this] { crlfEnableClick(); });
    // This item and "NVT Enable" depend on the configuration, so other methods test them for null.
    // paneHas() reads the same two flags to decide whether the matching values are stored.
    if (config.localEchoItem)
        localEchoItem =
            addToggle(menu, QStringLiteral("Local Echo"), this, [this] { localEchoClick(); });
    deleteEolItem =
        addToggle(menu, QStringLiteral("Delete EOL"), this, [this] { deleteEolClick(); });
    if (config.nvtEnableItem)
        nvtEnableItem =
            addToggle(menu, QStringLiteral("NVT Enable"), this, [this] { nvtEnableClick(); });
    menu->addSeparator();

    specialCharsMenu = menu->addMenu(QStringLiteral("Special Chars"));
    // The group is exclusive by default, so checking one mode clears the mark of the one before.
    m_modeGroup = new QActionGroup(specialCharsMenu);
    static const char* const modes[] = {"ASCII Names", "Dots", "Hexadecimal", "Decimal",
                                        "Text Mode"};
    // The position in the list is the value stored in Mode: "Hexadecimal" is entry 2, so its
    // handler sets Mode to 2. Reordering the captions would change what stored settings mean.
    for (int mode = 0; mode < 5; ++mode) {
        if (mode == TTerminal::kTextMode)
            specialCharsMenu->addSeparator();
        QAction* item = addToggle(specialCharsMenu, QString::fromLatin1(modes[mode]), this,
                                  [this, mode] { specialCharsClick(mode); });
        item->setData(mode);
        m_modeGroup->addAction(item);
        specialCharsItems[mode] = item;
    }
    transmitEolMenu = menu->addMenu(QStringLiteral("Transmit EOL"));
    m_eolGroup = new QActionGroup(transmitEolMenu);
    static const char* const eols[] = {"CRLF (DOS/Windows)", "LF (Unix)", "CR (Mac)"};
    // The same scheme as for the modes: the position is the value of EOLMode, so "LF (Unix)"
    // stores 1.
    for (int eol = 0; eol < 3; ++eol) {
        QAction* item = addToggle(transmitEolMenu, QString::fromLatin1(eols[eol]), this,
                                  [this, eol] { transmitEolClick(eol); });
        item->setData(eol);
        m_eolGroup->addAction(item);
        transmitEolItems[eol] = item;
    }
    wordWrapItem =
        addToggle(menu, QStringLiteral("Word-Wrap Enable"), this, [this] { wordWrapClick(); });
    menu->addSeparator();

    logMenu = menu->addMenu(QStringLiteral("Log to File"));
    logEnableItem = addToggle(
        logMenu, QStringLiteral("Log Enable"), this, [this] { logEnableClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_L));
    overwriteLogItem = addToggle(logMenu, QStringLiteral("Overwrite LOG File"), this,
                                 [this] { overwriteLogClick(); });
    logFileItem =
        addCommand(logMenu, QStringLiteral("Log File..."), this, [this] { logFileClick(); });

    // The test makes sure that onSendFile and onAbort are both set. Their items call them
    // directly, and calling an empty std::function throws.
    if (hasSendFileMenu(m_pane)) {
        sendFileMenu = menu->addMenu(QStringLiteral("Send File"));
        sendFileItem = addCommand(sendFileMenu, QStringLiteral("Send File..."), this,
                                  config.onSendFile, QKeySequence(Qt::CTRL | Qt::Key_O));
        // onSendFileAgain is not part of the test above, so it is checked at each click and looked
        // up in the configuration then, not copied now.
        sendFileAgainItem = addCommand(
            sendFileMenu, QStringLiteral("Send File Again"), this,
            [this] {
                if (m_pane.config().onSendFileAgain)
                    m_pane.config().onSendFileAgain();
            },
            QKeySequence(Qt::CTRL | Qt::Key_S));
        abortItem = addCommand(sendFileMenu, QStringLiteral("Abort"), this, config.onAbort,
                               QKeySequence(Qt::CTRL | Qt::Key_Q));
        doubleFfItem = addToggle(sendFileMenu, QStringLiteral("Double \"FF\" Enable"), this,
                                 [this] { doubleFfClick(); });
        // The item calls its handler without a check of its own, so it exists only when there is
        // one.
        if (config.onTestFileGenerator) {
            sendFileMenu->addSeparator();
            testFileGeneratorItem =
                addCommand(sendFileMenu, QStringLiteral("Test File Generator..."), this,
                           config.onTestFileGenerator);
        }
    }
    hideReceivedItem = addToggle(
        menu, QStringLiteral("Hide Recieved Data"), this, [this] { hideReceivedClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_H));
    menu->addSeparator();
    copyItem = addCommand(
        menu, QStringLiteral("Copy to Clipboard"), this, [this] { copyToClipboardClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    sendClipboardItem = addCommand(
        menu, QStringLiteral("Send Clipboard As Text (max. 1024 Bytes)"), this,
        [this] { sendClipboardClick(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    menu->addSeparator();
    clearWindowItem =
        addCommand(menu, QStringLiteral("Clear Window"), this, [this] { clearWindowClick(); });

    // Each item is found by its name, as the menu's own are.
    const std::pair<QObject*, const char*> named[] = {
        {hexEnableItem, "HexEnableItem"},
        {crlfEnableItem, "CRLFEnableItem"},
        {localEchoItem, "LocalEchoItem"},
        {deleteEolItem, "DeleteEOLItem"},
        {nvtEnableItem, "NVTEnableItem"},
        {specialCharsMenu, "SpecialCharsMenu"},
        {transmitEolMenu, "TransmitEOLMenu"},
        {wordWrapItem, "WordWrapItem"},
        {logMenu, "LogMenu"},
        {logEnableItem, "LogEnableItem"},
        {overwriteLogItem, "OverwriteLogItem"},
        {logFileItem, "LogFileItem"},
        {sendFileMenu, "SendFileMenu"},
        {sendFileItem, "SendFileItem"},
        {sendFileAgainItem, "SendFileAgainItem"},
        {abortItem, "AbortItem"},
        {doubleFfItem, "DoubleFFItem"},
        {testFileGeneratorItem, "TestFileGeneratorItem"},
        {hideReceivedItem, "HideReceivedItem"},
        {copyItem, "CopyItem"},
        {sendClipboardItem, "SendClipboardItem"},
        {clearWindowItem, "ClearWindowItem"},
    };
    // Items this pane does not offer are null and get no name.
    for (const auto& [item, name] : named)
        if (item)
            item->setObjectName(QString::fromLatin1(name));
    for (int mode = 0; mode < 5; ++mode)
        specialCharsItems[mode]->setObjectName(QStringLiteral("SpecialCharsItem%1").arg(mode));
    for (int eol = 0; eol < 3; ++eol)
        transmitEolItems[eol]->setObjectName(QStringLiteral("TransmitEOLItem%1").arg(eol));
}

// The window is kept for clearWindowClick(), and the focus for the clipboard commands, which fall
// back on it when no pane window has the focus at the time of the click.
void PaneMenu::popupMenuPopup(QPlainTextEdit* openedOn) {
    m_openedOn = openedOn;
    m_focusAtPopup = focusedWindow();
    refresh();
}

// Only copies from the pane to the items and changes no option. setChecked() does not emit
// triggered, so no handler runs from here.
void PaneMenu::refresh() {
    const TTerminal& p = m_pane;
    deleteEolItem->setChecked(p.DeleteEOLEnable);
    // In Text Mode the hex item is disabled and its mark is left alone. It then remembers the hex
    // choice, which specialCharsClick() hands to applyMode() when another mode is picked.
    if (hexEnableItem->isEnabled())
        hexEnableItem->setChecked(p.HexEnable);
    if (nvtEnableItem)
        nvtEnableItem->setChecked(p.NVTEnable);
    crlfEnableItem->setChecked(p.CRLFEnable);
    if (localEchoItem)
        localEchoItem->setChecked(p.LocalEchoEnable);
    for (QAction* item : specialCharsItems)
        item->setChecked(item->data().toInt() == p.Mode);
    for (QAction* item : transmitEolItems)
        item->setChecked(item->data().toInt() == p.EOLMode);
    overwriteLogItem->setChecked(p.OverwriteLog);
    logEnableItem->setChecked(p.LogEnable);
    hideReceivedItem->setChecked(p.HideReceived);
    if (doubleFfItem)
        doubleFfItem->setChecked(p.DoubleEnable);
    wordWrapItem->setChecked(p.WordWrapEnable);

    // From here on one option decides whether another can be changed. "Delete EOL" needs local
    // echo, and the log items need a file name, no running log, or both.
    deleteEolItem->setEnabled(p.LocalEchoEnable);
    hexEnableItem->setEnabled(p.Mode != TTerminal::kTextMode);
    logEnableItem->setEnabled(!p.LogFileName.isEmpty());
    // Whether to overwrite is read when the log is opened, so it can't be changed while logging
    // runs.
    overwriteLogItem->setEnabled(!p.LogFileName.isEmpty() && !p.LogEnable);
    logFileItem->setEnabled(!p.LogEnable);
    if (sendFileAgainItem)
        sendFileAgainItem->setEnabled(!p.SendFileName.isEmpty());
}

// Needed after LoadSettings(), which changes the pane but knows nothing of the menu. The mode
// items are enabled first, so that the hex mark is set according to the Mode just read.
void PaneMenu::settingsLoaded() {
    if (sendFileItem)
        sendFileItem->setText(QStringLiteral("Send File... ") + m_pane.SendFileName);
    logFileItem->setText(QStringLiteral("Log to File... ") + m_pane.LogFileName);
    enableModeItems();
    if (m_pane.Mode != TTerminal::kTextMode)
        hexEnableItem->setChecked(m_pane.HexEnable);
    refresh();
}

// Text Mode has no hex display but knows which of CR and LF ends a line; the other
// modes show both as special characters.
void PaneMenu::enableModeItems() {
    // refresh() sets the enabled state of the hex item too, but not that of "CR/LF Enable", so a
    // change of Mode has to come through here.
    const bool textMode = m_pane.Mode == TTerminal::kTextMode;
    hexEnableItem->setEnabled(!textMode);
    crlfEnableItem->setEnabled(textMode);
}

void PaneMenu::hexEnableClick() {
    m_pane.HexEnable = !m_pane.HexEnable;
    hexEnableItem->setChecked(m_pane.HexEnable);
}

void PaneMenu::crlfEnableClick() {
    m_pane.CRLFEnable = !m_pane.CRLFEnable;
    m_pane.applyCrlfEnable();
    crlfEnableItem->setChecked(m_pane.CRLFEnable);
}

// A full refresh() is needed here, not just the own mark, because "Delete EOL" is enabled by this
// option.
void PaneMenu::localEchoClick() {
    m_pane.LocalEchoEnable = !m_pane.LocalEchoEnable;
    refresh();
}

void PaneMenu::deleteEolClick() {
    m_pane.DeleteEOLEnable = !m_pane.DeleteEOLEnable;
    deleteEolItem->setChecked(m_pane.DeleteEOLEnable);
}

// The pane is told after the flag has changed, so that it works with the new value; the CR/LF and
// word-wrap handlers keep the same order.
void PaneMenu::nvtEnableClick() {
    m_pane.NVTEnable = !m_pane.NVTEnable;
    m_pane.applyNvtEnable();
    if (nvtEnableItem)
        nvtEnableItem->setChecked(m_pane.NVTEnable);
}

// The hex state comes from the check mark, not from HexEnable, since the mark keeps the choice
// through Text Mode. Hex on, then Text Mode, then "Dots" passes true to applyMode(). The new Mode
// must be stored before the two calls that follow.
void PaneMenu::specialCharsClick(int mode) {
    m_pane.Mode = static_cast<std::uint8_t>(mode);
    enableModeItems();
    m_pane.applyMode(hexEnableItem->isChecked());
    refresh();
}

void PaneMenu::transmitEolClick(int eolMode) {
    m_pane.EOLMode = static_cast<std::uint8_t>(eolMode);
    refresh();
}

void PaneMenu::wordWrapClick() {
    m_pane.WordWrapEnable = !m_pane.WordWrapEnable;
    m_pane.applyWordWrap();
    wordWrapItem->setChecked(m_pane.WordWrapEnable);
}

// Starts or stops logging and ties the hiding of received data to it: a started log hides the
// data, a stopped one shows it again. The user can still change that with "Hide Recieved Data" in
// between.
void PaneMenu::logEnableClick() {
    TTerminal& p = m_pane;
    LogIndicator* log = p.config().logIndicator;
    if (p.LogEnable) {
        // A failed close has told its reason in the pane already, as a failed write does.
        (void)stopLog(p);
        if (log)
            log->showLogging(false);
        p.HideReceived = false;
    } else {
        // On failure HideReceived stays as it was, and refresh() takes back the mark that the
        // click has already set on "Log Enable".
        if (!startLog(p).ok()) {
            platform::messageBox(m_received ? m_received->window() : nullptr,
                                 QStringLiteral("Log file can not open"), QStringLiteral("Kestrum"),
                                 platform::BoxKind::Error);
            refresh();
            return;
        }
        // The counter starts at the size of the existing file when appending, and at 0 when
        // overwriting.
        if (log) {
            log->showLogging(true);
            log->showBytes(p.LogBytes);
        }
        p.HideReceived = true;
    }
    updateHideReceivedColor();
    refresh();
}

// While logging runs the option stays as it is, and refresh() undoes the mark that the click
// flipped.
void PaneMenu::overwriteLogClick() {
    if (!m_pane.LogEnable)
        m_pane.OverwriteLog = !m_pane.OverwriteLog;
    refresh();
}

// The name can't change under a running log. An empty answer keeps the present name, and a new
// name enables "Log Enable" through refresh().
void PaneMenu::logFileClick() {
    if (m_pane.LogEnable || !chooseLogFile)
        return;
    const QString path = chooseLogFile();
    if (path.isEmpty())
        return;
    m_pane.LogFileName = path;
    logFileItem->setText(QStringLiteral("Log to File... ") + shortLogPath(path));
    refresh();
}

void PaneMenu::doubleFfClick() {
    m_pane.DoubleEnable = !m_pane.DoubleEnable;
    refresh();
}

void PaneMenu::hideReceivedClick() {
    m_pane.HideReceived = !m_pane.HideReceived;
    updateHideReceivedColor();
    refresh();
}

// The normal colour comes from the application's palette, not from the window's, which may hold
// the grey set by an earlier call.
void PaneMenu::updateHideReceivedColor() {
    if (!m_received)
        return;
    const QColor normal = QApplication::palette(m_received).color(QPalette::Base);
    setBase(m_received, m_pane.HideReceived ? kHiddenBackground : normal);
}

// Gives null when the focus is elsewhere, for example in a dialog. On a one-window pane the first
// test already matches.
QPlainTextEdit* PaneMenu::focusedWindow() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus == m_received)
        return m_received;
    if (focus && focus == m_sent)
        return m_sent;
    return nullptr;
}

// The present focus counts first, as for Ctrl+C, then the focus noted when the menu opened.
void PaneMenu::copyToClipboardClick() {
    QPlainTextEdit* focused = focusedWindow();
    if (!focused)
        focused = m_focusAtPopup;
    // A focus other than the received window, or none, selects the sent window.
    QPlainTextEdit* source = focused == m_received ? m_received : m_sent;
    if (!source)
        return;
    // copy() takes the selected text; with no selection the clipboard keeps what it had.
    flushTerminalWindow(source);
    source->copy();
}

// Sends only from the sent window, which on a one-window pane is also the received one. Elsewhere
// it beeps and sends nothing.
void PaneMenu::sendClipboardClick() {
    QPlainTextEdit* focused = focusedWindow();
    if (!focused)
        focused = m_focusAtPopup;
    if (!m_sent || focused != m_sent) {
        QApplication::beep();
        return;
    }
    // The limit counts UTF-16 units, before the text is converted to bytes.
    const QString text = QApplication::clipboard()->text().left(kClipboardSendMax);
    QByteArray bytes;
    bytes.reserve(text.size());
    // toUcs4() joins a surrogate pair into one code point, so 1024 units made up of such pairs
    // give 512 calls of byteFromChar().
    for (const char32_t c : text.toUcs4())
        bytes.append(byteFromChar(c));
    if (bytes.isEmpty())
        return;
    // The bytes go out first and are echoed after that, and the echo does not depend on OnSend
    // being set.
    if (m_pane.config().OnSend)
        m_pane.config().OnSend(bytes);
    if (m_pane.LocalEchoEnable)
        m_pane.appendPlainSent(bytes);
}

// Clears the window the menu was last opened on, whatever has the focus. If that is not the sent
// window, the received one is cleared.
void PaneMenu::clearWindowClick() {
    QPlainTextEdit* window = m_openedOn == m_sent ? m_sent : m_received;
    if (window)
        window->clear();
}

// Takes modifiers and key in one number, as QKeySequence does: Ctrl+H comes as Qt::ControlModifier
// | Qt::Key_H and finds hideReceivedItem. Null means that no item has the key.
QAction* PaneMenu::itemForKey(int keyWithModifiers) {
    const QKeySequence key(keyWithModifiers);
    for (QAction* item : findChildren<QAction*>()) {
        if (!item->shortcut().isEmpty() && item->shortcut() == key)
            return item;
    }
    return nullptr;
}

// The menu's keys: an enabled item takes its key while a pane window has the focus; the
// key of a disabled item goes on to the pane.
bool PaneMenu::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride ahead of the key press, so one stroke can pass here twice. Only
    // the key press triggers the item.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        (watched == m_received || watched == m_sent)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that it does not spoil the comparison. Ctrl must be the
        // only other modifier, so Ctrl+Shift+C goes on to the pane.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
            // The menu may not have been opened since the pane last changed, so the enabled states
            // are brought up to date before one is tested.
            refresh();
            QAction* item = itemForKey(int(mods) | key->key());
            if (item && item->isEnabled()) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept(); // the key comes to this window as a key press
                    return true;
                }
                item->trigger();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrum
