#include "platform/registry.h"

#include "platform/folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Keys are stored by their full folded path; the hive's root is the empty path and
// always exists. Values belong to a key by that folded path.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS reg_key("
                                " path_fold TEXT PRIMARY KEY, path TEXT NOT NULL) WITHOUT ROWID;"
                                "CREATE TABLE IF NOT EXISTS reg_value("
                                " key_fold TEXT NOT NULL, name_fold TEXT NOT NULL,"
                                " name TEXT NOT NULL, type INTEGER NOT NULL, data,"
                                " PRIMARY KEY(key_fold, name_fold)) WITHOUT ROWID;";

constexpr int kBusyTimeoutMs = 10000;

QString foldName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

// "\Software\\Wayfold\" -> "Software\Wayfold": empty components are dropped.
QString normalisePath(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

QString joinPath(const QString& base, const QString& sub) {
    QString tail = normalisePath(sub);
    if (base.isEmpty())
        return tail;
    if (tail.isEmpty())
        return base;
    return base + QLatin1Char('\\') + tail;
}

// Every folded key path below a non-root `fold` lies in [fold + "\", fold + "]"), since
// ']' is the character after '\'.
QString subtreeLow(const QString& fold) {
    return fold + QLatin1Char('\\');
}
QString subtreeHigh(const QString& fold) {
    return fold + QLatin1Char(']');
}

QString sqliteError(sqlite3* db, const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        db ? QString::fromUtf8(sqlite3_errmsg(db))
                                           : QStringLiteral("no database"));
}

// One connection per thread and database file, closed when the thread ends. Each keeps
// its prepared statements: preparing one costs more than running it, and a program's
// start reads dozens of values.
struct Connections {
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };
    // A connection opened for reading only looks: it changes nothing of the store, and
    // may be read-only. One that has written has set the store up.
    struct Store {
        sqlite3* db = nullptr;
        bool setUp = false;
    };
    QHash<QString, Store> open;
    // Node-based maps: a statement in use keeps its entry's address while others join.
    std::unordered_map<sqlite3*, std::unordered_map<std::string, Prepared>> prepared;

    void close(sqlite3* db) {
        if (const auto found = prepared.find(db); found != prepared.end()) {
            for (const auto& [sql, p] : found->second)
                sqlite3_finalize(p.statement);
            prepared.erase(found);
        }
        sqlite3_close_v2(db);
    }
    ~Connections() {
        for (const Store& store : std::as_const(open))
            close(store.db);
    }
};

Connections& connections() {
    thread_local Connections perThread;
    return perThread;
}

// Why each store file could not be read, for the whole process: a store held by another
// process or on a broken disk is tried once, not again at every value (each try would
// wait out the busy timeout).
struct ReadFailures {
    QMutex mutex;
    QHash<QString, QString> why;
};
ReadFailures& readFailures() {
    static ReadFailures failures;
    return failures;
}
QString readFailureOf(const QString& file) {
    ReadFailures& failures = readFailures();
    const QMutexLocker lock(&failures.mutex);
    return failures.why.value(file);
}
void rememberReadFailure(const QString& file, const QString& why) {
    ReadFailures& failures = readFailures();
    const QMutexLocker lock(&failures.mutex);
    failures.why.insert(file, why);
}
void forgetReadFailure(const QString& file) {
    ReadFailures& failures = readFailures();
    const QMutexLocker lock(&failures.mutex);
    failures.why.remove(file);
}

