/*
 * Shows message boxes whose caption follows from their kind through captionFor, and hands back the
 * box's result unchanged. The two functions differ only in that showMessage first decodes its
 * bytes with platform::fromCodePage.
 */
#include "organizer/shared-ui/user_messages.h"

#include "platform/codec.h"

namespace organizer {

platform::BoxResult showMessage(QWidget* parent, platform::BoxKind kind, const QByteArray& text,
                                platform::BoxButtons buttons) {
    return platform::messageBox(parent, platform::fromCodePage(text), captionFor(kind), kind,
                                buttons);
}

platform::BoxResult showMessageText(QWidget* parent, platform::BoxKind kind, const QString& text,
                                    platform::BoxButtons buttons) {
    return platform::messageBox(parent, text, captionFor(kind), kind, buttons);
}

} // namespace organizer
