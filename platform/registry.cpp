#include "platform/registry.h"

#include "platform/folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <utility>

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
    const QString tail = normalisePath(sub);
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
    QHash<QString, sqlite3*> open;
    // Node-based maps: a statement in use keeps its entry's address while others join.
    std::unordered_map<sqlite3*, std::unordered_map<std::string, Prepared>> prepared;
    ~Connections() {
        for (const auto& [db, statements] : prepared)
            for (const auto& [sql, p] : statements)
                sqlite3_finalize(p.statement);
        for (sqlite3* db : std::as_const(open))
            sqlite3_close_v2(db);
    }
};

Connections& connections() {
    thread_local Connections perThread;
    return perThread;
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

sqlite3* connect(QString* error) {
    const QString file = RegistryKey::storeFile();
    if (sqlite3* db = connections().open.value(file))
        return db;

    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("settings store %1: %2").arg(file, why);
        return nullptr;
    };
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
    // Create the file ourselves so that it is private from its first byte; SQLite gives
    // its journal files the mode of the database file.
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString why = sqliteError(db, "open");
        sqlite3_close_v2(db);
        return fail(why);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!prepareStore(db)) {
        const QString why = sqliteError(db, "prepare");
        sqlite3_close_v2(db);
        return fail(why);
    }
    connections().open.insert(file, db);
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

bool deleteKeyAt(const QString& path, QString* error) {
    const QString normal = normalisePath(path);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (normal.isEmpty())
        return fail(QStringLiteral("the root of the settings store cannot be deleted"));
    sqlite3* db = connect(error);
    if (!db)
        return false;
    const QString fold = foldName(normal);
    Transaction tx(db);
    if (!tx.begun())
        return fail(sqliteError(db, "begin"));
    if (!keyExistsIn(db, fold))
        return fail(QStringLiteral("key %1 does not exist").arg(normal));
    if (!deleteTree(db, fold) || !tx.commit())
        return fail(sqliteError(db, "delete key"));
    return true;
}

} // namespace

RegistryBatch::RegistryBatch() {
    sqlite3* db = connect(&m_error);
    if (!db)
        return;
    endReads(db);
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
    commit();
}

bool RegistryBatch::commit() {
    if (!m_db)
        return m_error.isEmpty();
    auto* db = static_cast<sqlite3*>(m_db);
    m_db = nullptr;
    --batchDepth();
    if (!m_outermost)
        return true;
    // The store gives a transaction up by itself after some failures (a full disk); what
    // the batch wrote is then lost, and the commit says so.
    if (sqlite3_get_autocommit(db)) {
        m_error = QStringLiteral("the settings store gave up the batch of writes");
        return false;
    }
    if (exec(db, "COMMIT"))
        return true;
    m_error = sqliteError(db, "commit");
    exec(db, "ROLLBACK");
    return false;
}

