/*
 * Converts between bytes and characters by handing both directions to the platform's code page
 * functions.
 */
#include "testterm/core/send/byte_text.h"

#include "platform/codec.h"

namespace kestrum {

QString textFromBytes(QByteArrayView bytes) {
    QString text;
    appendTextFromBytes(text, bytes);
    return text;
}

void appendTextFromBytes(QString& text, QByteArrayView bytes) {
    platform::appendFromCodePage(text, bytes.data(), bytes.size());
}

char byteFromChar(char32_t c) {
    // Tested before the cast, which would drop the high bits and turn U+10041 into 'A'.
    if (c > 0xFFFF)
        return '?';
    return platform::charToCodePage(QChar(static_cast<char16_t>(c)));
}

} // namespace kestrum
