#pragma once
// The organizer's message boxes: fixed texts with the caption of their kind.
#include "organizer/core/common/user_questions.h"
#include "platform/widgets/message_box.h"

#include <QByteArray>

namespace organizer {

// Shows `text` (8-bit text of the code page) in a box of the given kind.
platform::BoxResult showMessage(QWidget* parent, platform::BoxKind kind, const QByteArray& text,
                                platform::BoxButtons buttons = platform::BoxButtons::Ok);

// The same for a text that is not of the code page (it names characters outside it).
platform::BoxResult showMessageText(QWidget* parent, platform::BoxKind kind, const QString& text,
                                    platform::BoxButtons buttons = platform::BoxButtons::Ok);

} // namespace organizer
