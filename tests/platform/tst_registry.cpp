/*
 * Tests the settings store: a tree of keys with typed values in an SQLite file, reached through
 * RegistryKey and grouped by RegistryBatch, RegistryReads and RegistrySnapshot.
 * WAYFOLD_REGISTRY_FILE names the file; tests that need one of their own redirect it with
 * StoreFile, the others share a store that init() empties. What other programs see is checked with
 * a separate writer program or a plain SQLite connection. closeStore() ends this process's
 * session, which the tests do before they make the file unwritable, lock it or look at its journal
 * mode.
 */
#include "tests/support/wayfold_test.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "tests/support/small_disk.h"
#include "tests/support/store_faults.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

QString writerRig() {
    return QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/registry_writer/registry_writer");
}

// Points the store at a fresh file for the lifetime of the object.
class StoreFile {
public:
    // Only the variable changes here; no open store is closed. Programs started during the
    // object's life inherit the path, so it has to exist before they start.
    explicit StoreFile(const QString& path) : m_saved(qgetenv("WAYFOLD_REGISTRY_FILE")) {
        qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(path));
    }
    ~StoreFile() { qputenv("WAYFOLD_REGISTRY_FILE", m_saved); }

private:
    QByteArray m_saved;
};

// The code stays -1 unless the program ended by itself, so a failed start, a timeout and a crash
// look alike and differ from each real exit code.
struct RigRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The rig as another program starting on the store in use; with `bound` bound by the
// files' modes as any user is: root's rig runs without its capabilities, which would let
// it write where the modes forbid.
RigRun runRig(const QStringList& args, bool bound = false) {
    QProcess rig;
    if (bound && ::geteuid() == 0) {
        // When root starts a program, its capabilities come from the inheritable and the bounding
        // set. With both emptied the rig is still root by name but is held to the file modes.
        rig.start(QStringLiteral("setpriv"),
                  QStringList{"--bounding-set=-all", "--inh-caps=-all", "--", writerRig()} + args);
    } else {
        rig.start(writerRig(), args);
    }
    RigRun run;
    // False after the time limit and also when the program could not be started.
    if (!rig.waitForFinished(60000))
        return run;
    // After a crash the exit code has no meaning, so the exit status is asked first.
    run.code = rig.exitStatus() == QProcess::NormalExit ? rig.exitCode() : -1;
    run.out = rig.readAllStandardOutput();
    run.err = rig.readAllStandardError();
    return run;
}

