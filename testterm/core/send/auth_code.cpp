/*
 * Answers challenge codes and builds challenges, both as nine bytes written in twelve Base64
 * characters. An answer passes through decoding, the checksum test, enciphering of the eight data
 * bytes, a fresh checksum and encoding; a challenge needs just the last two steps. The TEA
 * arithmetic is left to the tea functions, which get the key words and the delta from here. Two
 * pieces of state outlive a call: the configured default key and the random generator, whose draws
 * are serialised by a lock.
 */
#include "testterm/core/send/auth_code.h"

#include "testterm/discovery/tea.h"

#include <QRandomGenerator>

#include <mutex>

namespace kestrum {

namespace {

constexpr char kAuthCaption[] = "TEA authorization";

// Empty until setDefaultAuthKey stores a key, and empty again after it is given std::nullopt;
// defaultAuthKey then falls back to the built-in key. As a function-local static it is constructed
// on first use.
std::optional<AuthKey>& configuredDefaultKey() {
    static std::optional<AuthKey> key;
    return key;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Takes bare hex digits in either case; an empty text, a sign, a blank or a 0x prefix gives
// std::nullopt.
std::optional<uint32_t> parseHexWord(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    uint64_t value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + uint64_t(digit);
        // Tested after each digit, so value fits 32 bits before the next multiplication and the
        // 64-bit sum cannot wrap, however long the text is. Leading zeros do no harm: 000000001
        // gives 1.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return uint32_t(value);
}

// Returns the byte that brings the sum of all nine to 0 modulo 256: eight bytes of 1 add up to 8,
// so the result is 248.
uint8_t checksumOf(const uint8_t* data8) {
    uint8_t sum = 0;
    for (int i = 0; i < 8; ++i)
        sum = uint8_t(sum + data8[i]);
    return uint8_t(-sum);
}

} // namespace

AuthKey builtInAuthKey() {
    return AuthKey{{0x4B657374u, 0x72756D20u, 0x54454120u, 0x4B657921u}};
}

AuthKey defaultAuthKey() {
    return configuredDefaultKey().value_or(builtInAuthKey());
}

void setDefaultAuthKey(const std::optional<AuthKey>& key) {
    configuredDefaultKey() = key;
}

std::array<QString, 4> authKeyTexts(const AuthKey& key) {
    std::array<QString, 4> texts;
    // Padding with zeros keeps all eight digits, so 0x1F reads 0000001F, and parseAuthKey turns
    // the text back into the same word.
    for (int i = 0; i < 4; ++i)
        texts[i] = QStringLiteral("%1").arg(key.k[i], 8, 16, QLatin1Char('0')).toUpper();
    return texts;
}

std::optional<AuthKey> parseAuthKey(const std::array<QString, 4>& edits, QString* errorText) {
    AuthKey key;
    for (int i = 0; i < 4; ++i) {
        const auto word = parseHexWord(edits[i]);
        if (!word) {
            if (errorText)
                *errorText = QStringLiteral("'0x%1' is not a valid integer value").arg(edits[i]);
            return std::nullopt;
        }
        key.k[i] = *word;
    }
    return key;
}

char Base64Char(uint8_t value) {
    if (value < 26)
        return char('A' + value);
    if (value < 52)
        return char('a' + value - 26);
    if (value < 62)
        return char('0' + value - 52);
    if (value == 62)
        return '+';
    if (value == 63)
        return '/';
    return '=';
}

QByteArray EncodeAuthCode(const uint8_t* bytes, int count) {
    QByteArray text;
    text.reserve(qsizetype((count + 2) / 3) * 4);
    for (int i = 0; i < count; i += 3) {
        const int left = count - i;
        const uint32_t group = (uint32_t(bytes[i]) << 16) |
                               (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        // A short last group gives one character per started 6 bits, as Base64 does.
        const int chars = left >= 3 ? 4 : left + 1;
        // The 6-bit pieces leave the 24-bit group from the top, at shifts 18, 12, 6 and 0: bytes
        // 4D 61 6E give 19, 22, 5 and 46, which is TWFu.
        for (int c = 0; c < chars; ++c)
            text.append(Base64Char(uint8_t((group >> (18 - 6 * c)) & 0x3F)));
    }
    return text;
}

QByteArray DecodeAuthCode(QByteArrayView text, int count) {
    QByteArray bytes(count * 3 / 4, '\0');
    qsizetype produced = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    for (int i = 0; i < count && i < text.size(); ++i) {
        const int value = base64Value(text[i]);
        // A skipped character adds no bits but uses up its position, so the later bits close up.
        // One such character among twelve leaves 66 bits: eight bytes are produced and the ninth
        // stays 0.
        if (value < 0)
            continue;
        bits = (bits << 6) | uint32_t(value);
        bitCount += 6;
        // At most 6 bits wait from earlier characters, so one character completes at most one
        // byte. Bits already given out stay above bitCount, where the mask drops them.
        if (bitCount >= 8) {
            bitCount -= 8;
            if (produced < bytes.size())
                bytes[produced++] = char((bits >> bitCount) & 0xFF);
        }
    }
    return bytes;
}

void TeaEncipher(uint32_t& y, uint32_t& z, const AuthKey& key) {
    tea::encipher(y, z, key.k.data(), kAuthTeaDelta);
}

void TeaXorEncipher(uint32_t& y, uint32_t& z, const uint8_t* bytes8, const AuthKey& key) {
    tea::xorEncipher(y, z, bytes8, key.k.data(), kAuthTeaDelta);
}

void StoreWordsBE(uint32_t y, uint32_t z, uint8_t* bytes8) {
    tea::writeBE32(bytes8, y);
    tea::writeBE32(bytes8 + 4, z);
}

AuthAnswer answerAuthCode(QByteArrayView code, const AuthKey& key) {
    const QByteArray decoded = DecodeAuthCode(code.first(qMin(code.size(), kAuthCodeLength)));
    uint8_t b[kAuthCodeBytes];
    uint8_t sum = 0;
    for (int i = 0; i < kAuthCodeBytes; ++i) {
        b[i] = uint8_t(decoded[i]);
        sum = uint8_t(sum + b[i]);
    }
    // The sum includes the ninth byte, so 0 means that data and checksum agree.
    if (sum != 0)
        return platform::fail(QStringLiteral("Input string CRC error"),
                              QString::fromLatin1(kAuthCaption));
    // Starting from zero, the XOR simply loads the eight data bytes as two big-endian words.
    uint32_t y = 0, z = 0;
    TeaXorEncipher(y, z, b, key);
    StoreWordsBE(y, z, b);
    // Has to follow StoreWordsBE: the checksum covers the enciphered bytes, which have just
    // replaced the data in b.
    b[8] = checksumOf(b);
    return EncodeAuthCode(b, kAuthCodeBytes);
}

AuthAnswer answerAuthCode(const QString& code, const AuthKey& key) {
    // Characters outside Latin-1 become '?', which is no Base64 character and is skipped.
    return answerAuthCode(QByteArrayView(code.left(kAuthCodeLength).toLatin1()), key);
}

QByteArray makeChallenge(const std::array<uint8_t, 8>& data) {
    uint8_t b[kAuthCodeBytes];
    std::copy(data.begin(), data.end(), b);
    // checksumOf reads the first eight bytes only, so b[8] needs no value before this.
    b[8] = checksumOf(b);
    return EncodeAuthCode(b, kAuthCodeBytes);
}

std::array<uint8_t, 8> randomChallengeData() {
    // Seeded once from the system's entropy, so that clients accepted within the same
    // second still get different challenges.
    static std::mutex lock;
    static QRandomGenerator generator = QRandomGenerator::securelySeeded();
    // Each draw changes the generator's state, so threads must take turns; the language protects
    // only the construction of the two statics.
    std::lock_guard guard(lock);
    std::array<uint8_t, 8> data;
    for (auto& byte : data)
        byte = uint8_t(generator.bounded(255u));
    return data;
}

} // namespace kestrum
