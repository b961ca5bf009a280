#pragma once
// The Send buttons of the tabs: each send line's text goes through the send-string codec,
// the bytes are shown as sent data in the tab's pane and handed to the tab's connection.
#include "testterm/core/send/send_string.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace kestrum {

class TTerminal;

// A tab's connection as its send lines see it. The tab sets `transmit` to its write;
// while `transmit` is empty, or `isOpen` is set and answers false, the connection counts
// as closed and a Send does nothing beyond moving the focus: no encoding, no error box,
// nothing shown.
struct SendConnection {
    std::function<bool()> isOpen;
    ByteSink transmit;
    bool open() const { return transmit && (!isOpen || isOpen()); }
};

// Where a Send leaves the focus.
enum class SendFocus {
    // On the sent window, before anything is sent.
    SentWindow,
    // On the sent window, before and again after sending (an error box may have taken it).
    SentWindowAgain,
    // On the sent window only when there is something to show, then on the received
    // window once it was sent.
    ReceivedWindowAfterSend,
};

// Everything one tab's send line needs.
struct SendLineTarget {
    QWidget* owner = nullptr; // parent of the error boxes
    const SendGroup* group = nullptr;
    TTerminal* pane = nullptr;
    QPlainTextEdit* sentWindow = nullptr;
    QPlainTextEdit* receivedWindow = nullptr;
    const SendConnection* connection = nullptr;
    SendFocus focus = SendFocus::SentWindow;
};

// What Send button `index` (0-2) does: reads its edit and "HEX" box and sends through the
// target's connection. Returns the number of bytes sent.
int sendLine(const SendLineTarget& target, int index);

} // namespace kestrum