// A statement of the connection's cache, reset for its next use when this goes; one
// already in use (the same text run inside another) is prepared for this use alone.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (!db)
            return;
        Connections::Prepared& cached = connections().prepared[db][sql];
        if (!cached.inUse) {
            if (!cached.statement &&
                sqlite3_prepare_v2(db, sql, -1, &cached.statement, nullptr) != SQLITE_OK) {
                sqlite3_finalize(cached.statement);
                cached.statement = nullptr;
            }
            if (cached.statement) {
                cached.inUse = true;
                m_cached = &cached.inUse;
                m_stmt = cached.statement;
            }
        } else if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
        m_ok = m_stmt != nullptr;
    }
    ~Statement() {
        if (!m_cached) {
            sqlite3_finalize(m_stmt);
            return;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        *m_cached = false;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_ok; }
    Statement& bind(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        if (m_ok)
            m_ok = sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), int(utf8.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bind(std::int64_t number) {
        if (m_ok)
            m_ok = sqlite3_bind_int64(m_stmt, ++m_index, number) == SQLITE_OK;
        return *this;
    }
    Statement& bindBlob(const QByteArray& data) {
        // An empty QByteArray may have no storage; bind a zero-length blob, never NULL.
        if (m_ok)
            m_ok = sqlite3_bind_blob(m_stmt, ++m_index, data.constData() ? data.constData() : "",
                                     int(data.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_ok ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    QByteArray blob(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray("");
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool* m_cached = nullptr; // the cache's in-use mark of a cached statement
    bool m_ok = false;
    int m_index = 0;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A write transaction that rolls back unless committed. BEGIN IMMEDIATE takes the write
// lock at once (waiting up to the busy timeout), so a read-then-write never loses a race.
// Inside a batch (RegistryBatch) the connection holds that lock already: the transaction
// is then a savepoint of the batch's, undone alone when it is not committed.
void endReads(sqlite3* db);

class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db) {
        endReads(db);
        m_nested = !sqlite3_get_autocommit(db);
        m_begun = exec(db, m_nested ? "SAVEPOINT registry_step" : "BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!m_begun || m_done)
            return;
        if (m_nested) {
            exec(m_db, "ROLLBACK TO registry_step");
            exec(m_db, "RELEASE registry_step");
        } else {
            exec(m_db, "ROLLBACK");
        }
    }
    bool begun() const { return m_begun; }
    bool commit() {
        m_done = exec(m_db, m_nested ? "RELEASE registry_step" : "COMMIT");
        return m_done;
    }

private:
    sqlite3* m_db;
    bool m_nested = false;
    bool m_begun = false;
    bool m_done = false;
};

// The batches open on this thread, outermost first.
int& batchDepth() {
    thread_local int depth = 0;
    return depth;
}

// The reads of this thread inside a RegistryReads: the connection whose read transaction
// the outermost one began (null when none is open) and how many are open.
struct ReadSnapshot {
    sqlite3* db = nullptr;
    int depth = 0;
};
ReadSnapshot& readSnapshot() {
    thread_local ReadSnapshot snapshot;
    return snapshot;
}

// Before a write: the read transaction of a RegistryReads ends, so that the write runs
// exactly as it would without one (its own transaction, waiting for the write lock), and
// the reads after it see what it wrote and what others wrote meanwhile.
void endReads(sqlite3* db) {
    ReadSnapshot& snapshot = readSnapshot();
    if (snapshot.db != db)
        return;
    snapshot.db = nullptr;
    if (!exec(db, "COMMIT"))
        exec(db, "ROLLBACK");
}

// WAL: readers never block the writer and see each commit at once. synchronous=NORMAL
// keeps every commit across a crash of the program (the OS still holds the pages).
// Two programs opening a fresh store at once: switching it to WAL needs the file to
// itself, and SQLite answers "database is locked" at once rather than through the busy
// handler, so the preparation is retried for as long as the busy timeout.
bool prepareStore(sqlite3* db) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL") &&
            exec(db, kSchema))
            return true;
        const int code = sqlite3_errcode(db) & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || clock.elapsed() > kBusyTimeoutMs)
            return false;
        QThread::msleep(10);
    }
}

QString storeError(const QString& file, const QString& why) {
    return QStringLiteral("settings store %1: %2").arg(file, why);
}

// How long opening the store for reading waits for another process's lock. Readers never
// wait for a writer of the write-ahead log; a lock that stays longer is a process holding
// the store for itself, and the program had better start on its defaults soon.
constexpr int kReadOpenWaitMs = 2000;

enum class Probe { Read, Empty, Busy, Failed };

// Whether `db` can be read: Empty when it holds no settings yet (a file that was never
// set up).
Probe probeStore(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                " AND name IN ('reg_key', 'reg_value')",
                                -1, &st, nullptr);
    int tables = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            tables = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW)
        return tables == 2 ? Probe::Read : Probe::Empty;
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Probe::Busy : Probe::Failed;
}

