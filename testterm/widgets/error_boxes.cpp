/*
 * Turns the results of the parsing and encoding rules into either a value or a message box. Each
 * function shows at most one box and then returns an empty result, so a caller needs no error text
 * of its own. sendLineString builds on EncodeSendString and adds the two sinks.
 */
#include "testterm/widgets/error_boxes.h"

#include "platform/widgets/message_box.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/core/send/send_string.h"

namespace kestrum {

namespace {
// Caption of the conversion error, which the program reports under its own title.
constexpr char kProgramTitle[] = "Kestrum";
} // namespace

void showProgramErrorBox(QWidget* owner, const QString& text) {
    platform::messageBox(owner, text, QString::fromLatin1(kProgramTitle), platform::BoxKind::Error);
}

std::optional<quint16> portNumberWithBox(QWidget* owner, const QString& text) {
    QString error;
    const auto port = parsePortNumber(text, &error);
    if (!port)
        showProgramErrorBox(owner, error);
    return port;
}

std::optional<QByteArray>
answerAuthCodeWithBox(QWidget* owner, const std::array<QString, 4>& keyEdits, const QString& code) {
    QString keyError;
    // The key is checked before the code, so with both wrong only the key's error appears.
    const auto key = parseAuthKey(keyEdits, &keyError);
    if (!key) {
        platform::messageBox(owner, keyError, QString::fromLatin1(kProgramTitle),
                             platform::BoxKind::Error);
        return std::nullopt;
    }
    const AuthAnswer answer = answerAuthCode(code, *key);
    if (!answer.ok()) {
        // Unlike a key error, this one brings its own caption in subject().
        platform::messageBox(owner, answer.error(), answer.subject(), platform::BoxKind::Error);
        return std::nullopt;
    }
    return answer.value();
}

QByteArray EncodeSendString(QWidget* owner, const QString& text, bool hex) {
    SendStringResult result = parseSendString(text, hex);
    if (!result.ok()) {
        platform::messageBox(owner, result.error(), result.subject(), platform::BoxKind::Error);
        return {};
    }
    // Moving the result lets the bytes be taken out of it instead of copied.
    return std::move(result).value();
}

int sendLineString(QWidget* owner, const QString& text, bool hex, const ByteSink& showSent,
                   const ByteSink& transmit) {
    const QByteArray bytes = EncodeSendString(owner, text, hex);
    // Covers both an empty text and a refused one, whose box has already been shown.
    if (bytes.isEmpty())
        return 0;
    // Calling an empty std::function throws, so each sink is tested and may be left out. The bytes
    // are shown before they are transmitted.
    if (showSent)
        showSent(bytes);
    if (transmit)
        transmit(bytes);
    return int(bytes.size());
}

} // namespace kestrum
