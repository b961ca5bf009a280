#pragma once
// Faults of the per-user settings store for tests: statements run straight on the
// store's database, such as a trigger that makes the write of one value fail, and another
// process that holds the store for itself.
#include "platform/registry.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <sqlite3.h>

namespace wayfold_test {

// Runs `sql` on the store in use; true when it ran.
inline bool storeSql(const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(platform::RegistryKey::storeFile()).constData(),
                           &db) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// From now on every write of the value `name` (lower case) fails with `error`, until
// restoreStoreWrites().
inline bool failStoreWritesOf(const QByteArray& name, const QByteArray& error) {
    const QByteArray sql = "CREATE TRIGGER fail_write BEFORE INSERT ON reg_value WHEN "
                           "NEW.name_fold = '" +
                           name + "' BEGIN SELECT RAISE(ABORT, '" + error + "'); END;";
    return storeSql(sql.constData());
}
inline bool restoreStoreWrites() {
    return storeSql("DROP TRIGGER IF EXISTS fail_write");
}

// Moves the store in use to `file` (a store on a small or read-only disk) until the end of
// the scope, then back to the sandbox's own.
class StoreMovedTo {
public:
    explicit StoreMovedTo(const QString& file) : m_sandbox(qgetenv("WAYFOLD_REGISTRY_FILE")) {
        qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(file));
        platform::RegistryKey::closeStore();
    }
    ~StoreMovedTo() {
        platform::RegistryKey::closeStore();
        qputenv("WAYFOLD_REGISTRY_FILE", m_sandbox);
    }
    StoreMovedTo(const StoreMovedTo&) = delete;
    StoreMovedTo& operator=(const StoreMovedTo&) = delete;

private:
    QByteArray m_sandbox;
};

// Another program that holds the store in use for itself (exclusive locking mode) from
// start() until release(): nobody else can read or write it meanwhile. Its test target
// depends on the registry_writer rig.
class StoreHolder {
public:
    bool start() {
        m_process.start(
            QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/registry_writer/registry_writer"),
            {QStringLiteral("hold")});
        // It says "held" once it holds the store, or ends at once when it cannot.
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains("held") && waited.elapsed() < 60000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(1000);
            said += m_process.readAllStandardOutput();
        }
        return said.contains("held");
    }
    bool release() {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(60000) && m_process.exitCode() == 0;
    }
    ~StoreHolder() {
        if (m_process.state() != QProcess::NotRunning)
            release();
    }

private:
    QProcess m_process;
};

} // namespace wayfold_test