// Opens the store to read it, changing nothing: first as usual; where the file or its
// folder takes no writes (a read-only mount, another user's store, a full disk where the
// log's shared index cannot grow) read-only; and where even that needs a file it cannot
// make, as a file nobody changes. A store held by another process is not read around.
// Null with `why` empty when there is no store (yet) to read.
sqlite3* openForReading(const QString& file, QString& why) {
    if (!QFileInfo::exists(file))
        return nullptr;
    const QByteArray native = QFile::encodeName(file);
    const QByteArray immutable = "file:" + QUrl::toPercentEncoding(file, "/") + "?immutable=1";
    const struct {
        const QByteArray& name;
        int flags;
    } attempts[] = {
        {native, SQLITE_OPEN_READWRITE},
        {native, SQLITE_OPEN_READONLY},
        {immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& attempt : attempts) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(attempt.name.constData(), &db, attempt.flags | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            why = sqliteError(db, "open");
            sqlite3_close_v2(db);
            continue;
        }
        sqlite3_busy_timeout(db, kReadOpenWaitMs);
        const Probe probe = probeStore(db);
        if (probe == Probe::Read) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            why.clear();
            return db;
        }
        why = probe == Probe::Empty ? QString() : sqliteError(db, "read");
        sqlite3_close_v2(db);
        if (probe != Probe::Failed)
            return nullptr;
    }
    return nullptr;
}

// The connection to read from. Null when there is nothing to read: `failed` then tells a
// store that could not be read (`error` says why) from one that holds nothing yet.
sqlite3* connectForReading(QString* error, bool& failed) {
    failed = false;
    const QString file = RegistryKey::storeFile();
    if (sqlite3* db = connections().open.value(file).db)
        return db;
    QString why = readFailureOf(file);
    if (why.isEmpty()) {
        if (sqlite3* db = openForReading(file, why)) {
            connections().open.insert(file, {db, false});
            return db;
        }
        if (why.isEmpty())
            return nullptr;
        rememberReadFailure(file, why);
    }
    failed = true;
    if (error)
        *error = storeError(file, why);
    return nullptr;
}

