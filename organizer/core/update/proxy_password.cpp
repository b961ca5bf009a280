/*
 * Enciphers the proxy password for storage and deciphers it again with a key kept per user.
 * loadPasswordKey reads the key file, or makes it first, and hands out a PasswordKey that is still
 * scrambled. The overloads that take a key build or check the padded block and send it through
 * runCipher, which unscrambles the key for the length of one call. The overloads without a key
 * join these steps and wipe the key afterwards. All cipher calls go through one table of libcrypto
 * functions, filled at first use, so complete() must be checked before any of its pointers is
 * called.
 */
#include "organizer/core/update/proxy_password.h"

#include "platform/folders.h"
#include "platform/private_file.h"

#include <QFile>
#include <QLibrary>

#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <cstddef>
#include <memory>
#include <type_traits>

namespace organizer {

namespace {

// The cipher library (libcrypto) is opened when a password or its key is first
// enciphered, deciphered or made, rather than linked: the programs then start without
// mapping and binding a large library that most of their runs never use.
struct CipherLibrary {
    // The types come from the OpenSSL declarations, so a pointer cannot drift from its function's
    // signature. decltype does not evaluate its operand, so this creates no link dependency.
    decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
    decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
    decltype(&EVP_aes_256_cbc) aes256Cbc = nullptr;
    decltype(&EVP_CipherInit_ex) init = nullptr;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
    decltype(&EVP_CipherUpdate) update = nullptr;
    decltype(&EVP_CipherFinal_ex) finish = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;

