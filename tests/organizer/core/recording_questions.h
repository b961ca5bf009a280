#pragma once
// The user for the core's tests: keeps every message a rule put to the user, with the
// caption the window gives its kind, and answers from a script.
#include "organizer/core/common/user_questions.h"
#include "platform/codec.h"

#include <QList>
#include <QString>

struct AskedQuestion {
    platform::BoxKind kind;
    QString caption;
    QString text;
    platform::BoxButtons buttons;
};

template <class Base = organizer::UserQuestions> struct RecordingQuestions : Base {
    QList<AskedQuestion> asked;
    // The next answers; with none left, the first button answers (as Enter on the box).
    QList<platform::BoxResult> answers;

    platform::BoxResult ask(platform::BoxKind kind, const QByteArray& text,
                            platform::BoxButtons buttons) override {
        asked.append({kind, organizer::captionFor(kind), platform::fromCodePage(text), buttons});
        return answers.isEmpty() ? firstButton(buttons) : answers.takeFirst();
    }
    const AskedQuestion& last() const { return asked.last(); }

    static platform::BoxResult firstButton(platform::BoxButtons buttons) {
        switch (buttons) {
        case platform::BoxButtons::YesNo:
        case platform::BoxButtons::YesNoCancel:
            return platform::BoxResult::Yes;
        case platform::BoxButtons::RetryCancel:
            return platform::BoxResult::Retry;
        case platform::BoxButtons::AbortRetryIgnore:
            return platform::BoxResult::Abort;
        case platform::BoxButtons::Ok:
        case platform::BoxButtons::OkCancel:
            break;
        }
        return platform::BoxResult::Ok;
    }
};
