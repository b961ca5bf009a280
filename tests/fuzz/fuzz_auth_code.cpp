// libFuzzer entry: one input is an authorization code a device sent.
#include "tests/fuzz/fuzz_check.h"
#include "testterm/core/send/auth_code.h"

#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArrayView code(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QByteArray decoded = kestrum::DecodeAuthCode(code);
    FUZZ_CHECK(decoded.size() == kestrum::kAuthCodeLength * 3 / 4);
    // Encoding the nine bytes and decoding them again gives them back.
    const QByteArray encoded =
        kestrum::EncodeAuthCode(reinterpret_cast<const uint8_t*>(decoded.constData()), 9);
    FUZZ_CHECK(encoded.size() == kestrum::kAuthCodeLength);
    FUZZ_CHECK(kestrum::DecodeAuthCode(encoded) == decoded);

    const kestrum::AuthAnswer answer = kestrum::answerAuthCode(code, kestrum::builtInAuthKey());
    if (answer.ok()) {
        // The answer is a code of its own: 12 characters whose 9 bytes add up to 0.
        FUZZ_CHECK(answer.value().size() == kestrum::kAuthCodeLength);
        const QByteArray answerBytes = kestrum::DecodeAuthCode(answer.value());
        const int sum = std::accumulate(answerBytes.begin(), answerBytes.end(), 0,
                                        [](int s, char b) { return s + uint8_t(b); });
        FUZZ_CHECK(sum % 256 == 0);
    } else {
        FUZZ_CHECK(!answer.error().isEmpty());
    }
    return 0;
}
