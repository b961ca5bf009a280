#pragma once
// What a rule asks of the window that shows its messages. The rule says what to put to
// the user (a box of a kind, with its buttons) and goes on with the answer; the window
// decides how the user sees it. Texts are 8-bit text of the code page.
#include "platform/box_kinds.h"

#include <QByteArray>
#include <QString>

namespace organizer {

// Captions of the box kinds.
QString captionFor(platform::BoxKind kind);

class UserQuestions {
public:
    virtual ~UserQuestions() = default;

    // Puts `text` to the user and returns the button chosen. Where nobody can be asked
    // the answer is that of a box closed without a choice (Cancel, else No, else OK), so
    // a rule never goes ahead with what the user did not choose.
    virtual platform::BoxResult ask(platform::BoxKind /*kind*/, const QByteArray& /*text*/,
                                    platform::BoxButtons buttons) {
        return platform::closedBoxResult(buttons);
    }

    // A message with only OK: the user is told, nothing is decided.
    void tell(platform::BoxKind kind, const QByteArray& text) {
        ask(kind, text, platform::BoxButtons::Ok);
    }
};

} // namespace organizer
