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

constexpr int kLogPathShown = 30;

// Background of a received window whose data is hidden: the desktop's active window
// border colour.
const QColor kHiddenBackground(180, 180, 180);

QAction* addToggle(QMenu* menu, const QString& caption, QObject* receiver,
                   std::function<void()> handler, const QKeySequence& key = {}) {
    // The receiver owns its items, so that they are found below it by name.
    auto* item = new QAction(caption, receiver);
    menu->addAction(item);
    item->setCheckable(true);
    if (!key.isEmpty()) {
        item->setShortcut(key);
        item->setShortcutContext(Qt::WidgetShortcut); // the pane's key filter runs it
    }
    QObject::connect(item, &QAction::triggered, receiver,
                     [handler = std::move(handler)] { handler(); });
    return item;
}

QAction* addCommand(QMenu* menu, const QString& caption, QObject* receiver,
                    std::function<void()> handler, const QKeySequence& key = {}) {
    QAction* item = addToggle(menu, caption, receiver, std::move(handler), key);
    item->setCheckable(false);
    return item;
}

void setBase(QPlainTextEdit* edit, const QColor& color) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}

} // namespace

QString shortLogPath(const QString& path) {
    if (path.size() <= kLogPathShown)
        return path;
    return QStringLiteral("... ") + path.right(kLogPathShown);
}

PaneMenu::PaneMenu(TTerminal& pane, QPlainTextEdit* received, QPlainTextEdit* sent)
    : m_pane(pane), m_received(received), m_sent(sent ? sent : received) {
    ChooseLogFile = [this] {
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
            PopupMenuPopup(window);
            PopupMenu->popup(window->viewport()->mapToGlobal(pos));
        });
        // Installed after the pane's own key filter, so it sees the keys first.
        window->installEventFilter(this);
        if (m_sent == m_received)
            break;
    }
    // A log that failed to take more data has stopped logging and shown data again.
    m_pane.OnLogStopped = [this] { UpdateHideReceivedColor(); };
    m_pane.OnSendFileStarted = [this] {
        if (SendFileItem)
            SendFileItem->setText(QStringLiteral("Send File... ") + m_pane.SendFileName);
    };
    enableModeItems();
    refresh();
}

PaneMenu::~PaneMenu() {
    m_pane.OnLogStopped = {};
    m_pane.OnSendFileStarted = {};
    for (QPlainTextEdit* window : {m_received.data(), m_sent.data()}) {
        if (window)
            window->removeEventFilter(this);
    }
}

