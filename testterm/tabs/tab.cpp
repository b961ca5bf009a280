/*
 * Supplies what the window's pages share: making a page's pane, running its send lines, moving the
 * focus and reading or writing its controls by name. The windows have to be handed over with
 * setPaneWindows before makePane, which passes them on as they stand; later the pane is fetched
 * from the host by index at each use. Send lines are optional, so the code that uses m_send tests
 * it first. Stored values go through a table of get and set closures that hide the kind of control
 * behind a QVariant.
 */
#include "testterm/tabs/tab.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/core/transfer/send_file_reader.h"
#include "testterm/widgets/log_panel.h"
#include "testterm/widgets/send_group.h"

#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

namespace kestrum {

// PageUdpSetup, PageAbout and numbers outside the enum end in -1, so the result has to be tested
// before it serves as a pane index.
int sendLinePane(int page) {
    switch (page) {
    case PageSerial:
        return PaneSerial;
    case PageTcpClient:
        return PaneTcpClient;
    case PageTcpServer:
        return PaneTcpServer;
    case PageUdp:
        return PaneUdp;
    case PageTestMode:
        return PaneTest;
    default:
        return -1;
    }
}

QString chooseFileToSend(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("All files (*)"));
}

std::unique_ptr<SendFileReader> openPaneSendFile(TTerminal& terminal, int blockSize,
                                                 QWidget* window) {
    auto reader = std::make_unique<SendFileReader>(terminal.DoubleEnable, blockSize);
    if (!reader->open(terminal.SendFileName)) {
        platform::messageBox(window, QStringLiteral("Can't open file"),
                             QStringLiteral("Pellor Setup"), platform::BoxKind::Error);
        return nullptr;
    }
    if (terminal.onSendFileStarted)
        terminal.onSendFileStarted();
    return reader;
}

Tab::Tab(TabHost& host, QWidget* page) : m_host(host), m_page(page) {}

Tab::~Tab() = default;

void Tab::configurePane(TTerminalConfig& config) {
    // paneSend is read at each call, so it may be set or replaced after the pane is made; bytes
    // typed while it is empty are dropped. The closure holds this tab, which must outlive the
    // pane's use of it.
    config.OnSend = [this](QByteArrayView bytes) {
        if (paneSend)
            paneSend(bytes);
    };
}

void Tab::setPaneWindows(QPlainTextEdit* received, QPlainTextEdit* sent, LogPanel* log) {
    m_paneReceived = received;
    m_paneSent = sent;
    m_paneLog = log;
}

void Tab::makePane(PaneSet& panes) {
    const int index = paneIndex();
    if (index < 0)
        return;
    TTerminalConfig config;
    // Virtual: an override that still wants typed bytes to reach paneSend has to call the base
    // version or set OnSend itself.
    configurePane(config);
    panes.create(index, m_paneReceived, m_paneSent, m_paneLog, std::move(config));
}

int Tab::sendLineCount() const {
    return m_send ? m_send->lineCount() : 0;
}

void Tab::onSendClicked(std::function<void(int)> clicked) {
    if (m_send)
        m_send->onSendClicked(std::move(clicked));
}

TTerminal* Tab::pane() const {
    return m_host.pane(paneIndex());
}

int Tab::sendLine(int index) {
    if (!m_send)
        return 0;
    SendLineTarget target;
    target.pane = pane();
    target.connection = &connection;
    target.focus = sendFocus();
    target.focusWindow = [this](bool sentWindow) {
        if (QPlainTextEdit* window = sentWindow ? m_paneSent : m_paneReceived)
            window->setFocus(Qt::OtherFocusReason);
    };
    // The qualified name is needed because plain sendLine would find this member and hide the free
    // function.
    return kestrum::sendLine(*m_send, index, m_host.hostWindow(), target);
}

void Tab::takeFocus() const {
    if (QWidget* target = focusTarget())
        target->setFocus(Qt::OtherFocusReason);
}

void Tab::clearWindows() const {
    for (QPlainTextEdit* window : clearableWindows())
        window->clear();
}

LinkSite Tab::linkSite() {
    // m_send is tested when the link calls, not now, so the link may be made before the send
    // group. The record refers to this tab's host and stored values, so it must not outlive the
    // tab.
    return {m_host, paneIndex(), m_page, m_stored, [this](bool enabled) {
                if (m_send)
                    m_send->setSendEnabled(enabled);
            }};
}

void Tab::storeSendLines(const QString& stem) {
    if (!m_send)
        return;
    m_send->forEachStoredControl(
        [&](const QString& suffix, QWidget* control) { storeControl(stem + suffix, control); });
}

// The control's kind is settled here once, by cast. The closures keep the bare pointer, so the
// control has to live as long as its value is read or set. Adding a name again replaces its
// earlier binding.
void StoredControls::add(const QString& name, QWidget* control) {
    Binding binding;
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // An editable list (the port name) stores its text, the others their choice.
        binding.get = [list]() -> QVariant {
            if (list->isEditable())
                return list->currentText();
            return list->currentIndex();
        };
        binding.set = [list](const QVariant& value) {
            if (list->isEditable()) {
                // With entries COM1 and COM2, "COM2" selects index 1. "COM7" gives -1, which
                // clears the choice and the edit text, so the text has to be put in afterwards.
                const int index = list->findText(value.toString());
                list->setCurrentIndex(index);
                if (index < 0)
                    list->setEditText(value.toString());
                return;
            }
            // An index the list does not have keeps the list's choice.
            const int index = value.toInt();
            if (index >= 0 && index < list->count())
                list->setCurrentIndex(index);
        };
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        binding.get = [edit]() -> QVariant { return edit->text(); };
        binding.set = [edit](const QVariant& value) { edit->setText(value.toString()); };
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        binding.get = [box]() -> QVariant { return box->isChecked(); };
        binding.set = [box](const QVariant& value) { box->setChecked(value.toBool()); };
    } else {
        // Another kind of control, or null, still gets an entry: contains() is true for it,
        // reading gives an invalid QVariant and setting does nothing.
        binding.get = [] { return QVariant(); };
        binding.set = [](const QVariant&) {};
    }
    m_values.insert(name, binding);
}

// Both functions are called untested later, so neither may be empty.
void StoredControls::addText(const QString& name, std::function<QString()> get,
                             std::function<void(const QString&)> set) {
    m_values.insert(name,
                    {[get = std::move(get)]() -> QVariant { return get(); },
                     [set = std::move(set)](const QVariant& value) { set(value.toString()); }});
}

QVariant StoredControls::value(const QString& name) const {
    const auto it = m_values.constFind(name);
    // An unknown name reads as an invalid QVariant; contains() tells it from a control that has no
    // value to give.
    return it == m_values.constEnd() ? QVariant() : it->get();
}

void StoredControls::setValue(const QString& name, const QVariant& value) const {
    const auto it = m_values.constFind(name);
    if (it != m_values.constEnd())
        it->set(value);
}

} // namespace kestrum
