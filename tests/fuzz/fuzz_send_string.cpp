// libFuzzer entry: one input is what a user typed in a send line; its first byte says
// whether "HEX" is ticked.
#include "tests/fuzz/fuzz_check.h"
#include "testterm/core/send/send_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    const bool hex = bytes[0] & 1;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1));
    const kestrum::SendStringResult result = kestrum::parseSendString(text, hex);
    if (!result.ok()) {
        FUZZ_CHECK(result.valueOr({}).isEmpty());
        FUZZ_CHECK(!result.error().isEmpty());
        return 0;
    }
    if (hex) {
        // Two digits a byte.
        FUZZ_CHECK(result.value().size() * 2 <= text.size());
    } else {
        // No escape makes more than one byte, and a text without "#", "$" and "<" is sent
        // as it stands.
        FUZZ_CHECK(result.value().size() <= text.size());
        bool plain = true;
        for (QChar c : text)
            plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'#' && c != u'$' &&
                    c != u'<';
        if (plain)
            FUZZ_CHECK(result.value() == text.toLatin1());
    }
    return 0;
}