// Opens a new connection that may write, making the file (private from its first byte:
// SQLite gives its journal files the mode of the database file) and setting it up.
sqlite3* openForWriting(const QString& file, QString& why) {
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        why = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return nullptr;
    }
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        why = sqliteError(db, "open");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!prepareStore(db)) {
        why = sqliteError(db, "prepare");
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The connection to write with, the store set up. A reading connection that may write is
// set up in place; a read-only one gives way to a new connection, which from then on
// serves the reads too, so that they see what was written.
sqlite3* connectForWriting(QString* error) {
    const QString file = RegistryKey::storeFile();
    Connections::Store& store = connections().open[file];
    const auto fail = [&](const QString& why) -> sqlite3* {
        if (!store.db)
            connections().open.remove(file);
        if (error)
            *error = storeError(file, why);
        return nullptr;
    };
    if (store.db && store.setUp)
        return store.db;
    if (store.db && !sqlite3_db_readonly(store.db, "main")) {
        endReads(store.db);
        if (!prepareStore(store.db))
            return fail(sqliteError(store.db, "prepare"));
        store.setUp = true;
        return store.db;
    }
    QString why;
    sqlite3* db = openForWriting(file, why);
    if (!db)
        return fail(why);
    if (store.db) {
        endReads(store.db);
        connections().close(store.db);
    }
    store = {db, true};
    return db;
}

bool keyExistsIn(sqlite3* db, const QString& fold) {
    if (fold.isEmpty())
        return true;
    Statement st(db, "SELECT 1 FROM reg_key WHERE path_fold = ?");
    st.bind(fold);
    return st.step() == SQLITE_ROW;
}

// Deletes the key `fold` and its sub-tree inside an open transaction.
bool deleteTree(sqlite3* db, const QString& fold) {
    Statement values(db, "DELETE FROM reg_value WHERE key_fold = ? OR"
                         " (key_fold >= ? AND key_fold < ?)");
    values.bind(fold).bind(subtreeLow(fold)).bind(subtreeHigh(fold));
    Statement keys(db, "DELETE FROM reg_key WHERE path_fold = ? OR"
                       " (path_fold >= ? AND path_fold < ?)");
    keys.bind(fold).bind(subtreeLow(fold)).bind(subtreeHigh(fold));
    return values.run() && keys.run();
}

// The writes of this thread go to a snapshot instead of the store while one is taken.
std::map<QString, RegistrySnapshot::Value>*& capture() {
    thread_local std::map<QString, RegistrySnapshot::Value>* values = nullptr;
    return values;
}

QString valueId(const QString& keyFold, const QString& name) {
    return keyFold + QLatin1Char('\n') + foldName(name);
}

// The connection for one operation of a key, and the outcome when there is none: Failed
// (`error` says why) when the key is not open or the store cannot be used, Missing when
// there is no store yet to read from.
struct Use {
    sqlite3* db = nullptr;
    ReadStatus status = ReadStatus::Ok;
    explicit operator bool() const { return db != nullptr; }
};

enum class Access { Read, Write };

// Whether an operation of a key may go on: a key that is not open says so in `error`.
bool keyIsOpen(bool keyOpen, QString& error) {
    if (!keyOpen)
        error = QStringLiteral("key is not open");
    return keyOpen;
}

// The one guard in front of every operation on the store. A write first ends the reads
// of a RegistryReads, so that it runs as it would without one.
Use useStore(bool keyOpen, Access access, QString& error) {
    if (!keyIsOpen(keyOpen, error))
        return {nullptr, ReadStatus::Failed};
    if (access == Access::Write) {
        sqlite3* db = connectForWriting(&error);
        if (db)
            endReads(db);
        return {db, db ? ReadStatus::Ok : ReadStatus::Failed};
    }
    bool failed = false;
    sqlite3* db = connectForReading(&error, failed);
    return {db, db ? ReadStatus::Ok : failed ? ReadStatus::Failed : ReadStatus::Missing};
}

Outcome<> deleteKeyAt(const QString& path) {
    const QString normal = normalisePath(path);
    if (normal.isEmpty())
        return fail(QStringLiteral("the root of the settings store cannot be deleted"));
    if (capture())
        return {};
    QString why;
    const Use store = useStore(true, Access::Write, why);
    if (!store)
        return fail(why);
    sqlite3* db = store.db;
    const QString fold = foldName(normal);
    Transaction tx(db);
    if (!tx.begun())
        return fail(sqliteError(db, "begin"));
    if (!keyExistsIn(db, fold))
        return fail(QStringLiteral("key %1 does not exist").arg(normal));
    if (!deleteTree(db, fold) || !tx.commit())
        return fail(sqliteError(db, "delete key"));
    return {};
}

} // namespace

RegistryBatch::RegistryBatch() {
    if (capture())
        return; // nothing reaches the store
    const Use store = useStore(true, Access::Write, m_error);
    if (!store)
        return;
    sqlite3* db = store.db;
    if (batchDepth() == 0) {
        if (!exec(db, "BEGIN IMMEDIATE")) {
            m_error = sqliteError(db, "begin");
            return;
        }
        m_outermost = true;
    }
    ++batchDepth();
    m_db = db;
}

RegistryBatch::~RegistryBatch() {
    // Each write of the batch told its own outcome; a caller that must know whether they
    // all reached the store commits before the end.
    (void)commit();
}

Outcome<> RegistryBatch::commit() {
    if (!m_db)
        return m_error.isEmpty() ? Outcome<>() : fail(m_error);
    auto* db = static_cast<sqlite3*>(m_db);
    m_db = nullptr;
    --batchDepth();
    if (!m_outermost)
        return {};
    // The store gives a transaction up by itself after some failures (a full disk); what
    // the batch wrote is then lost, and the commit says so.
    if (sqlite3_get_autocommit(db)) {
        m_error = QStringLiteral("the settings store gave up the batch of writes");
        return fail(m_error);
    }
    if (exec(db, "COMMIT"))
        return {};
    m_error = sqliteError(db, "commit");
    exec(db, "ROLLBACK");
    return fail(m_error);
}

