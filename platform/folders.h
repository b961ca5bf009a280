#pragma once
// Where the suite keeps and finds its files on this system. Every location is derived
// from HOME and the XDG variables (or an override variable), so that a test can point
// all of them at a temporary folder.
#include <QString>
#include <QStringList>

namespace platform {

// Per-user application data ("local application data"): WAYFOLD_LOCAL_APPDATA,
// else $XDG_DATA_HOME, else $HOME/.local/share.
QString localAppDataFolder();
// Per-user configuration: $XDG_CONFIG_HOME, else $HOME/.config.
QString configFolder();
// Private per-user runtime folder (mode 0700) for sockets and lock files:
// $XDG_RUNTIME_DIR/wayfold, else <temp>/wayfold-<uid>. Created on demand. When that
// name is taken by a link or by another user's folder: <home>/.cache/wayfold-runtime-<uid>.
QString runtimeFolder();
// Per-user caches (what a program can measure again when it is lost): $XDG_CACHE_HOME,
// else $HOME/.cache.
QString cacheFolder();
// Temporary files: $TMPDIR, else /tmp.
QString tempFolder();
// Folder of the running program: WAYFOLD_PROGRAM_DIR, else the executable's folder.
QString programFolder();
// Full path of the running program's executable.
QString programPath();
// The user's home folder.
QString homeFolder();

// Name of the account with the user id `uid`: its login name from the password
// database, or, for an id without an entry there, the id in decimal. Every owner of a
// process and the current user are named by this one rule, so that they compare alike.
QString accountName(unsigned int uid);
// Name of the effective user (accountName of its id).
QString userName();
// Host name of this computer.
QString computerName();

// Path of `name` inside `folder`, matching the file name without regard to case.
// When several names match, an exact match wins, then the first in sorted order.
// Returns the path with `name` as given when nothing matches.
QString findFileNoCase(const QString& folder, const QString& name);
// True when findFileNoCase finds an existing file.
bool fileExistsNoCase(const QString& folder, const QString& name);
// The path of `parts` below `folder`, each part matched as findFileNoCase does (Windows
// finds "C:\Program Files\Zentyr\zyrun.exe" whatever the case of its parts).
QString findPathNoCase(QString folder, const QStringList& parts);

} // namespace platform
