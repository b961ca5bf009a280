/*
 * Checks how a proxy password is turned into stored text and back: padding with NULs, enciphering,
 * and writing as upper-case hex digits. The building blocks are tested first, then whole round
 * trips with a key passed in, so that the results repeat. The last tests use the calls without a
 * key argument, which work with the user's key file, and check when that file is made, used or
 * refused. These share one path, so init removes the file before each test.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/update/proxy_password.h"
#include "platform/private_file.h"

#include <QFile>

#include <sys/stat.h>

using namespace organizer;

namespace {

// Builds a repeatable key of 32 bytes and a vector of 16. PasswordKey takes both in scrambled
// form, so they pass through scrambleText first. Seeds 5 and 6 differ in every key byte, which
// gives the "other key" row a truly different key.
PasswordKey fixedKey(char seed) {
    QByteArray key(32, '\0'), vector(16, '\0');
    for (int i = 0; i < 32; ++i)
        key[i] = char(seed + i * 7);
    for (int i = 0; i < 16; ++i)
        vector[i] = char(seed * 3 + i);
    return {scrambleText(key), scrambleText(vector)};
}

} // namespace

class TestProxyPassword : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, so each one starts without
    // a key file.
    void init() { QFile::remove(passwordKeyPath()); }

    void padWithZeros_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        // Even an empty text fills one block, so there is always something to encipher.
        QTest::newRow("empty is one block") << QByteArray() << 512;
        QTest::newRow("short") << QByteArray("secret") << 512;
        QTest::newRow("511") << QByteArray(511, 'x') << 512;
        // A text that already fills its block gets no NUL at all. The end mark that a 512-byte
        // password needs is therefore not the work of this function alone; see the round trip
        // below.
        QTest::newRow("512 stays") << QByteArray(512, 'x') << 512;
        QTest::newRow("600") << QByteArray(600, 'x') << 1024;
        QTest::newRow("block 16") << QByteArray(17, 'x') << 32;
    }
    void padWithZeros() {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        // The block size is not a column: only the row that expects 32 uses blocks of 16, so a new
        // row with another block size needs a change here.
        const int block = length == 32 ? 16 : 512;
        const QByteArray padded = PadWithZeros(text, block);
        QCOMPARE(padded.size(), length);
        QVERIFY(padded.startsWith(text));
        // For the 512 row both sides are empty, so this also shows that nothing was appended.
        QCOMPARE(padded.mid(text.size()), QByteArray(length - text.size(), '\0'));
    }

    void hexPairToInt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<quint32>("number");
        QTest::newRow("00") << QByteArray("00") << 0u;
        QTest::newRow("FF") << QByteArray("FF") << 255u;
        QTest::newRow("lower case") << QByteArray("a5") << 0xA5u;
        // A character that is no hex digit counts as 0 without spoiling its neighbour: G1 is 0 *
        // 16 + 1.
        QTest::newRow("other counts 0") << QByteArray("G1") << 1u;
        // A lone digit is the low one, giving 7 and not 0x70.
        QTest::newRow("one digit") << QByteArray("7") << 7u;
        QTest::newRow("empty") << QByteArray() << 0u;
    }
    void hexPairToInt() {
        QFETCH(QByteArray, text);
        QFETCH(quint32, number);
        QCOMPARE(HexPairToInt(text), number);
    }

    void storedTextForm_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("stored");
        QTest::newRow("1024 upper") << QByteArray(1024, 'A') << true;
        QTest::newRow("1024 digits") << QByteArray(1024, '9') << true;
        // The form is strict: exactly 1024 digits, upper case only. One wrong character at the end
        // is enough to fail, so the whole text has to be looked at.
        QTest::newRow("lower case") << QByteArray(1023, 'A') + 'a' << false;
        QTest::newRow("1023") << QByteArray(1023, 'A') << false;
        // Whole blocks are not enough: the two-block text of a long password does not count as the
        // stored form either.
        QTest::newRow("2048") << QByteArray(2048, 'A') << false;
        QTest::newRow("G") << QByteArray(1023, '0') + 'G' << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void storedTextForm() {
        QFETCH(QByteArray, text);
        QFETCH(bool, stored);
        QCOMPARE(IsStoredPasswordText(text), stored);
    }

    void scrambleRoundTrip() {
        // Every byte value is covered once, so a value that two inputs share after scrambling
        // would show up in the way back.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QByteArray scrambled = scrambleText(all);
        QVERIFY(scrambled != all);
        QCOMPARE(DescrambleText(scrambled), all);
        // The offset alternates: equal bytes side by side scramble differently.
        const QByteArray pair = scrambleText("aa");
        QVERIFY(pair[0] != pair[1]);
    }

    // Stored lengths and round trips of the password lengths that matter.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("storedLength");
        // One block of 512 bytes is written with two hex digits per byte, hence 1024.
        QTest::newRow("empty") << QByteArray() << 1024;
        QTest::newRow("plain") << QByteArray("s3cret pass") << 1024;
        QTest::newRow("8-bit") << QByteArray("p\xe4\xdf\xff") << 1024;
        // The longest password that fits one block: 511 bytes and a single NUL.
        QTest::newRow("511") << QByteArray(511, 'q') << 1024;
        // A full block keeps its end mark in one more block and reads back whole.
        QTest::newRow("512") << QByteArray(512, 'q') << 2048;
        QTest::newRow("600") << QByteArray(600, 'q') << 2048;
    }
    void roundTrip() {
        QFETCH(QByteArray, password);
        QFETCH(int, storedLength);
        const PasswordKey key = fixedKey(5);
        const auto stored = EncryptStoredPassword(password, key);
        QVERIFY(stored);
        QCOMPARE(stored->size(), storedLength);
        // Passwords of 512 bytes and more encipher and read back, yet their 2048 digits fail the
        // stored form check.
        QCOMPARE(IsStoredPasswordText(*stored), storedLength == 1024);
        for (char c : *stored)
            QVERIFY((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        QCOMPARE(EncryptStoredPassword(password, key), stored); // fixed key and vector
        const auto back = DecryptStoredPassword(*stored, key);
        QVERIFY(back);
        QCOMPARE(*back, password);
        // Lower-case digits decipher alike; a single last digit is ignored.
        QCOMPARE(DecryptStoredPassword(stored->toLower() + 'F', key), back);
    }

    void emptyPasswordIsOneBlockOfNuls() {
        const PasswordKey key = fixedKey(9);
        const auto stored = EncryptStoredPassword(QByteArray(), key);
        QVERIFY(stored);
        // The whole block deciphers to NULs only.
        QCOMPARE(DecryptStoredPassword(*stored, key), std::optional<QByteArray>(QByteArray()));
        // A block of plain NULs would be written as 1024 zeros, so this shows that the padding is
        // enciphered too.
        QVERIFY(*stored != QByteArray(1024, '0'));
    }

    // Texts that do not decipher to a password and its NULs are unreadable, never a
    // password.
    void unreadable_data() {
        QTest::addColumn<QByteArray>("stored");
        // This must be the key that unreadable() uses. With a different one every row would fail
        // for the wrong key, and the damage would go untested.
        const PasswordKey key = fixedKey(5);
        const QByteArray good = *EncryptStoredPassword("password", key);
        QTest::newRow("other key") << *EncryptStoredPassword("password", fixedKey(6));
        QByteArray flipped = good;
        // Digit 1000 belongs to byte 500, far behind the eight password bytes, so the damage shows
        // only because the NULs after the password are checked as well.
        flipped[1000] = flipped[1000] == '0' ? '1' : '0'; // damages the last block
        QTest::newRow("damaged") << flipped;
        // 1000 digits make 500 bytes, which is not a whole number of blocks.
        QTest::newRow("not whole blocks") << good.left(1000);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("password");
    }
    void unreadable() {
        QFETCH(QByteArray, stored);
        QCOMPARE(DecryptStoredPassword(stored, fixedKey(5)), std::nullopt);
    }

    void userKeyFileIsMadeOncePrivately() {
        QVERIFY(!QFile::exists(passwordKeyPath()));
        // Nothing to decipher with before a password was ever stored.
        QCOMPARE(DecryptStoredPassword(QByteArray(1024, 'A')), std::nullopt);
        QVERIFY(!QFile::exists(passwordKeyPath()));

        const auto stored = EncryptStoredPassword(QByteArray("proxy-pass"));
        QVERIFY2(stored, qPrintable(stored.error()));
        QVERIFY(platform::isPrivateFile(passwordKeyPath()));
        QCOMPARE(DecryptStoredPassword(*stored), std::optional<QByteArray>("proxy-pass"));
        // The file stays: the same key again.
        QCOMPARE(EncryptStoredPassword(QByteArray("proxy-pass")).value(), stored.value());

        // A fresh user key: the old text is unreadable, not a wrong password.
        QVERIFY(QFile::remove(passwordKeyPath()));
        // Storing a password makes the new key file, so the next line fails on a different key and
        // not on a missing one.
        QVERIFY(EncryptStoredPassword(QByteArray("other")));
        QCOMPARE(DecryptStoredPassword(*stored), std::nullopt);
    }

    void damagedKeyFileGivesNoKey() {
        QFile file(passwordKeyPath());
        // The outcome Created also proves that no key file was there before, so the content under
        // test is really this one.
        QCOMPARE(platform::createPrivateFile(passwordKeyPath(), "not a key\n").value(),
                 platform::CreateOutcome::Created);
        const auto stored = EncryptStoredPassword(QByteArray("x"));
        QVERIFY(!stored);
        // The error names the file, so the user can find what has to be repaired.
        QVERIFY(stored.error().contains(QStringLiteral("proxy-password.key")));
        // Never overwritten: a stored password might still match a repaired file.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a key\n"));
    }

    // A key file that others may read or change is never used, whatever it holds; the
    // file is left as it is so that the user decides.
    void keyFileOthersCanReachIsRefused_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("0600") << 0600 << true;
        // Read permission for the owner is enough, since an existing key file is only read.
        QTest::newRow("0400") << 0400 << true;
        QTest::newRow("0644 world-readable") << 0644 << false;
        QTest::newRow("0640 group-readable") << 0640 << false;
        QTest::newRow("0620 group-writable") << 0620 << false;
        QTest::newRow("0602 world-writable") << 0602 << false;
    }
    void keyFileOthersCanReachIsRefused() {
        QFETCH(int, mode);
        QFETCH(bool, used);
        // This call makes the key file; its mode is then changed while the content stays valid, so
        // only the mode can decide the result.
        const auto stored = EncryptStoredPassword(QByteArray("proxy-pass"));
        QVERIFY(stored);
        const QByteArray path = QFile::encodeName(passwordKeyPath());
        QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);

        const auto again = EncryptStoredPassword(QByteArray("proxy-pass"));
        const QString& error = again.error();
        QCOMPARE(bool(again), used);
        // Deciphering follows the same rule as enciphering, but reports a refusal as unreadable,
        // without a reason.
        QCOMPARE(DecryptStoredPassword(*stored),
                 used ? std::optional<QByteArray>("proxy-pass") : std::nullopt);
        if (!used) {
            QVERIFY2(error.contains(QStringLiteral("proxy-password.key")), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("other users")), qPrintable(error));
        }
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        // The mask keeps the permission bits and drops the file type, so this shows that a refused
        // file did not have its mode corrected.
        QCOMPARE(int(st.st_mode & 07777), mode);
        ::chmod(path.constData(), 0600);
    }

    void privateFileIsNotReplaced() {
        const QString path = wayfold_test::sandboxFolder() + QStringLiteral("/once/file");
        QCOMPARE(platform::createPrivateFile(path, "first").value(),
                 platform::CreateOutcome::Created);
        // An existing file is a normal outcome and not an error, hence value() here too; the
        // caller tells the cases apart by Existed.
        QCOMPARE(platform::createPrivateFile(path, "second").value(),
                 platform::CreateOutcome::Existed);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first"));
        QVERIFY(platform::isPrivateFile(path));
    }
};

WAYFOLD_TEST(TestProxyPassword)
#include "tst_proxy_password.moc"