RegistryReads::RegistryReads() {
    ReadSnapshot& snapshot = readSnapshot();
    ++snapshot.depth;
    if (snapshot.depth > 1 || batchDepth() > 0)
        return; // inside another one, or inside a batch of writes: that transaction holds
    bool failed = false;
    sqlite3* db = connectForReading(nullptr, failed);
    if (db && sqlite3_get_autocommit(db) && exec(db, "BEGIN"))
        snapshot.db = db;
}

RegistryReads::~RegistryReads() {
    ReadSnapshot& snapshot = readSnapshot();
    if (--snapshot.depth == 0 && snapshot.db)
        endReads(snapshot.db);
}

QString RegistryKey::storeFile() {
    const QByteArray override = qgetenv("WAYFOLD_REGISTRY_FILE");
    if (!override.isEmpty())
        return QFile::decodeName(override);
    return configFolder() + QStringLiteral("/wayfold/registry.db");
}

QString RegistryKey::readFailure() {
    return readFailureOf(storeFile());
}

void RegistryKey::closeStore() {
    const QString file = storeFile();
    const Connections::Store store = connections().open.take(file);
    if (store.db) {
        endReads(store.db);
        connections().close(store.db);
    }
    forgetReadFailure(file);
}

RegistryKey::RegistryKey(const QString& path, bool create) {
    open(path, create);
}

bool RegistryKey::open(const QString& path, bool create) {
    close();
    const QString normal = normalisePath(path);
    const QString fold = foldName(normal);
    const auto opened = [&] {
        m_path = normal;
        m_fold = fold;
        m_open = true;
        m_error.clear();
        return true;
    };
    // A key to write into a snapshot exists there.
    if (create && capture())
        return opened();
    const Use reading = useStore(true, Access::Read, m_error);
    if (reading.status == ReadStatus::Failed && !create)
        return false;
    if (reading && keyExistsIn(reading.db, fold))
        return opened();
    if (!create) {
        m_error = QStringLiteral("key %1 does not exist").arg(normal);
        return false;
    }
    const Use store = useStore(true, Access::Write, m_error);
    if (!store)
        return false;
    sqlite3* db = store.db;
    Transaction tx(db);
    if (!tx.begun()) {
        m_error = sqliteError(db, "begin");
        return false;
    }
    // Create every missing ancestor; an existing one keeps its spelling.
    const QStringList parts = normal.split(QLatin1Char('\\'));
    QString sofar;
    for (const QString& part : parts) {
        sofar = joinPath(sofar, part);
        Statement st(db, "INSERT OR IGNORE INTO reg_key(path_fold, path) VALUES(?, ?)");
        st.bind(foldName(sofar)).bind(sofar);
        if (!st.run()) {
            m_error = sqliteError(db, "create key");
            return false;
        }
    }
    if (!tx.commit()) {
        m_error = sqliteError(db, "create key");
        return false;
    }
    return opened();
}

void RegistryKey::close() {
    m_open = false;
    m_path.clear();
    m_fold.clear();
}

bool RegistryKey::exists() const {
    const Use store = useStore(m_open, Access::Read, m_error);
    return store && keyExistsIn(store.db, m_fold);
}

ValueType RegistryKey::valueType(const QString& name) const {
    const Use store = useStore(m_open, Access::Read, m_error);
    if (!store)
        return ValueType::None;
    Statement st(store.db, "SELECT type FROM reg_value WHERE key_fold = ? AND name_fold = ?");
    st.bind(m_fold).bind(foldName(name));
    if (st.step() != SQLITE_ROW)
        return ValueType::None;
    return static_cast<ValueType>(st.integer(0));
}

bool RegistryKey::valueExists(const QString& name) const {
    return valueType(name) != ValueType::None;
}

