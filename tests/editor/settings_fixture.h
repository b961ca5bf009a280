#pragma once
// The settings store observed from outside: a trigger logs every value written, another
// makes a chosen value's write fail; the rows under a key can be dumped as text and put
// back, byte for byte.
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
    if (!platform::RegistryKey("Software\\Probe", true).writeInteger("x", 1))
        return false;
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
    if (!platform::RegistryKey("Software\\Probe", true).writeInteger("x", 1))
        return false;
    return storeSql(
        "CREATE TRIGGER fail_write BEFORE INSERT ON reg_value WHEN NEW.name_fold = lower('" + name +
        "') BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
}

// Every key and value row at or below `path`, one line each, sorted: the value lines carry
// the stored type, SQLite's storage class and the data's bytes in hex, so two dumps are
// equal exactly when the rows are.
inline QStringList storeRows(const QString& path) {
    const QByteArray fold = path.toLower().toUtf8();
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(platform::RegistryKey::storeFile()).constData(), &db);
    sqlite3_busy_timeout(db, 5000);
    const auto collect = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, fold.constData(), int(fold.size()), SQLITE_TRANSIENT);
        const QByteArray below = fold + "\\";
        sqlite3_bind_text(st, 2, below.constData(), int(below.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            rows << fields.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(st);
    };
    collect("SELECT 'key', path_fold, path FROM reg_key"
            " WHERE path_fold = ?1 OR substr(path_fold, 1, length(?2)) = ?2");
    collect("SELECT 'value', key_fold, name_fold, name, type, typeof(data), hex(data)"
            " FROM reg_value WHERE key_fold = ?1 OR substr(key_fold, 1, length(?2)) = ?2");
    sqlite3_close(db);
    rows.sort();
    return rows;
}

// Puts rows dumped by storeRows back into the store (whose tables must exist).
inline bool loadStoreRows(const QStringList& rows) {
    QByteArray sql = "BEGIN;";
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char('\t'));
        const auto quoted = [](const QString& text) {
            return "'" + text.toUtf8().replace('\'', "''") + "'";
        };
        if (f.value(0) == QLatin1String("key") && f.size() == 3) {
            sql += "INSERT OR REPLACE INTO reg_key(path_fold, path) VALUES(" + quoted(f[1]) + "," +
                   quoted(f[2]) + ");";
        } else if (f.value(0) == QLatin1String("value") && f.size() == 7) {
            const QByteArray hex = f[6].toLatin1();
            QByteArray data = "X'" + hex + "'";
            if (f[5] == QLatin1String("integer")) // hex() of a number is that of its digits
                data = QByteArray::fromHex(hex);
            else if (f[5] == QLatin1String("text"))
                data = "CAST(X'" + hex + "' AS TEXT)";
            else if (f[5] == QLatin1String("null"))
                data = "NULL";
            sql +=
                "INSERT OR REPLACE INTO reg_value(key_fold, name_fold, name, type, data) VALUES(" +
                quoted(f[1]) + "," + quoted(f[2]) + "," + quoted(f[3]) + "," + f[4].toLatin1() +
                "," + data + ");";
        } else {
            return false;
        }
    }
    return storeSql(sql + "COMMIT;");
}

} // namespace editor_test
