/*
 * Picks the caption of a box from its kind, with the program's name for a plain box and for a
 * value that matches no case.
 */
#include "organizer/core/common/user_questions.h"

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
    case platform::BoxKind::Plain:
        break;
    }
    return QStringLiteral("Wayfold");
}

} // namespace organizer