namespace {

template <class T, class Get>
RegistryValue<T> readTyped(const QString& keyFold, bool open, const QString& name, ValueType want,
                           QString& error, Get get) {
    RegistryValue<T> result;
    const Use store = useStore(open, Access::Read, error);
    if (!store) {
        result.status = store.status;
        return result;
    }
    Statement st(store.db, "SELECT type, data FROM reg_value WHERE key_fold = ? AND name_fold = ?");
    st.bind(keyFold).bind(foldName(name));
    const int rc = st.step();
    if (rc == SQLITE_DONE) {
        result.status = ReadStatus::Missing;
    } else if (rc != SQLITE_ROW) {
        result.status = ReadStatus::Failed;
        error = sqliteError(store.db, "read");
    } else if (static_cast<ValueType>(st.integer(0)) != want) {
        result.status = ReadStatus::WrongType;
    } else {
        result.status = ReadStatus::Ok;
        result.value = get(st);
    }
    return result;
}

} // namespace

RegistryValue<QByteArray> RegistryKey::readString(const QString& name) const {
    return readTyped<QByteArray>(m_fold, m_open, name, ValueType::String, m_error,
                                 [](const Statement& st) { return st.blob(1); });
}

RegistryValue<std::int32_t> RegistryKey::readInteger(const QString& name) const {
    return readTyped<std::int32_t>(
        m_fold, m_open, name, ValueType::Integer, m_error,
        [](const Statement& st) { return static_cast<std::int32_t>(st.integer(1)); });
}

RegistryValue<QByteArray> RegistryKey::readBinary(const QString& name) const {
    return readTyped<QByteArray>(m_fold, m_open, name, ValueType::Binary, m_error,
                                 [](const Statement& st) { return st.blob(1); });
}

Outcome<> RegistryKey::write(const QString& name, ValueType type, const QByteArray& bytes,
                             std::int64_t number) {
    if (m_open && capture()) {
        (*capture())[valueId(m_fold, name)] = {m_path, name, type, bytes, number};
        return {};
    }
    const Use store = useStore(m_open, Access::Write, m_error);
    if (!store)
        return fail(m_error, name);
    sqlite3* db = store.db;
    // One statement, so one transaction: the value is stored only while its key exists.
    // A value stored already with this type and data is left as it is: the store holds
    // the same either way, and nothing is written (a program writes every setting back,
    // most of them unchanged).
    Statement st(db, "INSERT INTO reg_value(key_fold, name_fold, name, type, data)"
                     " SELECT ?, ?, ?, ?, ? WHERE EXISTS"
                     " (SELECT 1 FROM reg_key WHERE path_fold = ?1) OR ?1 = ''"
                     " ON CONFLICT(key_fold, name_fold) DO UPDATE SET"
                     " type = excluded.type, data = excluded.data"
                     " WHERE type IS NOT excluded.type OR data IS NOT excluded.data");
    st.bind(m_fold).bind(foldName(name)).bind(name).bind(std::int64_t(type));
    if (type == ValueType::Integer)
        st.bind(number);
    else
        st.bindBlob(bytes);
    if (!st.run()) {
        m_error = sqliteError(db, "write");
        return fail(m_error, name);
    }
    // No row changed: the value was stored already, or its key is gone.
    if (sqlite3_changes(db) == 0 && !keyExistsIn(db, m_fold)) {
        m_error = QStringLiteral("key %1 has been deleted").arg(m_path);
        return fail(m_error, name);
    }
    return {};
}

Outcome<> RegistryKey::writeString(const QString& name, const QByteArray& text) {
    return write(name, ValueType::String, text, 0);
}

Outcome<> RegistryKey::writeInteger(const QString& name, std::int32_t number) {
    return write(name, ValueType::Integer, {}, number);
}

Outcome<> RegistryKey::writeBinary(const QString& name, const QByteArray& data) {
    return write(name, ValueType::Binary, data, 0);
}

Outcome<> RegistryKey::deleteValue(const QString& name) {
    if (m_open && capture())
        return {};
    const Use store = useStore(m_open, Access::Write, m_error);
    if (!store)
        return fail(m_error, name);
    sqlite3* db = store.db;
    Statement st(db, "DELETE FROM reg_value WHERE key_fold = ? AND name_fold = ?");
    st.bind(m_fold).bind(foldName(name));
    if (!st.run()) {
        m_error = sqliteError(db, "delete value");
        return fail(m_error, name);
    }
    if (sqlite3_changes(db) == 0) {
        m_error = QStringLiteral("value %1 does not exist").arg(name);
        return fail(m_error, name);
    }
    return {};
}