void PaneMenu::build() {
    const TTerminalConfig& config = m_pane.Config();
    m_menu = std::make_unique<QMenu>();
    PopupMenu = m_menu.get();
    PopupMenu->setObjectName(m_pane.Prefix + QStringLiteral("PopupMenu"));
    QMenu* menu = PopupMenu;

    HexEnableItem =
        addToggle(menu, QStringLiteral("HEX Enable"), this, [this] { HexEnableClick(); });
    CRLFEnableItem =
        addToggle(menu, QStringLiteral("CR/LF Enable"), this, [this] { CRLFEnableClick(); });
    if (config.LocalEchoItem)
        LocalEchoItem =
            addToggle(menu, QStringLiteral("Local Echo"), this, [this] { LocalEchoClick(); });
    DeleteEOLItem =
        addToggle(menu, QStringLiteral("Delete EOL"), this, [this] { DeleteEOLClick(); });
    if (config.NVTEnableItem)
        NVTEnableItem =
            addToggle(menu, QStringLiteral("NVT Enable"), this, [this] { NVTEnableClick(); });
    menu->addSeparator();

    SpecialCharsMenu = menu->addMenu(QStringLiteral("Special Chars"));
    m_modeGroup = new QActionGroup(SpecialCharsMenu);
    static const char* const modes[] = {"ASCII Names", "Dots", "Hexadecimal", "Decimal",
                                        "Text Mode"};
    for (int mode = 0; mode < 5; ++mode) {
        if (mode == TTerminal::kTextMode)
            SpecialCharsMenu->addSeparator();
        QAction* item = addToggle(SpecialCharsMenu, QString::fromLatin1(modes[mode]), this,
                                  [this, mode] { SpecialCharsClick(mode); });
        item->setData(mode);
        m_modeGroup->addAction(item);
        SpecialCharsItems[mode] = item;
    }
    TransmitEOLMenu = menu->addMenu(QStringLiteral("Transmit EOL"));
    m_eolGroup = new QActionGroup(TransmitEOLMenu);
    static const char* const eols[] = {"CRLF (DOS/Windows)", "LF (Unix)", "CR (Mac)"};
    for (int eol = 0; eol < 3; ++eol) {
        QAction* item = addToggle(TransmitEOLMenu, QString::fromLatin1(eols[eol]), this,
                                  [this, eol] { TransmitEOLClick(eol); });
        item->setData(eol);
        m_eolGroup->addAction(item);
        TransmitEOLItems[eol] = item;
    }
    WordWrapItem =
        addToggle(menu, QStringLiteral("Word-Wrap Enable"), this, [this] { WordWrapClick(); });
    menu->addSeparator();

    LogMenu = menu->addMenu(QStringLiteral("Log to File"));
    LogEnableItem = addToggle(
        LogMenu, QStringLiteral("Log Enable"), this, [this] { LogEnableClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_L));
    OverwriteLogItem = addToggle(LogMenu, QStringLiteral("Overwrite LOG File"), this,
                                 [this] { OverwriteLogClick(); });
    LogFileItem =
        addCommand(LogMenu, QStringLiteral("Log File..."), this, [this] { LogFileClick(); });

    if (hasSendFileMenu(m_pane)) {
        SendFileMenu = menu->addMenu(QStringLiteral("Send File"));
        SendFileItem = addCommand(SendFileMenu, QStringLiteral("Send File..."), this,
                                  config.OnSendFile, QKeySequence(Qt::CTRL | Qt::Key_O));
        SendFileAgainItem = addCommand(
            SendFileMenu, QStringLiteral("Send File Again"), this,
            [this] {
                if (m_pane.Config().OnSendFileAgain)
                    m_pane.Config().OnSendFileAgain();
            },
            QKeySequence(Qt::CTRL | Qt::Key_S));
        AbortItem = addCommand(SendFileMenu, QStringLiteral("Abort"), this, config.OnAbort,
                               QKeySequence(Qt::CTRL | Qt::Key_Q));
        DoubleFFItem = addToggle(SendFileMenu, QStringLiteral("Double \"FF\" Enable"), this,
                                 [this] { DoubleFFClick(); });
        if (config.OnTestFileGenerator) {
            SendFileMenu->addSeparator();
            TestFileGeneratorItem =
                addCommand(SendFileMenu, QStringLiteral("Test File Generator..."), this,
                           config.OnTestFileGenerator);
        }
    }
    HideReceivedItem = addToggle(
        menu, QStringLiteral("Hide Recieved Data"), this, [this] { HideReceivedClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_H));
    menu->addSeparator();
    CopyItem = addCommand(
        menu, QStringLiteral("Copy to Clipboard"), this, [this] { CopyToClipboardClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    SendClipboardItem = addCommand(
        menu, QStringLiteral("Send Clipboard As Text (max. 1024 Bytes)"), this,
        [this] { SendClipboardClick(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    menu->addSeparator();
    ClearWindowItem =
        addCommand(menu, QStringLiteral("Clear Window"), this, [this] { ClearWindowClick(); });

    // Each item is found by its name, as the menu's own are.
    const std::pair<QObject*, const char*> named[] = {
        {HexEnableItem, "HexEnableItem"},
        {CRLFEnableItem, "CRLFEnableItem"},
        {LocalEchoItem, "LocalEchoItem"},
        {DeleteEOLItem, "DeleteEOLItem"},
        {NVTEnableItem, "NVTEnableItem"},
        {SpecialCharsMenu, "SpecialCharsMenu"},
        {TransmitEOLMenu, "TransmitEOLMenu"},
        {WordWrapItem, "WordWrapItem"},
        {LogMenu, "LogMenu"},
        {LogEnableItem, "LogEnableItem"},
        {OverwriteLogItem, "OverwriteLogItem"},
        {LogFileItem, "LogFileItem"},
        {SendFileMenu, "SendFileMenu"},
        {SendFileItem, "SendFileItem"},
        {SendFileAgainItem, "SendFileAgainItem"},
        {AbortItem, "AbortItem"},
        {DoubleFFItem, "DoubleFFItem"},
        {TestFileGeneratorItem, "TestFileGeneratorItem"},
        {HideReceivedItem, "HideReceivedItem"},
        {CopyItem, "CopyItem"},
        {SendClipboardItem, "SendClipboardItem"},
        {ClearWindowItem, "ClearWindowItem"},
    };
    for (const auto& [item, name] : named)
        if (item)
            item->setObjectName(QString::fromLatin1(name));
    for (int mode = 0; mode < 5; ++mode)
        SpecialCharsItems[mode]->setObjectName(QStringLiteral("SpecialCharsItem%1").arg(mode));
    for (int eol = 0; eol < 3; ++eol)
        TransmitEOLItems[eol]->setObjectName(QStringLiteral("TransmitEOLItem%1").arg(eol));
}

void PaneMenu::PopupMenuPopup(QPlainTextEdit* openedOn) {
    m_openedOn = openedOn;
    m_focusAtPopup = focusedWindow();
    refresh();
}

void PaneMenu::refresh() {
    const TTerminal& p = m_pane;
    DeleteEOLItem->setChecked(p.DeleteEOLEnable);
    if (HexEnableItem->isEnabled())
        HexEnableItem->setChecked(p.HexEnable);
    if (NVTEnableItem)
        NVTEnableItem->setChecked(p.NVTEnable);
    CRLFEnableItem->setChecked(p.CRLFEnable);
    if (LocalEchoItem)
        LocalEchoItem->setChecked(p.LocalEchoEnable);
    for (QAction* item : SpecialCharsItems)
        item->setChecked(item->data().toInt() == p.Mode);
    for (QAction* item : TransmitEOLItems)
        item->setChecked(item->data().toInt() == p.EOLMode);
    OverwriteLogItem->setChecked(p.OverwriteLog);
    LogEnableItem->setChecked(p.LogEnable);
    HideReceivedItem->setChecked(p.HideReceived);
    if (DoubleFFItem)
        DoubleFFItem->setChecked(p.DoubleEnable);
    WordWrapItem->setChecked(p.WordWrapEnable);

    DeleteEOLItem->setEnabled(p.LocalEchoEnable);
    HexEnableItem->setEnabled(p.Mode != TTerminal::kTextMode);
    LogEnableItem->setEnabled(!p.LogFileName.isEmpty());
    OverwriteLogItem->setEnabled(!p.LogFileName.isEmpty() && !p.LogEnable);
    LogFileItem->setEnabled(!p.LogEnable);
    if (SendFileAgainItem)
        SendFileAgainItem->setEnabled(!p.SendFileName.isEmpty());
}

void PaneMenu::SettingsLoaded() {
    if (SendFileItem)
        SendFileItem->setText(QStringLiteral("Send File... ") + m_pane.SendFileName);
    LogFileItem->setText(QStringLiteral("Log to File... ") + m_pane.LogFileName);
    enableModeItems();
    if (m_pane.Mode != TTerminal::kTextMode)
        HexEnableItem->setChecked(m_pane.HexEnable);
    refresh();
}

// Text Mode has no hex display but knows which of CR and LF ends a line; the other
// modes show both as special characters.
void PaneMenu::enableModeItems() {
    const bool textMode = m_pane.Mode == TTerminal::kTextMode;
    HexEnableItem->setEnabled(!textMode);
    CRLFEnableItem->setEnabled(textMode);
}

void PaneMenu::HexEnableClick() {
    m_pane.HexEnable = !m_pane.HexEnable;
    HexEnableItem->setChecked(m_pane.HexEnable);
}

void PaneMenu::CRLFEnableClick() {
    m_pane.CRLFEnable = !m_pane.CRLFEnable;
    m_pane.ApplyCRLFEnable();
    CRLFEnableItem->setChecked(m_pane.CRLFEnable);
}

void PaneMenu::LocalEchoClick() {
    m_pane.LocalEchoEnable = !m_pane.LocalEchoEnable;
    refresh();
}

void PaneMenu::DeleteEOLClick() {
    m_pane.DeleteEOLEnable = !m_pane.DeleteEOLEnable;
    DeleteEOLItem->setChecked(m_pane.DeleteEOLEnable);
}

void PaneMenu::NVTEnableClick() {
    m_pane.NVTEnable = !m_pane.NVTEnable;
    m_pane.ApplyNVTEnable();
    if (NVTEnableItem)
        NVTEnableItem->setChecked(m_pane.NVTEnable);
}

void PaneMenu::SpecialCharsClick(int mode) {
    m_pane.Mode = static_cast<std::uint8_t>(mode);
    enableModeItems();
    m_pane.ApplyMode(HexEnableItem->isChecked());
    refresh();
}

void PaneMenu::TransmitEOLClick(int eolMode) {
    m_pane.EOLMode = static_cast<std::uint8_t>(eolMode);
    refresh();
}

void PaneMenu::WordWrapClick() {
    m_pane.WordWrapEnable = !m_pane.WordWrapEnable;
    m_pane.ApplyWordWrap();
    WordWrapItem->setChecked(m_pane.WordWrapEnable);
}

void PaneMenu::LogEnableClick() {
    TTerminal& p = m_pane;
    QWidget* panel = p.Config().LogPanel;
    if (p.LogEnable) {
        StopLog(p);
        if (panel)
            panel->hide();
        p.HideReceived = false;
    } else {
        if (!StartLog(p)) {
            platform::messageBox(m_received ? m_received->window() : nullptr,
                                 QStringLiteral("Log file can not open"), QStringLiteral("Kestrum"),
                                 platform::BoxKind::Error);
            refresh();
            return;
        }
        if (panel)
            panel->show();
        if (QLabel* label = p.Config().LogBytesLabel)
            label->setText(logBytesText(p));
        p.HideReceived = true;
    }
    UpdateHideReceivedColor();
    refresh();
}

void PaneMenu::OverwriteLogClick() {
    if (!m_pane.LogEnable)
        m_pane.OverwriteLog = !m_pane.OverwriteLog;
    refresh();
}

void PaneMenu::LogFileClick() {
    if (m_pane.LogEnable || !ChooseLogFile)
        return;
    const QString path = ChooseLogFile();
    if (path.isEmpty())
        return;
    m_pane.LogFileName = path;
    LogFileItem->setText(QStringLiteral("Log to File... ") + shortLogPath(path));
    refresh();
}

void PaneMenu::DoubleFFClick() {
    m_pane.DoubleEnable = !m_pane.DoubleEnable;
    refresh();
}

void PaneMenu::HideReceivedClick() {
    m_pane.HideReceived = !m_pane.HideReceived;
    UpdateHideReceivedColor();
    refresh();
}

void PaneMenu::UpdateHideReceivedColor() {
    if (!m_received)
        return;
    const QColor normal = QApplication::palette(m_received).color(QPalette::Base);
    setBase(m_received, m_pane.HideReceived ? kHiddenBackground : normal);
}

QPlainTextEdit* PaneMenu::focusedWindow() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus == m_received)
        return m_received;
    if (focus && focus == m_sent)
        return m_sent;
    return nullptr;
}

void PaneMenu::CopyToClipboardClick() {
    QPlainTextEdit* focused = focusedWindow();
    if (!focused)
        focused = m_focusAtPopup;
    QPlainTextEdit* source = focused == m_received ? m_received : m_sent;
    if (!source)
        return;
    FlushTerminalWindow(source);
    source->copy();
}

void PaneMenu::SendClipboardClick() {
    QPlainTextEdit* focused = focusedWindow();
    if (!focused)
        focused = m_focusAtPopup;
    if (!m_sent || focused != m_sent) {
        QApplication::beep();
        return;
    }
    const QString text = QApplication::clipboard()->text().left(kClipboardSendMax);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes.append(byteFromChar(c));
    if (bytes.isEmpty())
        return;
    if (m_pane.Config().OnSend)
        m_pane.Config().OnSend(bytes);
    if (m_pane.LocalEchoEnable)
        m_pane.AppendPlainSent(bytes);
}

void PaneMenu::ClearWindowClick() {
    QPlainTextEdit* window = m_openedOn == m_sent ? m_sent : m_received;
    if (window)
        window->clear();
}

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
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        (watched == m_received || watched == m_sent)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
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