// The store's own account of itself, asked past the settings store.
QByteArray rawPragma(const QString& file, const char* pragma) {
    // SQLite may hand out a connection even when opening fails, so it is closed on both paths;
    // closing or finalizing a null pointer does nothing. The read-only flag keeps the question
    // from creating the file.
    sqlite3* db = nullptr;
    QByteArray answer;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The answer was copied into the byte array before this, as the column's text goes away
        // with the statement.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

// A store that takes no writes, for a user who may still read it.
enum class NoWrites { FullDisk, ReadOnlyMount, UnwritableFolder };

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
private slots:
    // Removes what the test before left in the shared store. The result is dropped because
    // deleting a key that is not there counts as a failure.
    void init() { (void)RegistryKey::deleteKey(QStringLiteral("Software")); }

    void openCreatesKeyAndParents() {
        RegistryKey missing;
        // Without leave to create, a missing key is a failure with a reason, and the object stays
        // closed.
        QVERIFY(!missing.open("Software\\Wayfold\\TMainForm", false));
        QVERIFY(!missing.isOpen());
        QVERIFY(!missing.lastError().isEmpty());

        // Backslashes at both ends are trimmed from the path, and the two parents are created
        // along with the key.
        RegistryKey key("\\Software\\Wayfold\\TMainForm\\", true);
        QVERIFY(key.isOpen());
        QCOMPARE(key.path(), QString("Software\\Wayfold\\TMainForm"));
        QVERIFY(RegistryKey::keyExists("Software"));
        QVERIFY(RegistryKey::keyExists("Software\\Wayfold"));

        RegistryKey parent("Software\\Wayfold", false);
        QVERIFY(parent.isOpen());
        QVERIFY(parent.hasSubKeys());
        QCOMPARE(parent.subKeyNames(), QStringList{"TMainForm"});
        QVERIFY(!key.hasSubKeys());
    }

    void typedValues() {
        RegistryKey key("Software\\Wayfold", true);
        // The last of the 21 bytes, \xe9, is not valid UTF-8 by itself, so this holds only if text
        // is kept as bytes and not converted.
        QVERIFY(key.writeString("Path2Zentyr", QByteArray("C:\\Zentyr\\zyview.exe\xe9", 21)));
        QVERIFY(key.writeInteger("ProxyPort", -8080));
        // Starts with a zero byte, where anything treating the data as a C string would stop.
        const QByteArray binary("\0\x01\xff", 3);
        QVERIFY(key.writeBinary("MinMaxPos", binary));
        QVERIFY(key.writeString("Empty", QByteArray()));

        QCOMPARE(*key.readString("Path2Zentyr"), QByteArray("C:\\Zentyr\\zyview.exe\xe9", 21));
        QCOMPARE(*key.readInteger("ProxyPort"), -8080);
        QCOMPARE(*key.readBinary("MinMaxPos"), binary);
        // An empty string is a stored value: reading it succeeds, unlike reading a name that was
        // never written.
        const auto empty = key.readString("Empty");
        QVERIFY(empty.ok());
        QVERIFY(empty->isEmpty());

        QCOMPARE(key.valueType("ProxyPort"), ValueType::Integer);
        QCOMPARE(key.valueType("Path2Zentyr"), ValueType::String);
        QCOMPARE(key.valueType("MinMaxPos"), ValueType::Binary);
        QCOMPARE(key.valueType("Nothing"), ValueType::None);
        QVERIFY(key.valueExists("Empty"));
        QVERIFY(!key.valueExists("Nothing"));
    }

    void missingAndMistypedReadsFailApart() {
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(key.writeString("ProxyPort", "8080"));
        // Reading does not convert: the text "8080" is no integer, and valueOr() falls back to the
        // caller's 42.
        const auto mistyped = key.readInteger("ProxyPort");
        QCOMPARE(mistyped.status, ReadStatus::WrongType);
        QCOMPARE(mistyped.valueOr(42), 42);
        QCOMPARE(key.readBinary("ProxyPort").status, ReadStatus::WrongType);
        QCOMPARE(key.readInteger("ProxyType").status, ReadStatus::Missing);
        QCOMPARE(key.readString("ProxyType").status, ReadStatus::Missing);

        // A write replaces a value of another type.
        QVERIFY(key.writeInteger("ProxyPort", 3128));
        QCOMPARE(*key.readInteger("ProxyPort"), 3128);
        QCOMPARE(key.readString("ProxyPort").status, ReadStatus::WrongType);

        // A key that was never opened gives a third status, apart from Missing and WrongType.
        RegistryKey closed;
        QCOMPARE(closed.readString("x").status, ReadStatus::Failed);
        QVERIFY(!closed.writeString("x", "y"));
    }

    // Writing a value as it is stored already changes nothing in the store (here: no row is
    // updated, which a trigger would refuse); another type or other data is written.
    void unchangedWritesLeaveTheStoreAlone_data() {
        // Types travel as int and numbers as text so that one pair of columns serves all three
        // kinds; the write lambda below turns them back.
        QTest::addColumn<int>("storedType");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("writtenType");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("updates");
        const int text = int(ValueType::String), number = int(ValueType::Integer),
                  binary = int(ValueType::Binary);
        QTest::newRow("same text")
            << text << QByteArray("abc") << text << QByteArray("abc") << false;
        // A null and an empty byte array are the same stored text.
        QTest::newRow("same empty text") << text << QByteArray() << text << QByteArray("") << false;
        QTest::newRow("same number")
            << number << QByteArray("-7") << number << QByteArray("-7") << false;
        QTest::newRow("same bytes")
            << binary << QByteArray("\0\xff", 2) << binary << QByteArray("\0\xff", 2) << false;
        QTest::newRow("other text")
            << text << QByteArray("abc") << text << QByteArray("abd") << true;
        QTest::newRow("other number")
            << number << QByteArray("1") << number << QByteArray("0") << true;
        // The data reads "1" both times; the type alone makes this a change.
        QTest::newRow("text becomes number")
            << text << QByteArray("1") << number << QByteArray("1") << true;
        QTest::newRow("bytes become text")
            << binary << QByteArray("x") << text << QByteArray("x") << true;
        QTest::newRow("empty bytes become empty text")
            << binary << QByteArray() << text << QByteArray() << true;
    }
    void unchangedWritesLeaveTheStoreAlone() {
        QFETCH(int, storedType);
        QFETCH(QByteArray, stored);
        QFETCH(int, writtenType);
        QFETCH(QByteArray, written);
        QFETCH(bool, updates);
        // Picks the typed write for a row's type number. Text takes the default branch.
        const auto write = [](RegistryKey& key, const QString& name, int type,
                              const QByteArray& data) {
            switch (ValueType(type)) {
            case ValueType::Integer:
                return key.writeInteger(name, data.toInt());
            case ValueType::Binary:
                return key.writeBinary(name, data);
            default:
                return key.writeString(name, data);
            }
        };
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(write(key, "Value", storedType, stored));
        // From here an update of a value row fails with the text "updated". A write that is
        // skipped as unchanged therefore succeeds, and one that reaches the row is refused, which
        // makes the difference visible.
        QVERIFY(wayfold_test::storeSql("CREATE TRIGGER refuse_update BEFORE UPDATE ON reg_value "
                                       "BEGIN SELECT RAISE(ABORT, 'updated'); END;"));
        // The other spelling must find the same value, and must not count as a change by itself.
        const Outcome<> wrote = write(key, "VALUE", writtenType, written);
        // Dropped before the checks: init() deletes keys, not triggers, so a check failing earlier
        // would leave it to the tests that follow.
        QVERIFY(wayfold_test::storeSql("DROP TRIGGER refuse_update"));
        QCOMPARE(wrote.ok(), !updates);
        if (updates) {
            QVERIFY(wrote.error().contains(QStringLiteral("updated")));
            // The outcome and the key report the same reason, and the subject names the value as
            // the caller spelled it.
            QCOMPARE(wrote.error(), key.lastError());
            QCOMPARE(wrote.subject(), QStringLiteral("VALUE"));
        }
        // Holds for both kinds of row: a skipped write changed nothing and a refused one was
        // undone.
        QCOMPARE(int(key.valueType("Value")), storedType);
        QCOMPARE(key.valueNames(), QStringList{"Value"});
        // Without the trigger the changed value is stored.
        QVERIFY(write(key, "Value", writtenType, written));
        QCOMPARE(int(key.valueType("Value")), writtenType);
        // A key deleted meanwhile still fails the write, changed or not.
        RegistryKey gone("Software\\Wayfold\\Gone", true);
        QVERIFY(write(gone, "Value", storedType, stored));
        QVERIFY(RegistryKey::deleteKey("Software\\Wayfold\\Gone"));
        // The data equals what was last written through this key, but "unchanged" must not be
        // answered for a value whose key is gone.
        QVERIFY(!write(gone, "Value", storedType, stored));
    }

    // A batch's writes are committed together when the outermost batch ends: another
    // connection sees none of them before and all after; a write that fails in it (here
    // refused by a trigger) leaves the others in place; keys made in it are kept.
    void batchCommitsItsWritesTogether() {
        // Looks through a connection of its own, which sees committed rows only. It gives 1 for a
        // visible value, 0 for none and -1 when the query failed. Names must be passed in lower
        // case, as they are compared with the folded column.
        const auto storedElsewhere = [](const char* name) {
            sqlite3* db = nullptr;
            int count = -1;
            if (sqlite3_open(QFile::encodeName(RegistryKey::storeFile()).constData(), &db) ==
                SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, "SELECT count(*) FROM reg_value WHERE name_fold = ?", -1,
                                   &st, nullptr);
                sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW)
                    count = sqlite3_column_int(st, 0);
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
            return count;
        };
        RegistryKey key("Software\\Wayfold", true);
        // Writes of this one name fail until restoreStoreWrites().
        QVERIFY(wayfold_test::failStoreWritesOf("refused", "no"));
        {
            RegistryBatch outer;
            QVERIFY(key.writeInteger("First", 1));
            {
                RegistryBatch inner;
                QVERIFY(key.writeString("Second", "2"));
                // The refused write must not undo First and Second, nor spoil the batch for Third.
                QVERIFY(!key.writeString("Refused", "x"));
                RegistryKey made("Software\\Wayfold\\Made", true);
                QVERIFY(made.writeInteger("Third", 3));
                // Committing the inner batch succeeds but publishes nothing; the two counts of 0
                // below show that the outer one decides.
                QVERIFY(inner.commit());
            }
            QCOMPARE(storedElsewhere("first"), 0);
            QCOMPARE(storedElsewhere("third"), 0);
            // The batch's own process reads its writes before they are committed.
            QCOMPARE(*key.readString("Second"), QByteArray("2"));
            QVERIFY(outer.commit());
            // Counted while the batch object still exists, so it is commit() that stores the
            // writes, not the end of the block.
            QCOMPARE(storedElsewhere("first"), 1);
        }
        QVERIFY(wayfold_test::restoreStoreWrites());
        QCOMPARE(storedElsewhere("second"), 1);
        QCOMPARE(storedElsewhere("third"), 1);
        QCOMPARE(storedElsewhere("refused"), 0);
        QVERIFY(RegistryKey::keyExists("Software\\Wayfold\\Made"));
        // After the batch every write commits at once again.
        QVERIFY(key.writeInteger("Later", 4));
        QCOMPARE(storedElsewhere("later"), 1);
    }

    // Reads made together see the store as it was at the first of them, while other
    // programs write undisturbed; a write of their own, alone or in a batch, is stored at
    // once, and the reads after it see everything written meanwhile.
    void readsTogetherSeeOneStoreUntilTheyWrite() {
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(key.writeInteger("Shared0", 7));
        // The rig appends a running number to the prefix and stores that number as the value. With
        // a count of 1 the prefix "Shared" sets Shared0 to 0, so a 7 read afterwards is the old
        // state.
        const auto otherWrites = [](const char* prefix) {
            QProcess writer;
            writer.start(writerRig(), {"write", "Software\\Wayfold", prefix, "1"});
            return writer.waitForFinished(15000) && writer.exitCode() == 0;
        };
        // Gives the value as another program reads it, or nothing if it cannot.
        const auto otherReads = [](const char* name) {
            QProcess reader;
            reader.start(writerRig(), {"read", "Software\\Wayfold", name});
            reader.waitForFinished(15000);
            return reader.readAllStandardOutput();
        };
        {
            RegistryReads reads;
            QCOMPARE(*key.readInteger("Shared0"), 7);
            QVERIFY(otherWrites("Shared"));
            // The other program's 0 is committed by now, but these reads began before it.
            QCOMPARE(*key.readInteger("Shared0"), 7);
            // In WAL mode SQLite refuses to turn a read transaction into a writing one once
            // somebody else has written since it began. The shared view has to be given up first,
            // which is why the next read finds the 0.
            QVERIFY(key.writeString("Own", "mine"));
            QCOMPARE(otherReads("Own"), QByteArray("mine"));
            QCOMPARE(*key.readInteger("Shared0"), 0);
        }
        {
            RegistryReads reads;
            QCOMPARE(*key.readInteger("Shared0"), 0);
            QVERIFY(otherWrites("Shared"));
            {
                // The same through a batch: its commit must reach the file even though the
                // surrounding reads were begun earlier.
                RegistryBatch batch;
                QVERIFY(key.writeString("Batched", "yes"));
                QVERIFY(batch.commit());
            }
            QCOMPARE(otherReads("Batched"), QByteArray("yes"));
            // Grouped reads may be nested; a write inside both levels still goes through.
            RegistryReads inner;
            QVERIFY(key.writeInteger("Shared0", 5));
            QCOMPARE(otherReads("Own"), QByteArray("mine"));
        }
        // The write outlives the end of both groups.
        QCOMPARE(*key.readInteger("Shared0"), 5);
    }

    void namesIgnoreCase() {
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(key.writeInteger("UseSameBackGround", 1));
        RegistryKey other("SOFTWARE\\wayfold", false);
        QVERIFY(other.isOpen());
        QCOMPARE(*other.readInteger("UseSameBackground"), 1);
        // A third spelling replaces the value made above instead of adding a second one.
        QVERIFY(other.writeInteger("usesamebackground", 0));
        QCOMPARE(*key.readInteger("UseSameBackGround"), 0);
        // One value, keeping the spelling it was created with.
        QCOMPARE(key.valueNames(), QStringList{"UseSameBackGround"});

        RegistryKey sub("software\\WAYFOLD\\TMainForm", true);
        // Opening for creation finds the key under its other spelling, so the parent lists one
        // subkey, named as it was first made.
        RegistryKey sub2("Software\\Wayfold\\tmainform", true);
        QCOMPARE(key.subKeyNames(), QStringList{"TMainForm"});
        QVERIFY(key.writeInteger("b", 1) && key.writeInteger("A", 2) && key.writeInteger("c", 3));
        // Names are listed in order without regard to case; by plain byte order UseSameBackGround
        // would come before b.
        QCOMPARE(key.valueNames(), (QStringList{"A", "b", "c", "UseSameBackGround"}));
    }

    void deleteValuesAndKeys() {
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(key.writeString("MRU", "a"));
        QVERIFY(key.deleteValue("mru"));
        QVERIFY(!key.valueExists("MRU"));
        // Deleting a value that is not there is reported as a failure.
        QVERIFY(!key.deleteValue("MRU"));

        RegistryKey attr("Software\\Wayfold\\Comment\\Deep", true);
        QVERIFY(attr.writeInteger("Foreground", 5));
        RegistryKey sibling("Software\\WayfoldX", true); // shares the name's prefix
        QVERIFY(sibling.writeInteger("Keep", 1));
        QVERIFY(key.writeInteger("Stay", 1));

        // Takes the whole subtree, and finds it in another case. Comment itself was made only as
        // the parent of Deep.
        QVERIFY(key.deleteSubKey("COMMENT"));
        QVERIFY(!RegistryKey::keyExists("Software\\Wayfold\\Comment"));
        QVERIFY(!RegistryKey::keyExists("Software\\Wayfold\\Comment\\Deep"));
        // The object outlives its key: writing through it fails and must not bring the key back,
        // while reading says Missing, not Failed.
        QVERIFY(!attr.exists());
        QVERIFY(!attr.writeInteger("Foreground", 6)); // the key is gone
        QCOMPARE(attr.readInteger("Foreground").status, ReadStatus::Missing);
        QCOMPARE(*key.readInteger("Stay"), 1);

        QVERIFY(RegistryKey::deleteKey("software\\wayfold"));
        QVERIFY(!key.exists());
        QVERIFY(!RegistryKey::deleteKey("Software\\Wayfold"));
        // The subtree ends at a separator: WayfoldX begins with the deleted name but is a key
        // beside it.
        QCOMPARE(*sibling.readInteger("Keep"), 1);
        // An empty path names no key and must not be taken for the root of all of them.
        QVERIFY(!RegistryKey::deleteKey(""));
        // Recreating a deleted key starts empty.
        QVERIFY(key.open("Software\\Wayfold", true));
        QVERIFY(key.valueNames().isEmpty());
    }

    void storeFileIsPrivate() {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet; the store has to make it.
        const QString file = dir.filePath("sub/store.db");
        StoreFile store(file);
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY2(key.isOpen(), qPrintable(key.lastError()));
        // The write brings the -wal and -shm files into being. They hold the same settings as the
        // store, so the loop asks for mode 0600 on all three.
        QVERIFY(key.writeString("VarName", "x"));
        for (const QString& path : {file, file + "-wal", file + "-shm"}) {
            struct stat st {};
            QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0600u);
        }
    }

    void defaultFileLiesInTheConfigFolder() {
        const QByteArray saved = qgetenv("WAYFOLD_REGISTRY_FILE");
        qunsetenv("WAYFOLD_REGISTRY_FILE");
        const QString file = RegistryKey::storeFile();
        // Put back before the checks, which return at once when they fail. storeFile() has to look
        // at the variable at the time of the call, not once at the start.
        qputenv("WAYFOLD_REGISTRY_FILE", saved);
        QCOMPARE(file, configFolder() + "/wayfold/registry.db");
        // Makes sure that the default, too, lies in the sandbox and not in the user's own folder.
        QVERIFY(file.startsWith(wayfold_test::sandboxFolder()));
    }

    void unusableStoreFails() {
        // No folder can be made under /proc, not even by root, so the store can be neither created
        // nor opened.
        StoreFile store("/proc/wayfold-no-such/store.db");
        RegistryKey key;
        QVERIFY(!key.open("Software\\Wayfold", true));
        QVERIFY(key.lastError().contains("settings store"));
        // Has no way to report an error and answers no.
        QVERIFY(!RegistryKey::keyExists("Software"));
    }

    void storeThatTakesNoWritesIsReadAsStored_data() {
        QTest::addColumn<NoWrites>("fault");
        QTest::newRow("full disk") << NoWrites::FullDisk;
        QTest::newRow("read-only mount") << NoWrites::ReadOnlyMount;
        QTest::newRow("a 0400 file in a 0500 folder") << NoWrites::UnwritableFolder;
    }

    void storeThatTakesNoWritesIsReadAsStored() {
        QFETCH(NoWrites, fault);
        WAYFOLD_SMALL_DISK(disk, 256);
        const QString folder = disk.filePath("wayfold");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/registry.db";
        StoreFile store(file);
        {
            // The key lives in a block of its own so that it is gone before the store is closed.
            RegistryKey key("Software\\Norvik\\Kestrum", true);
            QVERIFY2(key.writeString("Serial_ComPortName", "/dev/ttyS6"),
                     qPrintable(key.lastError()));
            QVERIFY(key.writeInteger("Serial_ComPortBaud", 6));
        }
        // As the program that wrote it ends: its log goes into the file.
        RegistryKey::closeStore();
        const QByteArray native = QFile::encodeName(file);
        const QByteArray nativeFolder = QFile::encodeName(folder);
        switch (fault) {
        case NoWrites::FullDisk:
            // The faults come after the store was written and closed; setting it up would fail
            // with them in place.
            QVERIFY(disk.fill());
            break;
        case NoWrites::ReadOnlyMount:
            QVERIFY(disk.setReadOnly(true));
            break;
        case NoWrites::UnwritableFolder:
            // The file is changed before its folder. At 0500 the folder can still be entered but
            // takes no new files, so SQLite cannot make a -wal or -shm beside the store.
            QCOMPARE(::chmod(native.constData(), 0400), 0);
            QCOMPARE(::chmod(nativeFolder.constData(), 0500), 0);
            break;
        }

        // Another program starting now reads what was stored.
        const RigRun run = runRig({"read", "Software\\Norvik\\Kestrum", "serial_comportname"},
                                  fault == NoWrites::UnwritableFolder);
        // The rig's own error text is shown when it could not read.
        QVERIFY2(run.code == 0, run.err.constData());
        QCOMPARE(run.out, QByteArray("/dev/ttyS6"));

        // So does this one, and a write still fails with the system's reason (root's
        // writes pass the modes: there the rig stood for this process).
        if (fault != NoWrites::UnwritableFolder || ::geteuid() != 0) {
            RegistryKey key("Software\\Norvik\\Kestrum", false);
            QVERIFY2(key.isOpen(), qPrintable(key.lastError()));
            QCOMPARE(key.readInteger("Serial_ComPortBaud").valueOr(-1), 6);
            // A store that cannot be written is no read failure: the values read are the stored
            // ones.
            QCOMPARE(RegistryKey::readFailure(), QString());
            // The refused write must leave the 6 in place, as the read after it checks.
            QVERIFY(!key.writeInteger("Serial_ComPortBaud", 4));
            QVERIFY2(key.lastError().contains("settings store"), qPrintable(key.lastError()));
            QCOMPARE(key.readInteger("Serial_ComPortBaud").valueOr(-1), 6);
        }
        // Closed while the fault still holds, then everything is put back: a folder left at 0500
        // could not be emptied by a user other than root.
        RegistryKey::closeStore();
        ::chmod(nativeFolder.constData(), 0700);
        disk.unfill();
        disk.setReadOnly(false);
    }

    void heldStoreIsTriedOnceAndSaysWhy() {
        QTemporaryDir dir;
        const QString file = dir.filePath("registry.db");
        StoreFile store(file);
        {
            RegistryKey key("Software\\Norvik\\Kestrum", true);
            QVERIFY(key.writeInteger("Serial_ComPortBaud", 6));
        }
        // Ends the session, so that the next open has to go to the file and meets the holder's
        // lock.
        RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());

        RegistryKey key;
        // The key does exist; what fails is the store, and SQLite's reason has to reach both the
        // key and the store-wide readFailure().
        QVERIFY(!key.open("Software\\Norvik\\Kestrum", false));
        QVERIFY2(key.lastError().contains("database is locked"), qPrintable(key.lastError()));
        QVERIFY2(RegistryKey::readFailure().contains("database is locked"),
                 qPrintable(RegistryKey::readFailure()));
        // Answers no for a stored key, so a caller who must tell "absent" from "unreadable" has to
        // ask readFailure() as well.
        QVERIFY(!RegistryKey::keyExists("Software\\Norvik\\Kestrum"));

        // The holder lets go: this session keeps its answer (what it holds now are its
        // defaults), without trying the store at every value.
        QVERIFY(holder.release());
        // Released, yet still refused: the failure is remembered for the session.
        QVERIFY(!key.open("Software\\Norvik\\Kestrum", false));
        QVERIFY(!RegistryKey::readFailure().isEmpty());

        // The next session reads what was stored.
        RegistryKey::closeStore();
        // closeStore() also forgets the failure, and the same key object can be used again.
        QVERIFY2(key.open("Software\\Norvik\\Kestrum", false), qPrintable(key.lastError()));
        QCOMPARE(key.readInteger("Serial_ComPortBaud").valueOr(-1), 6);
        QCOMPARE(RegistryKey::readFailure(), QString());
    }

    void readingChangesNothingOfTheStore() {
        QTemporaryDir dir;
        const QString file = dir.filePath("registry.db");
        StoreFile store(file);
        RegistryKey key;

        // No store yet: none is made, and nothing failed.
        QVERIFY(!key.open("Software\\Wayfold", false));
        QVERIFY(!RegistryKey::keyExists("Software"));
        QVERIFY(!QFileInfo::exists(file));
        // A missing file means no settings so far, which callers must be able to tell from a store
        // they could not read.
        QCOMPARE(RegistryKey::readFailure(), QString());

        // A file that holds nothing yet stays as it is.
        { QVERIFY(QFile(file).open(QIODevice::WriteOnly)); }
        QVERIFY(!key.open("Software\\Wayfold", false));
        // Still no bytes: no tables were written just because somebody looked.
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(RegistryKey::readFailure(), QString());
        // Removed so that the statements below build the store from nothing, in a journal mode of
        // their choosing.
        QVERIFY(QFile::remove(file));

        // A store in another journal mode is read as it is, and keeps its mode.
        QVERIFY(wayfold_test::storeSql(
            "PRAGMA journal_mode=DELETE;"
            "CREATE TABLE reg_key(path_fold TEXT PRIMARY KEY, path TEXT NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE reg_value(key_fold TEXT NOT NULL, name_fold TEXT NOT NULL,"
            " name TEXT NOT NULL, type INTEGER NOT NULL, data,"
            " PRIMARY KEY(key_fold, name_fold)) WITHOUT ROWID;"
            "INSERT INTO reg_key VALUES('software', 'Software'),"
            " ('software\\wayfold', 'Software\\Wayfold');"
            "INSERT INTO reg_value VALUES('software\\wayfold', 'counter', 'Counter', 4, 57);"));
        // The rows were inserted by hand with lower-case folded names, which is how the mixed-case
        // path and name find them. The number 4 in the type column has to be read as an integer.
        QVERIFY2(key.open("Software\\Wayfold", false), qPrintable(key.lastError()));
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 57);
        QCOMPARE(key.valueNames(), QStringList{"Counter"});
        RegistryKey::closeStore();
        // Asked after closing and through a separate read-only connection, so the answer is what
        // the file itself says.
        QCOMPARE(rawPragma(file, "PRAGMA journal_mode"), QByteArray("delete"));
        QVERIFY(!QFileInfo::exists(file + "-wal"));
    }

    void snapshotWritesOnlyWhatChangedSinceIt() {
        // What the user had stored, which a program could not read at its start.
        {
            // None of the three values equals its default below, so a default that slips into the
            // store shows at once.
            RegistryKey key("Software\\Norvik\\Kestrum", true);
            QVERIFY(key.writeInteger("Serial_ComPortBaud", 6));
            QVERIFY(key.writeInteger("ShowLicense", 0));
            QVERIFY(key.writeString("TCPClient_IPAddress", "10.0.0.7"));
        }
        // The program's defaults, and its save of them.
        int baud = 4, license = 1;
        QByteArray address = "192.168.1.60";
        // Captures the variables by reference: each later run saves what they hold at that time,
        // which is how the test plays a changed setting.
        const auto save = [&] {
            RegistryBatch batch;
            RegistryKey key("Software\\Norvik\\Kestrum", true);
            QVERIFY(key.writeInteger("Serial_ComPortBaud", baud));
            QVERIFY(key.writeInteger("ShowLicense", license));
            QVERIFY(key.writeString("TCPClient_IPAddress", address));
            RegistryKey pane("Software\\Norvik\\Kestrum\\Pane1", true);
            QVERIFY(pane.writeInteger("WordWrap", 1));
            (void)key.deleteValue("ShowLicense");
        };
        // Runs save once and remembers what it would store, as the state to compare later saves
        // with.
        RegistrySnapshot start(save);
        RegistryKey key("Software\\Norvik\\Kestrum", false);
        // Taking it wrote nothing, made no key and deleted nothing.
        QCOMPARE(key.readInteger("Serial_ComPortBaud").valueOr(-1), 6);
        // Still 0, although save both writes 1 to this value and then deletes it.
        QCOMPARE(key.readInteger("ShowLicense").valueOr(-1), 0);
        QVERIFY(!RegistryKey::keyExists("Software\\Norvik\\Kestrum\\Pane1"));

        // Unchanged: nothing is written.
        QVERIFY(start.writeChanges(save));
        QCOMPARE(start.lastWritten(), 0);
        QCOMPARE(key.readString("TCPClient_IPAddress").valueOr({}), QByteArray("10.0.0.7"));

        // The user picks another address, and later goes back to the default.
        address = "127.0.0.5";
        const Outcome<> changed = start.writeChanges(save);
        QVERIFY2(changed, qPrintable(changed.error()));
        // Just the address differs from the snapshot. The baud rate stays at the user's 6 and is
        // not set to the default 4.
        QCOMPARE(start.lastWritten(), 1);
        QCOMPARE(key.readString("TCPClient_IPAddress").valueOr({}), QByteArray("127.0.0.5"));
        QCOMPARE(key.readInteger("Serial_ComPortBaud").valueOr(-1), 6);
        QCOMPARE(key.readInteger("ShowLicense").valueOr(-1), 0);
        address = "192.168.1.60";
        // The address is again the one first remembered, but it has to be written: the comparison
        // is with the last save, which had 127.0.0.5. Against the first state the store would keep
        // that address.
        QVERIFY(start.writeChanges(save));
        QCOMPARE(key.readString("TCPClient_IPAddress").valueOr({}), QByteArray("192.168.1.60"));
        // WordWrap was the same in every save, so the key it belongs to is never made.
        QVERIFY(!RegistryKey::keyExists("Software\\Norvik\\Kestrum\\Pane1"));
    }

    void twoProcessesWritingAtOnceKeepAll() {
        // A fresh file: the processes also race to create the store.
        QTemporaryDir dir;
        StoreFile store(dir.filePath("store.db"));
        // Each of the three writers stores this many values under a prefix of its own, so no two
        // write the same name and a lost write shows in the total.
        const int count = 300;
        QProcess a, b;
        a.start(writerRig(), {"write", "Software\\Wayfold", "A", QString::number(count)});
        // Spells the key differently from the other two; the values must still land in one key.
        b.start(writerRig(), {"write", "software\\WAYFOLD", "B", QString::number(count)});
        // Meanwhile this process writes the same key too.
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY2(key.isOpen(), qPrintable(key.lastError()));
        // These writes run against those of the two processes; each has to wait for its turn
        // rather than fail.
        for (int i = 0; i < count; ++i)
            QVERIFY(key.writeInteger(QString("C%1").arg(i), i));
        QVERIFY(a.waitForFinished(30000));
        QVERIFY(b.waitForFinished(30000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // 3 * 300 = 900 values, none lost.
        QCOMPARE(key.valueNames().size(), 3 * count);
        for (const char* prefix : {"A", "B", "C"}) {
            // A sample in steps of 37: 0, 37 and so on up to 296, nine values for each prefix.
            for (int i = 0; i < count; i += 37)
                QCOMPARE(*key.readInteger(QString("%1%2").arg(prefix).arg(i)), i);
        }
    }

    void programsOpeningOneFreshStoreAtOnceAllOpenIt() {
        // Each round a fresh file that every process creates and switches to WAL at the
        // same moment; none may fail to open it and lose its writes.
        for (int round = 0; round < 4; ++round) {
            QTemporaryDir dir;
            // Declared after the folder and so destroyed before it: the variable no longer names
            // the file when the folder is removed.
            StoreFile store(dir.filePath("store.db"));
            // Held by pointer because a QProcess can be neither copied nor moved.
            std::vector<std::unique_ptr<QProcess>> writers;
            // All six are started before the first is waited for, so that they meet at the file.
            // Their single values are named P0_0 to P5_0.
            for (int i = 0; i < 6; ++i) {
                writers.push_back(std::make_unique<QProcess>());
                writers.back()->start(writerRig(),
                                      {"write", "Software\\Wayfold", QString("P%1_").arg(i), "1"});
            }
            for (auto& writer : writers) {
                QVERIFY(writer->waitForFinished(60000));
                QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
            }
            RegistryKey key("Software\\Wayfold", false);
            // One value from each of the six; a smaller number means that a writer ended well but
            // its value was lost.
            QCOMPARE(key.valueNames().size(), 6);
        }
    }

    void otherProcessesSeeCommitsAtOnce() {
        RegistryKey key("Software\\Wayfold", true);
        QVERIFY(key.writeString("LastWFXFile", "before"));
        QProcess waiter;
        waiter.start(writerRig(), {"wait", "Software\\Wayfold", "LastWFXFile", "after"});
        // Proves only that the waiter runs, not that it has looked yet. Whether it first meets
        // "before" or "after", it must end with success.
        QVERIFY(waiter.waitForStarted());
        QVERIFY(key.writeString("LastWFXFile", "after"));
        // Nobody tells the waiter about the change; it has to find the committed value in the
        // store within the time limit.
        QVERIFY(waiter.waitForFinished(15000));
        QCOMPARE(waiter.exitCode(), 0);

        QProcess reader;
        // Asks in lower case: the other program, too, finds names without regard to case.
        reader.start(writerRig(), {"read", "Software\\Wayfold", "lastwfxfile"});
        QVERIFY(reader.waitForFinished(15000));
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("after"));
    }
};

WAYFOLD_TEST(TestRegistry)
#include "tst_registry.moc"
