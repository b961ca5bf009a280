/*
 * Forwards each question to showMessage() with the stored parent window and returns the result it
 * gives.
 */
#include "organizer/shared-ui/box_questions.h"

#include "organizer/shared-ui/user_messages.h"

namespace organizer {

platform::BoxResult BoxQuestions::ask(platform::BoxKind kind, const QByteArray& text,
                                      platform::BoxButtons buttons) {
    return showMessage(parent_, kind, text, buttons);
}

} // namespace organizer
