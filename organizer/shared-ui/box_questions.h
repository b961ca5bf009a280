#pragma once
// The organizer's rules put their messages to the user in message boxes, with the
// caption of their kind, over the window that runs them.
#include "organizer/core/common/user_questions.h"

class QWidget;

namespace organizer {

class BoxQuestions : public UserQuestions {
public:
    // `parent` (none: the boxes have no parent window) must outlive this.
    explicit BoxQuestions(QWidget* parent = nullptr) : parent_(parent) {}
    platform::BoxResult ask(platform::BoxKind kind, const QByteArray& text,
                            platform::BoxButtons buttons) override;

private:
    QWidget* parent_;
};

} // namespace organizer
