#pragma once
// The settings store observed from outside: a trigger logs every value written, another
// makes a chosen value's write fail.
#include "platform/registry.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace editor_test {

inline bool storeSql(const QByteArray& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(platform::RegistryKey::storeFile()).constData(),
                           &db) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline void resetTriggers() {
    storeSql("DROP TRIGGER IF EXISTS fail_write; DROP TRIGGER IF EXISTS log_write;"
             "DROP TABLE IF EXISTS write_log;");
}

// Logs the names of the values written from now on (the store's tables must exist).
inline bool logWrites() {
    platform::RegistryKey("Software\\Probe", true).writeInteger("x", 1);
    return storeSql("CREATE TABLE write_log(seq INTEGER PRIMARY KEY, name TEXT);"
                    "CREATE TRIGGER log_write AFTER INSERT ON reg_value BEGIN"
                    " INSERT INTO write_log(name) VALUES(NEW.name); END;");
}

inline QStringList loggedWrites() {
    QStringList names;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(platform::RegistryKey::storeFile()).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM write_log ORDER BY seq", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

// Every write of a value named `name` fails.
inline bool failWritesOf(const QByteArray& name) {
    platform::RegistryKey("Software\\Probe", true).writeInteger("x", 1);
    return storeSql(
        "CREATE TRIGGER fail_write BEFORE INSERT ON reg_value WHEN NEW.name_fold = lower('" + name +
        "') BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
}

} // namespace editor_test
