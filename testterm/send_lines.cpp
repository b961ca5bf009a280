/*
 * Ties the pages that have send lines to their panes and connections. installSendLines prepares
 * the edit boxes and registers an operation for each box present; when that operation runs,
 * sendLine looks up the group, pane and connection by page number, encodes the text, shows it and
 * transmits it.
 */
#include "testterm/send_lines.h"

#include "testterm/main_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kestrum {

namespace {

// Null marks a page without send lines. A page added here also needs its case in sendLinePane, or
// sendLine returns 0 for it.
SendGroup* sendGroup(TForm1& form, int page) {
    switch (page) {
    case PageSerial:
        return &form.SerialSend;
    case PageTcpClient:
        return &form.TCPClientSend;
    case PageTcpServer:
        return &form.TCPServerSend;
    case PageUdp:
        return &form.UDPServerSend;
    case PageTestMode:
        return &form.TestSend;
    default:
        return nullptr;
    }
}

void focus(QWidget* widget) {
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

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

int sendLine(TForm1& form, int page, int index) {
    SendGroup* group = sendGroup(form, page);
    const int pane = sendLinePane(page);
    // These checks come before the lookups below because page and pane serve as indexes there.
    if (!group || pane < 0 || index < 0 || index > 2 || !group->edits[index])
        return 0;
    QPlainTextEdit* sentWindow = form.paneWindow(pane, true);
    const SendConnection& connection = form.SendConnections[page];

    // The TCP server moves the focus only when it sends; every other tab puts it on the
    // pane's sent window first, connected or not.
    if (page != PageTcpServer)
        focus(sentWindow);
    // Leaving before the text is encoded means a malformed line brings up no error box while the
    // connection is closed.
    if (!connection.open())
        return 0;

    const QString text = group->edits[index]->text();
    const bool hex = group->hexBoxes[index] && group->hexBoxes[index]->isChecked();
    TTerminal* terminal = form.Panes[pane].get();
    const auto showSent = [&](const QByteArray& bytes) {
        // Runs only when there are bytes to show, so on the TCP server page a line in error leaves
        // the focus where it was.
        if (page == PageTcpServer)
            focus(sentWindow);
        if (terminal)
            terminal->ShowSent(bytes);
    };
    const int sent = SendLineString(&form, text, hex, showSent, connection.transmit);
    // The received window gets the focus only after a successful send; the test page takes it back
    // even when nothing was sent, as an error box may have taken it.
    if (sent > 0 && page == PageTcpServer)
        focus(form.paneWindow(pane, false));
    else if (page == PageTestMode)
        focus(sentWindow);
    return sent;
}

void installSendLines(TForm1& form) {
    for (int page = 0; page < PageCount; ++page) {
        SendGroup* group = sendGroup(form, page);
        if (!group)
            continue;
        for (int index = 0; index < 3; ++index) {
            QLineEdit* edit = group->edits[index];
            if (!edit)
                continue;
            edit->setMaxLength(kSendEditMaxLength);
            edit->setToolTip(sendEditHint());
            // page and index are copied because the loop variables are gone when the operation
            // runs; form is held by reference and must outlive it.
            form.setSendOperation(page, index,
                                  [&form, page, index] { sendLine(form, page, index); });
        }
    }
}

} // namespace kestrum
