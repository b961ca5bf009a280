#pragma once
// The Send buttons of the tabs: each send line's text goes through the send-string codec,
// the bytes are shown as sent data in the tab's pane and handed to the tab's connection.
#include "testterm/send_string.h"

#include <functional>

namespace kestrum {

class TForm1;

// A tab's connection as its send lines see it. The tab sets `transmit` to its write;
// while `transmit` is empty, or `isOpen` is set and answers false, the connection counts
// as closed and a Send does nothing beyond moving the focus: no encoding, no error box,
// nothing shown.
struct SendConnection {
    std::function<bool()> isOpen;
    ByteSink transmit;
    bool open() const { return transmit && (!isOpen || isOpen()); }
};

// The pane whose sent window shows what `page`'s send lines send; -1 for pages without
// send lines.
int sendLinePane(int page);

// What Send button `index` (0-2) of `page` does: reads its edit and "HEX" box and sends
// through `form.SendConnections[page]`. Returns the number of bytes sent.
int sendLine(TForm1& form, int page, int index);

// Gives every send edit its length limit and hint and makes sendLine the Send operation
// of every send button.
void installSendLines(TForm1& form);

} // namespace kestrum
