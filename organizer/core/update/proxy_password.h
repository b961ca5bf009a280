#pragma once
// The proxy password of the update check is kept in the settings ("ProxyPwd") enciphered
// with AES-256 in CBC mode and written as upper-case hexadecimal text. The password's
// 8-bit characters are padded with NUL bytes to a multiple of 512 bytes, so that the
// stored text does not tell the password's length; there is no other padding.
//
// Key and initialisation vector are random, made once per user and kept in a file of
// their own (mode 0600) in the user's configuration folder; every organizer program
// reads the same file. The file holds them in scrambled form (DescrambleText), so that
// the raw key bytes never lie on disk as they are used.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace organizer {

inline constexpr int kPasswordBlock = 512;
// Length of the stored text of a password of 0 to 511 characters.
inline constexpr int kStoredPasswordLength = 2 * kPasswordBlock;

// NUL bytes appended up to the next multiple of `blockLength`; an empty text becomes one
// whole block; a text whose length is a multiple already stays as it is.
QByteArray PadWithZeros(const QByteArray& text, int blockLength);

// The text upper-cased; each character shifts the number left by 4 bits and adds 0-9
// for "0"-"9", 10-15 for "A"-"F" and 0 for anything else.
quint32 HexPairToInt(const QByteArray& text);

// Exactly 1024 characters, each "0"-"9" or "A"-"F" (lower-case digits do not count).
bool IsStoredPasswordText(const QByteArray& text);

// The program's character substitution: each byte is lowered by an offset that
// alternates between two constants from one byte to the next (modulo 256).
QByteArray DescrambleText(const QByteArray& scrambled);
// Its inverse.
QByteArray scrambleText(const QByteArray& plain);

// Key (32 bytes) and initialisation vector (16 bytes), both scrambled.
struct PasswordKey {
    QByteArray scrambledKey;
    QByteArray scrambledVector;
    bool isValid() const { return scrambledKey.size() == 32 && scrambledVector.size() == 16; }
};

// "<configFolder>/wayfold/proxy-password.key".
QString passwordKeyPath();

// The user's key. With `create`, a missing key file is made first with a fresh random
// key and vector. Fails when the file cannot be made or read, or does not hold a key.
platform::Outcome<PasswordKey> loadPasswordKey(bool create);

// The stored text of `password`; empty on a failure of the cipher. A password whose
// length is a multiple of 512 gets one more block of NULs, so that every stored password
// has its end mark and reads back whole.
std::optional<QByteArray> EncryptStoredPassword(const QByteArray& password, const PasswordKey& key);

// The password of a stored text, or nothing when the text does not decipher to the
// padded form (a password, at least one NUL, and nothing but NULs after the first one):
// such a text was made with another key or is damaged and must not be used as a password.
// Pairs of digits go through HexPairToInt; a single last digit is ignored.
std::optional<QByteArray> DecryptStoredPassword(const QByteArray& stored, const PasswordKey& key);

// The same with the user's key file; encrypting makes the file when it is missing.
platform::Outcome<QByteArray> EncryptStoredPassword(const QByteArray& password);
std::optional<QByteArray> DecryptStoredPassword(const QByteArray& stored);

// Overwrites the bytes of a buffer that held a secret.
void wipeSecret(QByteArray& bytes);
void wipeSecret(QString& text);

} // namespace organizer
