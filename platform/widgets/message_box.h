#pragma once
// The suite's modal message boxes: kinds, buttons and results as the Windows message
// box has them. A test mode records every box and answers from a script, so that tests
// of modal flows never block.
#include "platform/box_kinds.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform {

struct BoxRecord {
    BoxKind kind;
    QString caption;
    QString text;
    BoxButtons buttons;
    int defaultButton; // 1-based position among the buttons
};

// Shows a modal box and returns the button the user chose. `defaultButton` is the
// 1-based position of the button that Enter chooses. Closing the box with Escape or the
// window's close button returns Cancel where there is one, else No, else Ok.
BoxResult messageBox(QWidget* parent, const QString& text, const QString& caption, BoxKind kind,
                     BoxButtons buttons = BoxButtons::Ok, int defaultButton = 1);

// The result of the button at a 1-based position of a button set.
BoxResult boxButtonAt(BoxButtons buttons, int position);

// Test mode. While it is on, no window is shown: each box is recorded and answered with
// the next scripted answer, or with its default button when the script is empty.
namespace box_test {
void enable();
void disable();
bool enabled();
void answer(BoxResult next);
void answer(std::initializer_list<BoxResult> next);
QList<BoxRecord> records();
BoxRecord last();
void clear();
} // namespace box_test

} // namespace platform
