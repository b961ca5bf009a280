#pragma once
// The Send buttons of the tabs: each send line's text goes through the send-string codec,
// the bytes are shown as sent data in the tab's pane and handed to the tab's connection.
#include "testterm/core/send/send_string.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/send_group.h"

#include <functional>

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

// Where one tab's send lines send to.
struct SendLineTarget {
    TTerminal* pane = nullptr;
    const SendConnection* connection = nullptr;
    SendFocus focus = SendFocus::SentWindow;
    // Puts the focus on the pane's sent window (true) or its received window (false).
    std::function<void(bool sentWindow)> focusWindow;
};

// What Send button `index` (0-2) of `group` does: reads its line and "HEX" box and sends
// through the target's connection; an error box is shown over `boxParent`. Returns the
// number of bytes sent.
int sendLine(const SendGroup& group, int index, QWidget* boxParent, const SendLineTarget& target);

} // namespace kestrum
