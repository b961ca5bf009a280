/*
 * Shows message boxes captioned by their kind, converting 8-bit text from the code page first and
 * passing Unicode text on as it is.
 */
#include "organizer/core/common/user_messages.h"

#include "platform/codec.h"

namespace organizer {

QString captionFor(platform::BoxKind kind) {
    switch (kind) {
    case platform::BoxKind::Error:
        return QStringLiteral("Error");
    case platform::BoxKind::Warning:
        return QStringLiteral("Warning");
    case platform::BoxKind::Information:
        return QStringLiteral("Information");
    case platform::BoxKind::Confirmation:
        return QStringLiteral("Confirm");
    // Plain has no caption of its own: it leaves the switch and gets the program's name, as does a
    // value outside the listed kinds.
    case platform::BoxKind::Plain:
        break;
    }
    return QStringLiteral("Wayfold");
}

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
