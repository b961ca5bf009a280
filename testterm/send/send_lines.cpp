/*
 * Sends one line of a send group over a tab's connection, with the target's focus setting deciding
 * when the focus moves. A closed connection ends the call before the line is read.
 */
#include "testterm/send/send_lines.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/widgets/send_group.h"

namespace kestrum {

int sendLine(const SendGroup& group, int index, QWidget* boxParent, const SendLineTarget& target) {
    if (!target.connection || index < 0 || index >= group.lineCount())
        return 0;
    const auto focus = [&](bool sentWindow) {
        if (target.focusWindow)
            target.focusWindow(sentWindow);
    };
    const bool focusOnShow = target.focus == SendFocus::ReceivedWindowAfterSend;
    // Every tab but the TCP server puts the focus on the sent window first, connected or not.
    if (!focusOnShow)
        focus(true);
    if (!target.connection->open())
        return 0;

    // Moving the focus inside the callback ties it to there being bytes to show.
    const auto showSent = [&](const QByteArray& bytes) {
        if (focusOnShow)
            focus(true);
        if (target.pane)
            target.pane->ShowSent(bytes);
    };
    const int sent = sendLineString(boxParent, group.text(index), group.hex(index), showSent,
                                    target.connection->transmit);
    // With ReceivedWindowAfterSend and nothing sent, neither branch runs; SentWindowAgain takes
    // the focus back whatever the count.
    if (sent > 0 && focusOnShow)
        focus(false);
    else if (target.focus == SendFocus::SentWindowAgain)
        focus(true);
    return sent;
}

} // namespace kestrum