Outcome<> RegistryKey::deleteSubKey(const QString& relativePath) {
    if (!keyIsOpen(m_open, m_error))
        return fail(m_error);
    if (normalisePath(relativePath).isEmpty()) {
        m_error = QStringLiteral("no sub-key named");
        return fail(m_error);
    }
    Outcome<> deleted = deleteKeyAt(joinPath(m_path, relativePath));
    if (!deleted)
        m_error = deleted.error();
    return deleted;
}

namespace {

QStringList sortedNoCase(QStringList names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return foldName(a) < foldName(b); });
    return names;
}

} // namespace

bool RegistryKey::hasSubKeys() const {
    return !subKeyNames().isEmpty();
}

QStringList RegistryKey::valueNames() const {
    QStringList names;
    const Use store = useStore(m_open, Access::Read, m_error);
    if (!store)
        return names;
    Statement st(store.db, "SELECT name FROM reg_value WHERE key_fold = ?");
    st.bind(m_fold);
    while (st.step() == SQLITE_ROW)
        names << st.text(0);
    return sortedNoCase(names);
}

QStringList RegistryKey::subKeyNames() const {
    QStringList names;
    const Use store = useStore(m_open, Access::Read, m_error);
    if (!store)
        return names;
    // Direct children only: no further '\' after this key's prefix.
    if (m_fold.isEmpty()) {
        Statement st(store.db, "SELECT path FROM reg_key WHERE path_fold <> ''"
                               " AND instr(path_fold, '\\') = 0");
        while (st.step() == SQLITE_ROW)
            names << st.text(0);
        return sortedNoCase(names);
    }
    const qsizetype skip = m_fold.size() + 1;
    Statement st(store.db, "SELECT path FROM reg_key WHERE path_fold >= ? AND path_fold < ?"
                           " AND instr(substr(path_fold, ? + 1), '\\') = 0");
    st.bind(subtreeLow(m_fold)).bind(subtreeHigh(m_fold)).bind(std::int64_t(skip));
    while (st.step() == SQLITE_ROW)
        names << st.text(0).mid(skip);
    return sortedNoCase(names);
}

bool RegistryKey::keyExists(const QString& path) {
    QString error;
    const Use store = useStore(true, Access::Read, error);
    return store && keyExistsIn(store.db, foldName(normalisePath(path)));
}

Outcome<> RegistryKey::deleteKey(const QString& path) {
    return deleteKeyAt(path);
}

RegistrySnapshot::RegistrySnapshot(const std::function<void()>& save) {
    auto*& values = capture();
    auto* outer = values;
    values = &m_values;
    save();
    values = outer;
}

void RegistrySnapshot::takeNew(const std::function<void()>& save) {
    const RegistrySnapshot now(save);
    for (const auto& entry : now.m_values)
        m_values.insert(entry);
}

Outcome<> RegistrySnapshot::writeChanges(const std::function<void()>& save) {
    m_lastWritten = 0;
    const RegistrySnapshot now(save);
    std::vector<const std::pair<const QString, Value>*> changed;
    for (const auto& entry : now.m_values) {
        const auto before = m_values.find(entry.first);
        if (before == m_values.end() || !(before->second == entry.second))
            changed.push_back(&entry);
    }
    if (changed.empty())
        return {};
    bool ok = true;
    QString why;
    {
        RegistryBatch batch;
        for (const auto* entry : changed) {
            const Value& value = entry->second;
            RegistryKey key;
            if (!key.open(value.keyPath, true)) {
                ok = false;
                why = key.lastError();
            } else if (const Outcome<> written =
                           key.write(value.name, value.type, value.bytes, value.number);
                       !written) {
                ok = false;
                why = written.error();
            }
        }
        if (const Outcome<> committed = batch.commit(); !committed && ok) {
            ok = false;
            why = committed.error();
        }
    }
    if (!ok)
        return fail(why);
    for (const auto* entry : changed)
        m_values[entry->first] = entry->second;
    m_lastWritten = int(changed.size());
    return {};
}

} // namespace platform
