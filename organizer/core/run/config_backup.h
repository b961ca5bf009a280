#pragma once
// One backup of the emulator's configuration ("zentyr.ini") and of the shell companion's
// configuration ("shellport.cfg", beside the utility) kept in the organizer's settings
// key, and its restore into the files, each current file first copied to a dated name.
//
// The backup text is a time stamp line, then one line per kept ini entry: the section
// header with its brackets immediately followed by the trimmed key=value line; every
// line ends with CR LF. It is stored URL-encoded with blanks as "+" in "IniBackup", the
// companion's whole file likewise in "ShellPortBackup".
#include "organizer/core/run/ini_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace organizer {

class UserQuestions;

inline constexpr char kIniBackupValue[] = "IniBackup";
inline constexpr char kShellPortBackupValue[] = "ShellPortBackup";
inline constexpr char kShellPortFile[] = "shellport.cfg";

// "dddd, dd-mmm-yyyy hh:nn:ss" with the locale's day and month names.
QByteArray backupTimeStamp(const QDateTime& when, const QLocale& locale);

// The backup text of an ini file's lines: lines before the first section header, lines
// without "=" and comment lines (first character ";") are left out.
QByteArray buildConfigBackupText(const QList<QByteArray>& iniLines, const QByteArray& stamp);

struct BackupEntry {
    QByteArray section;
    QByteArray key;   // trimmed
    QByteArray value; // everything after the first "=", untrimmed
};
// Section between the first character and the first "]", key between that "]" and the
// next "=", value after the first "=". Nothing for a line without "]" or "=".
std::optional<BackupEntry> parseBackupLine(const QByteArray& line);

// Merges the backup's entries (lines 2..n of the backup, blank ones skipped) into the
// ini text: present keys are replaced, missing keys and sections added, the rest kept.
void mergeBackupIntoIni(IniText& ini, const QList<QByteArray>& backupLines);

// The file's path without its last four characters, "_ddmmmyyyy_hhnnss", then the
// extension (".ini" or ".cfg").
QString datedCopyName(const QString& path, const QString& extension, const QDateTime& when,
                      const QLocale& locale);
// DatedCopyName, or when that file exists already the same name with "_2", "_3", ...
// before the extension: an earlier copy is never overwritten.
QString unusedDatedCopyName(const QString& path, const QString& extension, const QDateTime& when,
                            const QLocale& locale);

struct StoredConfigBackup {
    QList<QByteArray> lines;             // decoded backup text, line by line
    std::optional<QByteArray> shellPort; // decoded companion file, when one was stored
};
// Reads the backup without creating the settings key; nothing when the key or the
// "IniBackup" value is missing or empty.
std::optional<StoredConfigBackup> ReadEmulatorConfigBackup();
// Whether a backup exists (the Restore item's state at start).
bool emulatorConfigBackupExists();

// Copies a whole file; the target is replaced only once the whole copy is on disk.
// A failure's reason is the message to show.
platform::Outcome<> CopyFileContents(const QString& source, const QString& target);

// Where the commands find their files and their clock.
struct ConfigBackupContext {
    QString iniPath;       // the emulator's "zentyr.ini"
    QString shellPortPath; // "shellport.cfg" beside the utility
    QDateTime now;
    QLocale locale;
};
ConfigBackupContext defaultConfigBackupContext(const QByteArray& path2Zentyr);

// The File menu's "Backup" and "Restore": each tells `messages` how it went (Restore asks
// it first) and returns true when it completed.
bool backupEmulatorConfig(const ConfigBackupContext& context, UserQuestions& messages);
bool restoreEmulatorConfig(const ConfigBackupContext& context, UserQuestions& messages);

} // namespace organizer
