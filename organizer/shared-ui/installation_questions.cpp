/*
 * Shows an installation question in an OK/Cancel box without a parent window, marked as error or
 * information; a result other than Ok gives false.
 */
#include "organizer/shared-ui/installation_questions.h"

#include "platform/widgets/message_box.h"

namespace organizer {

bool askInstallationQuestion(const InstallationQuestion& question) {
    return platform::messageBox(
               nullptr, QString::fromLatin1(question.text), QString::fromLatin1(question.caption),
               question.error ? platform::BoxKind::Error : platform::BoxKind::Information,
               platform::BoxButtons::OkCancel) == platform::BoxResult::Ok;
}

} // namespace organizer
