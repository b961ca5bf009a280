/*
 * Converts between bytes and text through the platform layer's code page.
 */
#include "testterm/send/byte_text.h"

#include "platform/codec.h"

namespace kestrum {

QString textFromBytes(QByteArrayView bytes) {
    return platform::fromCodePage(bytes.toByteArray());
}

char byteFromChar(char32_t c) {
    // The cast below would cut a larger value: 0x1F600 would become 0xF600.
    if (c > 0xFFFF)
        return '?';
    return platform::charToCodePage(QChar(static_cast<char16_t>(c)));
}

} // namespace kestrum