RegistryReads::RegistryReads() {
    ReadSnapshot& snapshot = readSnapshot();
    ++snapshot.depth;
    if (snapshot.depth > 1 || batchDepth() > 0)
        return; // inside another one, or inside a batch of writes: that transaction holds
    sqlite3* db = connect(nullptr);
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

RegistryKey::RegistryKey(const QString& path, bool create) {
    open(path, create);
}

bool RegistryKey::open(const QString& path, bool create) {
    close();
    const QString normal = normalisePath(path);
    const QString fold = foldName(normal);
    sqlite3* db = connect(&m_error);
    if (!db)
        return false;
    if (!keyExistsIn(db, fold)) {
        if (!create) {
            m_error = QStringLiteral("key %1 does not exist").arg(normal);
            return false;
        }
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
    }
    m_path = normal;
    m_fold = fold;
    m_open = true;
    m_error.clear();
    return true;
}

void RegistryKey::close() {
    m_open = false;
    m_path.clear();
    m_fold.clear();
}

bool RegistryKey::exists() const {
    if (!m_open)
        return false;
    sqlite3* db = connect(&m_error);
    return db && keyExistsIn(db, m_fold);
}

ValueType RegistryKey::valueType(const QString& name) const {
    if (!m_open)
        return ValueType::None;
    sqlite3* db = connect(&m_error);
    if (!db)
        return ValueType::None;
    Statement st(db, "SELECT type FROM reg_value WHERE key_fold = ? AND name_fold = ?");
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
    if (!open) {
        result.status = ReadStatus::Failed;
        error = QStringLiteral("key is not open");
        return result;
    }
    sqlite3* db = connect(&error);
    if (!db) {
        result.status = ReadStatus::Failed;
        return result;
    }
    Statement st(db, "SELECT type, data FROM reg_value WHERE key_fold = ? AND name_fold = ?");
    st.bind(keyFold).bind(foldName(name));
    const int rc = st.step();
    if (rc == SQLITE_DONE) {
        result.status = ReadStatus::Missing;
    } else if (rc != SQLITE_ROW) {
        result.status = ReadStatus::Failed;
        error = sqliteError(db, "read");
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

bool RegistryKey::write(const QString& name, ValueType type, const QByteArray& bytes,
                        std::int64_t number) {
    if (!m_open) {
        m_error = QStringLiteral("key is not open");
        return false;
    }
    sqlite3* db = connect(&m_error);
    if (!db)
        return false;
    endReads(db);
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
        return false;
    }
    // No row changed: the value was stored already, or its key is gone.
    if (sqlite3_changes(db) == 0 && !keyExistsIn(db, m_fold)) {
        m_error = QStringLiteral("key %1 has been deleted").arg(m_path);
        return false;
    }
    return true;
}

bool RegistryKey::writeString(const QString& name, const QByteArray& text) {
    return write(name, ValueType::String, text, 0);
}

bool RegistryKey::writeInteger(const QString& name, std::int32_t number) {
    return write(name, ValueType::Integer, {}, number);
}

bool RegistryKey::writeBinary(const QString& name, const QByteArray& data) {
    return write(name, ValueType::Binary, data, 0);
}

bool RegistryKey::deleteValue(const QString& name) {
    if (!m_open) {
        m_error = QStringLiteral("key is not open");
        return false;
    }
    sqlite3* db = connect(&m_error);
    if (!db)
        return false;
    endReads(db);
    Statement st(db, "DELETE FROM reg_value WHERE key_fold = ? AND name_fold = ?");
    st.bind(m_fold).bind(foldName(name));
    if (!st.run()) {
        m_error = sqliteError(db, "delete value");
        return false;
    }
    if (sqlite3_changes(db) == 0) {
        m_error = QStringLiteral("value %1 does not exist").arg(name);
        return false;
    }
    return true;
}

bool RegistryKey::deleteSubKey(const QString& relativePath) {
    if (!m_open) {
        m_error = QStringLiteral("key is not open");
        return false;
    }
    if (normalisePath(relativePath).isEmpty()) {
        m_error = QStringLiteral("no sub-key named");
        return false;
    }
    return deleteKeyAt(joinPath(m_path, relativePath), &m_error);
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
    if (!m_open)
        return names;
    sqlite3* db = connect(&m_error);
    if (!db)
        return names;
    Statement st(db, "SELECT name FROM reg_value WHERE key_fold = ?");
    st.bind(m_fold);
    while (st.step() == SQLITE_ROW)
        names << st.text(0);
    return sortedNoCase(names);
}

QStringList RegistryKey::subKeyNames() const {
    QStringList names;
    if (!m_open)
        return names;
    sqlite3* db = connect(&m_error);
    if (!db)
        return names;
    // Direct children only: no further '\' after this key's prefix.
    if (m_fold.isEmpty()) {
        Statement st(db, "SELECT path FROM reg_key WHERE path_fold <> ''"
                         " AND instr(path_fold, '\\') = 0");
        while (st.step() == SQLITE_ROW)
            names << st.text(0);
        return sortedNoCase(names);
    }
    const qsizetype skip = m_fold.size() + 1;
    Statement st(db, "SELECT path FROM reg_key WHERE path_fold >= ? AND path_fold < ?"
                     " AND instr(substr(path_fold, ? + 1), '\\') = 0");
    st.bind(subtreeLow(m_fold)).bind(subtreeHigh(m_fold)).bind(std::int64_t(skip));
    while (st.step() == SQLITE_ROW)
        names << st.text(0).mid(skip);
    return sortedNoCase(names);
}

bool RegistryKey::keyExists(const QString& path) {
    sqlite3* db = connect(nullptr);
    return db && keyExistsIn(db, foldName(normalisePath(path)));
}

bool RegistryKey::deleteKey(const QString& path, QString* error) {
    return deleteKeyAt(path, error);
}

} // namespace platform
