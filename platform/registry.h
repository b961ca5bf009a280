#pragma once
// The per-user settings store: a typed key/value hive that behaves like the Windows
// registry under HKEY_CURRENT_USER. Keys are addressed by "\"-separated paths such as
// "Software\Wayfold\TMainForm"; key and value names are compared without regard to case
// (ASCII letters only, as the suite's names are ASCII), and keep the spelling they were
// created with. Values are typed (string, 32-bit integer, binary); reading a value as
// another type fails with a status that tells it from a missing value.
//
// The hive is one SQLite database: $WAYFOLD_REGISTRY_FILE when that is set, else
// <configFolder>/wayfold/registry.db. The file is created with mode 0600. Every write is
// its own transaction in write-ahead-log mode with a busy timeout, so two processes
// writing at once both keep their values, a program that crashes loses nothing it wrote,
// and readers in other processes see a write as soon as it commits.
//
// Reading changes nothing of the store: a store that takes no writes (a read-only mount,
// another user's file, a full disk) is still read. A store that cannot be read at all
// (held by another process) is tried once per process; its reads then fail at once, and
// readFailure() tells why, so that a program knows that what it holds are its defaults,
// not the user's settings.
//
// A RegistryKey is used on one thread at a time; each thread has its own connection.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

namespace platform {

// Numbered as the Windows registry's REG_SZ, REG_BINARY and REG_DWORD.
enum class ValueType { None = 0, String = 1, Binary = 3, Integer = 4 };

enum class ReadStatus {
    Ok,
    Missing,   // no such value (or the key does not exist)
    WrongType, // the value exists with another type
    Failed     // the key is not open or the store could not be read
};

template <class T> struct RegistryValue {
    ReadStatus status = ReadStatus::Missing;
    T value{};

    bool ok() const { return status == ReadStatus::Ok; }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return value; }
    const T* operator->() const { return &value; }
    T valueOr(const T& fallback) const { return ok() ? value : fallback; }
};

class RegistryKey {
public:
    RegistryKey() = default;
    // Opens `path` at once; see open().
    RegistryKey(const QString& path, bool create);

    // Opens the key at `path` (relative to the per-user hive). With `create`, the key and
    // every missing parent are created. Returns false when the key does not exist (and
    // `create` is false) or the store cannot be opened; lastError() tells why.
    bool open(const QString& path, bool create);
    void close();
    bool isOpen() const { return m_open; }
    // The normalised path this key was opened on ("Software\Wayfold").
    QString path() const { return m_path; }

    // False also when the key has been deleted since it was opened.
    bool exists() const;
    bool valueExists(const QString& name) const;
    // ValueType::None when the value is missing.
    ValueType valueType(const QString& name) const;

    RegistryValue<QByteArray> readString(const QString& name) const;
    RegistryValue<std::int32_t> readInteger(const QString& name) const;
    RegistryValue<QByteArray> readBinary(const QString& name) const;

    // Each write replaces a value of any type under that name. Fails when the key is not
    // open, has been deleted, or the store cannot be written, with the store's reason
    // (which lastError() then holds too).
    Outcome<> writeString(const QString& name, const QByteArray& text);
    Outcome<> writeInteger(const QString& name, std::int32_t number);
    Outcome<> writeBinary(const QString& name, const QByteArray& data);

    // Succeeds when the value was deleted; fails when it did not exist or the store failed.
    Outcome<> deleteValue(const QString& name);
    // Deletes the sub-key `relativePath` of this key with all its sub-keys and values.
    Outcome<> deleteSubKey(const QString& relativePath);

    bool hasSubKeys() const;
    // Names in the spelling they were created with, sorted without regard to case.
    QStringList valueNames() const;
    QStringList subKeyNames() const;

    // Description of the last failure of this key's operations.
    QString lastError() const { return m_error; }

    // Whether the key at `path` exists.
    static bool keyExists(const QString& path);
    // Deletes the key at `path` with all its sub-keys and values. Succeeds when it existed
    // and is gone.
    static Outcome<> deleteKey(const QString& path);
    // The database file in use.
    static QString storeFile();
    // Why the store in use could not be read in this process; empty when it could, or
    // has not been read yet. A store that holds nothing yet is no failure.
    static QString readFailure();
    // Closes this thread's connection to the store in use and forgets a failed read of
    // it, as at a program's start: the next use opens it afresh (a program told that the
    // settings were written tries its read again).
    static void closeStore();

private:
    friend class RegistrySnapshot;
    Outcome<> write(const QString& name, ValueType type, const QByteArray& bytes,
                    std::int64_t number);

    QString m_path;
    QString m_fold; // m_path folded to lower case: the stored key identity
    bool m_open = false;
    mutable QString m_error;
};

// Writes of this thread to the store, from the batch's creation to its end (or commit),
// made as one transaction: many values then cost one commit, and readers in other
// processes see all of them at once. Each write still reports its own outcome; a write
// that fails leaves the others of the batch in place. Batches nest: the outermost one
// commits. Without a store to write to, the writes fail as they would without a batch.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch(); // commits
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Commits now; fails when what the batch wrote could not be committed (lastError()
    // holds the reason too). Later writes are written one by one again.
    Outcome<> commit();
    QString lastError() const { return m_error; }

private:
    void* m_db = nullptr; // the connection while the batch is open
    bool m_outermost = false;
    QString m_error;
};

// The reads of this thread from the store, from its creation to its end, as one read
// transaction: a program's start reads dozens of values, each of which would otherwise
// take and give up the store's read lock of its own. They see the store as it was at the
// first of them. A write of this thread ends the transaction first and runs as it would
// without it; the reads after it are made one by one again. Nests, also inside a
// RegistryBatch, where it does nothing.
class RegistryReads {
public:
    RegistryReads();
    ~RegistryReads();
    RegistryReads(const RegistryReads&) = delete;
    RegistryReads& operator=(const RegistryReads&) = delete;
};

// The values a program's save would write, taken instead of written. A program whose
// settings could not be read holds its defaults: it takes a snapshot of them after its
// start and at a save writes only the values that differ, those the user changed, so
// that no stored value is replaced by a default that stood in for it.
class RegistrySnapshot {
public:
    // Runs `save` with this thread's writes kept here instead of in the store (keys made,
    // values written; deletions are left out). Its reads still read the store.
    explicit RegistrySnapshot(const std::function<void()>& save);

    // Adds what `save` would write of values this snapshot does not hold yet: those of
    // parts of the program made after it was taken, as they started.
    void takeNew(const std::function<void()>& save);
    // Runs `save` the same way and writes to the store what differs from this snapshot,
    // which then holds it. Fails with the store's reason when a write failed.
    Outcome<> writeChanges(const std::function<void()>& save);
    // How many values the last writeChanges wrote.
    int lastWritten() const { return m_lastWritten; }

    struct Value {
        QString keyPath;
        QString name;
        ValueType type = ValueType::None;
        QByteArray bytes;
        std::int64_t number = 0;
        bool operator==(const Value& other) const {
            return type == other.type && bytes == other.bytes && number == other.number;
        }
    };

private:
    friend class RegistryKey;
    std::map<QString, Value> m_values; // by folded key path and name
    int m_lastWritten = 0;
};

} // namespace platform