    bool complete() const {
        return newContext && freeContext && aes256Cbc && init && setPadding && update && finish &&
               randomBytes;
    }
};

// The library's functions, looked up once; complete() is false when it is missing.
const CipherLibrary& cipherLibrary() {
    // Initialised once, even with several threads calling. A failed lookup is kept too: the
    // library is not tried again until the program restarts.
    static const CipherLibrary library = [] {
        CipherLibrary c;
        const auto resolve = [](auto& function, const char* name) {
            // The major version of the headers picks the library file, so the signatures taken
            // from those headers match what is loaded. A missing library or symbol leaves the
            // pointer null, which complete() reports.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                QLibrary::resolve(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR, name));
        };
        resolve(c.newContext, "EVP_CIPHER_CTX_new");
        resolve(c.freeContext, "EVP_CIPHER_CTX_free");
        resolve(c.aes256Cbc, "EVP_aes_256_cbc");
        resolve(c.init, "EVP_CipherInit_ex");
        resolve(c.setPadding, "EVP_CIPHER_CTX_set_padding");
        resolve(c.update, "EVP_CipherUpdate");
        resolve(c.finish, "EVP_CipherFinal_ex");
        resolve(c.randomBytes, "RAND_bytes");
        return c;
    }();
    return library;
}

// Zeroes memory in a way the compiler may not leave out as a store nobody reads.
void wipeBytes(void* data, std::size_t size) {
    volatile auto* p = static_cast<volatile unsigned char*>(data);
    while (size-- > 0)
        *p++ = 0;
}

// The two offsets of the substitution, alternating from byte to byte.
constexpr unsigned char kScrambleOffsets[2] = {7, 13};
constexpr int kKeyBytes = 32;
constexpr int kVectorBytes = 16;
// Two hexadecimal digits a byte: 2 * (32 + 16) = 96.
constexpr qsizetype kKeyFileBytes = qsizetype(2) * (kKeyBytes + kVectorBytes);

bool isUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Deciphers the key material and wipes it again when it goes out of scope.
struct PlainKey {
    QByteArray key, vector;
    explicit PlainKey(const PasswordKey& k)
        : key(DescrambleText(k.scrambledKey)), vector(DescrambleText(k.scrambledVector)) {}
    ~PlainKey() {
        wipeSecret(key);
        wipeSecret(vector);
    }
    // A copy would share the buffers. Wiping one object would then detach it first and leave the
    // plain key in the other.
    PlainKey(const PlainKey&) = delete;
    PlainKey& operator=(const PlainKey&) = delete;
};

// Calls freeContext unchecked: a context exists only after runCipher has found the library
// complete.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { cipherLibrary().freeContext(ctx); }
};

// AES-256-CBC over whole blocks, in place, without padding.
bool runCipher(QByteArray& data, const PasswordKey& key, bool encrypt) {
    // The cipher functions take key and vector as bare pointers without lengths, so isValid() is
    // what keeps them from reading past the buffers. With padding off, a length that is not a
    // multiple of 16 could not be finished.
    if (!key.isValid() || data.isEmpty() || data.size() % 16 != 0)
        return false;
    const CipherLibrary& crypto = cipherLibrary();
    if (!crypto.complete())
        return false;
    const PlainKey plain(key);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(crypto.newContext());
    if (!ctx)
        return false;
    const auto* k = reinterpret_cast<const unsigned char*>(plain.key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(plain.vector.constData());
    // Padding is switched off after the init that sets up the context and before any data. Left
    // on, enciphering would add a block of 16 bytes behind the end of the buffer, and deciphering
    // would expect one.
    if (crypto.init(ctx.get(), crypto.aes256Cbc(), nullptr, k, iv, encrypt ? 1 : 0) != 1 ||
        crypto.setPadding(ctx.get(), 0) != 1)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    int out = 0, tail = 0;
    // CBC in place is safe for whole blocks: each output block overwrites only the input
    // block already consumed.
    if (crypto.update(ctx.get(), bytes, &out, bytes, int(data.size())) != 1 ||
        crypto.finish(ctx.get(), bytes + out, &tail) != 1 || out + tail != data.size())
        return false;
    return true; // freeing the context wipes its key schedule
}

std::optional<PasswordKey> parseKeyFile(const QByteArray& text) {
    const QByteArray digits = text.trimmed();
    if (digits.size() != kKeyFileBytes)
        return std::nullopt;
    // fromHex skips characters that are not digits without reporting them, so they have to be
    // refused beforehand.
    for (char c : digits)
        if (!isUpperHexDigit(c))
            return std::nullopt;
    QByteArray bytes = QByteArray::fromHex(digits);
    // The first 64 digits are the key, the last 32 the vector. Both are copies, so wiping the
    // joined bytes leaves them intact.
    PasswordKey key{bytes.left(kKeyBytes), bytes.mid(kKeyBytes, kVectorBytes)};
    wipeSecret(bytes);
    return key;
}

} // namespace

// Overwrites the buffer of this object alone: data() detaches from a buffer shared with another
// QByteArray, so every holder of a secret needs its own call.
void wipeSecret(QByteArray& bytes) {
    if (!bytes.isEmpty())
        wipeBytes(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

void wipeSecret(QString& text) {
    if (!text.isEmpty())
        wipeBytes(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}

QByteArray PadWithZeros(const QByteArray& text, int blockLength) {
    if (blockLength <= 0)
        return text;
    if (text.isEmpty())
        return QByteArray(blockLength, '\0');
    // With a block of 512, a text of 513 bytes leaves a rest of 1 and gets 511 NULs, 1024 bytes in
    // all.
    const qsizetype rest = text.size() % blockLength;
    if (rest == 0)
        return text;
    QByteArray padded = text;
    padded.append(QByteArray(blockLength - rest, '\0'));
    return padded;
}

quint32 HexPairToInt(const QByteArray& text) {
    quint32 number = 0;
    for (char c : text.toUpper()) {
        // "3F" gives 3 * 16 + 15 = 63. Beyond eight characters the upper bits are shifted out.
        number <<= 4;
        if (c >= '0' && c <= '9')
            number += quint32(c - '0');
        else if (c >= 'A' && c <= 'F')
            number += quint32(c - 'A' + 10);
    }
    return number;
}

bool IsStoredPasswordText(const QByteArray& text) {
    if (text.size() != kStoredPasswordLength)
        return false;
    for (char c : text)
        if (!isUpperHexDigit(c))
            return false;
    return true;
}

QByteArray DescrambleText(const QByteArray& scrambled) {
    QByteArray plain(scrambled.size(), '\0');
    // The cast back to char wraps modulo 256, which makes the two functions exact inverses: at an
    // even index 3 becomes 3 - 7 = 252, and 252 + 7 = 259 becomes 3 again.
    for (qsizetype i = 0; i < scrambled.size(); ++i)
        plain[i] = char(static_cast<unsigned char>(scrambled[i]) - kScrambleOffsets[i % 2]);
    return plain;
}

QByteArray scrambleText(const QByteArray& plain) {
    QByteArray scrambled(plain.size(), '\0');
    for (qsizetype i = 0; i < plain.size(); ++i)
        scrambled[i] = char(static_cast<unsigned char>(plain[i]) + kScrambleOffsets[i % 2]);
    return scrambled;
}

QString passwordKeyPath() {
    return platform::configFolder() + QStringLiteral("/wayfold/proxy-password.key");
}

platform::Outcome<PasswordKey> loadPasswordKey(bool create) {
    const QString path = passwordKeyPath();
    // An existing file is left alone even if it turns out unusable below; replacing it would make
    // every password enciphered with its key unreadable.
    if (create && !QFile::exists(path)) {
        const CipherLibrary& crypto = cipherLibrary();
        if (!crypto.complete())
            return platform::fail(
                QStringLiteral("the cipher library (libcrypto.so.%1) cannot be loaded")
                    .arg(OPENSSL_VERSION_MAJOR));
        QByteArray fresh(kKeyBytes + kVectorBytes, '\0');
        if (crypto.randomBytes(reinterpret_cast<unsigned char*>(fresh.data()), int(fresh.size())) !=
            1)
            return platform::fail(QStringLiteral("no random numbers for the proxy password key"));
        // Each form is wiped as soon as the next one has been made from it, on the failure path of
        // the file creation as well.
        QByteArray scrambled = scrambleText(fresh);
        wipeSecret(fresh);
        QByteArray text = scrambled.toHex().toUpper() + '\n';
        wipeSecret(scrambled);
        const platform::Outcome<platform::CreateOutcome> made =
            platform::createPrivateFile(path, text);
        wipeSecret(text);
        if (!made)
            return made.failure();
        // Existed: another program made it first; use that one.
    }
    // A key that others can read keeps no secret, and one that others can change can be
    // swapped for theirs: such a file is refused, never used as it is.
    platform::Outcome<QByteArray> read = platform::readPrivateFile(path, kKeyFileBytes + 2);
    if (!read)
        return read.failure();
    // The key is read back from the file even when it was just made here, so programs that start
    // together end up with the same one.
    std::optional<PasswordKey> key = parseKeyFile(read.value());
    wipeSecret(read.value());
    if (!key)
        return platform::fail(QStringLiteral("%1 does not hold a proxy password key").arg(path));
    return *key;
}

std::optional<QByteArray> EncryptStoredPassword(const QByteArray& password,
                                                const PasswordKey& key) {
    // The NUL after the password is its end mark; PadWithZeros adds the rest.
    QByteArray data = password;
    // An 8-character password becomes 9 bytes, then 512, then 1024 digits. Only this working copy
    // is wiped later; the caller's password stays as it was.
    data.append('\0');
    data = PadWithZeros(data, kPasswordBlock);
    if (!runCipher(data, key, true)) {
        wipeSecret(data);
        return std::nullopt;
    }
    QByteArray stored = data.toHex().toUpper();
    wipeSecret(data);
    return stored;
}

std::optional<QByteArray> DecryptStoredPassword(const QByteArray& stored, const PasswordKey& key) {
    QByteArray data;
    data.reserve(stored.size() / 2);
    for (qsizetype i = 0; i + 1 < stored.size(); i += 2)
        data.append(char(HexPairToInt(stored.mid(i, 2))));
    if (!runCipher(data, key, false)) {
        wipeSecret(data);
        return std::nullopt;
    }
    // Deciphering with a wrong key still succeeds as a cipher operation, so the padding is the
    // only sign of it. "ab" followed by NULs passes; a byte other than NUL after the first NUL, or
    // no NUL at all, is refused.
    const qsizetype end = data.indexOf('\0');
    bool padded = end >= 0;
    for (qsizetype i = end + 1; padded && i < data.size(); ++i)
        padded = data[i] == '\0';
    std::optional<QByteArray> password;
    // An end of 0 gives an empty password, which is a valid result and not the same as nothing.
    // left() copies here, so the wipe below does not reach the result.
    if (padded)
        password = data.left(end);
    wipeSecret(data);
    return password;
}

platform::Outcome<QByteArray> EncryptStoredPassword(const QByteArray& password) {
    platform::Outcome<PasswordKey> key = loadPasswordKey(true);
    if (!key)
        return key.failure();
    auto stored = EncryptStoredPassword(password, key.value());
    // Wiped before the result is looked at, so the failure path is covered too.
    wipeSecret(key.value().scrambledKey);
    wipeSecret(key.value().scrambledVector);
    if (!stored)
        return platform::fail(QStringLiteral("the proxy password could not be enciphered"));
    return *stored;
}

std::optional<QByteArray> DecryptStoredPassword(const QByteArray& stored) {
    // No key file is made here: a fresh key could not decipher a text stored earlier. A missing
    // key, a damaged text and a wrong key all give the same empty result.
    platform::Outcome<PasswordKey> key = loadPasswordKey(false);
    if (!key)
        return std::nullopt;
    auto password = DecryptStoredPassword(stored, key.value());
    wipeSecret(key.value().scrambledKey);
    wipeSecret(key.value().scrambledVector);
    return password;
}

} // namespace organizer
