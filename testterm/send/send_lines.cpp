#include "testterm/send/send_lines.h"

#include "testterm/core/panes/terminal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kestrum {

namespace {

void focus(QWidget* widget) {
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

int sendLine(const SendLineTarget& target, int index) {
    const SendGroup* group = target.group;
    if (!group || !target.connection || index < 0 || index > 2 || !group->edits[index])
        return 0;
    const bool focusOnShow = target.focus == SendFocus::ReceivedWindowAfterSend;
    // Every tab but the TCP server puts the focus on the sent window first, connected or not.
    if (!focusOnShow)
        focus(target.sentWindow);
    if (!target.connection->open())
        return 0;

    const QString text = group->edits[index]->text();
    const bool hex = group->hexBoxes[index] && group->hexBoxes[index]->isChecked();
    const auto showSent = [&](const QByteArray& bytes) {
        if (focusOnShow)
            focus(target.sentWindow);
        if (target.pane)
            target.pane->ShowSent(bytes);
    };
    const int sent = sendLineString(target.owner, text, hex, showSent, target.connection->transmit);
    if (sent > 0 && focusOnShow)
        focus(target.receivedWindow);
    else if (target.focus == SendFocus::SentWindowAgain)
        focus(target.sentWindow);
    return sent;
}

} // namespace kestrum
