#pragma once
// Private folders for a benchmark and the programs it starts, so that no benchmark reads or
// writes the user's files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wayfold_bench {

// Gives this process and the programs it starts a private HOME, XDG folders, temporary
// folder and settings store below `dir`, so that no benchmark reads or writes the user's
// files.
inline void usePrivateFolders(const QTemporaryDir& dir) {
    const auto setPath = [&](const char* name, const QString& sub) {
        const QString path = dir.filePath(sub);
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    setPath("HOME", QStringLiteral("home"));
    setPath("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    setPath("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    setPath("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    setPath("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    setPath("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setPath("TMPDIR", QStringLiteral("tmp"));
    qputenv("WAYFOLD_REGISTRY_FILE",
            QFile::encodeName(dir.filePath(QStringLiteral("registry.db"))));
    qunsetenv("WAYFOLD_LOCAL_APPDATA");
}

} // namespace wayfold_bench
