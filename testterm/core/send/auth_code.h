#pragma once
// TEA authorization codes: a device opens a TCP connection with a 12-character Base64
// challenge carrying 8 data bytes and a checksum byte (the 9 bytes add up to 0 modulo
// 256); the client answers with the 8 data bytes enciphered by TEA under a shared 128-bit
// key, as two big-endian words, in the same format.
#include "platform/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kestrum {

inline constexpr uint32_t kAuthTeaDelta = 0x9E3779B9;
inline constexpr int kAuthCodeLength = 12; // characters of a code
inline constexpr int kAuthCodeBytes = 9;   // 8 data bytes and the checksum
inline constexpr int kAuthKeyEditLength = 8;

struct AuthKey {
    std::array<uint32_t, 4> k{};
    bool operator==(const AuthKey&) const = default;
};

// The key the program is built with.
AuthKey builtInAuthKey();
// The key every tab's key edits start with: the built-in key unless the settings have
// provided another one with setDefaultAuthKey (std::nullopt goes back to the built-in).
AuthKey defaultAuthKey();
void setDefaultAuthKey(const std::optional<AuthKey>& key);
// The four words as the key edits show them: eight upper-case hex digits each.
std::array<QString, 4> authKeyTexts(const AuthKey& key);

// Reads the four key edits (edit 1 to k0 .. edit 4 to k3), each a hexadecimal number of
// at most 32 bits without prefix. On failure returns std::nullopt and, when `errorText`
// is given, the conversion error of the first bad edit.
std::optional<AuthKey> parseAuthKey(const std::array<QString, 4>& edits,
                                    QString* errorText = nullptr);

// 6-bit value to its Base64 character; 64 to 255 give '='.
char Base64Char(uint8_t value);
// Standard Base64 of `count` bytes, four characters per group of three, no padding.
QByteArray EncodeAuthCode(const uint8_t* bytes, int count);
// Decodes exactly `count` characters of `text`: alphabet characters in Base64 order,
// any other character (and every position past the end of the text) skipped but counted.
// Returns count * 3 / 4 bytes; bytes not produced are 0.
QByteArray DecodeAuthCode(QByteArrayView text, int count = kAuthCodeLength);

// TEA, 32 rounds, under `key` with delta 0x9E3779B9.
void TeaEncipher(uint32_t& y, uint32_t& z, const AuthKey& key);
// XORs 8 bytes (two big-endian words) into (y, z), then enciphers.
void TeaXorEncipher(uint32_t& y, uint32_t& z, const uint8_t* bytes8, const AuthKey& key);
// Writes y then z into 8 bytes, most significant byte first.
void StoreWordsBE(uint32_t y, uint32_t z, uint8_t* bytes8);

// The 12 characters of the answer, or the error box's text with its caption as the
// failure's subject.
using AuthAnswer = platform::Outcome<QByteArray>;

// The answer to a code: the first 12 characters of `code` decoded, their checksum
// checked, the 8 data bytes enciphered and encoded with a new checksum.
AuthAnswer answerAuthCode(QByteArrayView code, const AuthKey& key);
AuthAnswer answerAuthCode(const QString& code, const AuthKey& key);

// A challenge of 8 data bytes: the bytes, their checksum, encoded to 12 characters.
QByteArray makeChallenge(const std::array<uint8_t, 8>& data);
// 8 fresh data bytes (each 0..254) from a generator seeded once with entropy.
std::array<uint8_t, 8> randomChallengeData();

} // namespace kestrum
