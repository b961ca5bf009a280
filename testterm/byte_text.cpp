/*
 * Converts between QString and single-byte text through the platform's code page; a character
 * beyond U+FFFF becomes '?'.
 */
#include "testterm/byte_text.h"

#include "platform/codec.h"

namespace kestrum {

QString textFromBytes(QByteArrayView bytes) {
    return platform::fromCodePage(bytes.toByteArray());
}

char byteFromChar(char32_t c) {
    if (c > 0xFFFF)
        return '?';
    return platform::charToCodePage(QChar(static_cast<char16_t>(c)));
}

QByteArray bytesFromText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character, so both units together give one '?'; a lone surrogate
        // goes to byteFromChar.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
        } else {
            bytes.append(byteFromChar(c.unicode()));
        }
    }
    return bytes;
}

} // namespace kestrum
