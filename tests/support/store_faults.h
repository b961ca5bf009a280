#pragma once
// Faults of the per-user settings store for tests: statements run straight on the
// store's database, such as a trigger that makes the write of one value fail.
#include "platform/registry.h"

#include <QByteArray>
#include <QFile>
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

} // namespace wayfold_test
