/*
 * Keeps a backup of the emulator's configuration in the registry and restores it. The backup text
 * is a time stamp line followed by one line per setting, each with its section in front, so that
 * it can be merged entry by entry into a later ini file. A companion file, the shell port file, is
 * stored beside it when it exists. Restoring runs in a fixed order: read the backup, ask the user,
 * copy the current file under a dated name, merge, write, then do the same for the companion file.
 * Paths, time and locale come in through ConfigBackupContext, and messages go out through
 * UserQuestions.
 */
#include "organizer/core/run/config_backup.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/common/user_questions.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/registry.h"
#include "platform/regular_file.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace organizer {

using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

namespace {

const QByteArray kBackupFailed = "Failed to back up Zentyr configuration.\rError writing registry.";
const QByteArray kRestoreFailed =
    "Failed to restore Zentyr configuration.\rError reading registry.";

QByteArray toText(const QString& text) {
    return organizerPath(text);
}

platform::Outcome<QByteArray> readWholeFile(const QString& path) {
    platform::RegularFileRead read = platform::readRegularFile(path);
    if (!read.ok())
        return platform::fail(QStringLiteral("Cannot open file \"%1\". %2").arg(path, read.error()),
                              path, read.code());
    return std::move(read).value();
}

void showFileError(UserQuestions& messages, const QString& error) {
    messages.tell(BoxKind::Error, toText(error));
}

// The hourglass while a restore writes its files.
class BusyCursor {
public:
    // The cast gives null when the running application has no GUI, and the cursor is then left
    // alone both here and in the destructor.
    BusyCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; a copy of
    // this object would restore twice.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_;
};

} // namespace

QByteArray backupTimeStamp(const QDateTime& when, const QLocale& locale) {
    // Day and month names follow the locale. The result is only shown to the user and is not
    // parsed back into a time.
    return toText(locale.toString(when, QStringLiteral("dddd, dd-MMM-yyyy hh:mm:ss")));
}

QByteArray buildConfigBackupText(const QList<QByteArray>& iniLines, const QByteArray& stamp) {
    QByteArray text = stamp + "\r\n";
    QByteArray section;
    bool seenSection = false;
    for (const QByteArray& raw : iniLines) {
        const QByteArray line = trimText(raw);
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line;
            seenSection = true;
        } else if (seenSection && line.contains('=') && !line.startsWith(';')) {
            // Under [Zentyr], the line VTColor=0,0,0 is stored as [Zentyr]VTColor=0,0,0. Comments,
            // lines without "=" and settings before the first section are left out, so a restore
            // does not bring them back.
            text += section + line + "\r\n";
        }
    }
    return text;
}

std::optional<BackupEntry> parseBackupLine(const QByteArray& line) {
    const qsizetype close = line.indexOf(']');
    if (close < 0)
        return std::nullopt;
    // The search starts after the bracket so that the key is what lies between "]" and "=". For
    // [Zentyr]VTColor=0,0,0 this gives section Zentyr, key VTColor and value 0,0,0. The key is
    // trimmed, the value is not.
    const qsizetype equals = line.indexOf('=', close + 1);
    const qsizetype firstEquals = line.indexOf('=');
    if (equals < 0 || firstEquals < 0)
        return std::nullopt;
    BackupEntry entry;
    entry.section = line.mid(1, close - 1);
    entry.key = trimText(line.mid(close + 1, equals - close - 1));
    entry.value = line.mid(firstEquals + 1);
    return entry;
}

void mergeBackupIntoIni(IniText& ini, const QList<QByteArray>& backupLines) {
    for (qsizetype i = 1; i < backupLines.size(); ++i) {
        if (trimText(backupLines[i]).isEmpty())
            continue;
        // Lines that do not parse are skipped without a message. Entries are only written, so a
        // setting that the backup lacks is not removed from the ini.
        if (const auto entry = parseBackupLine(backupLines[i]))
            ini.writeValue(entry->section, entry->key, entry->value);
    }
}

QString datedCopyName(const QString& path, const QString& extension, const QDateTime& when,
                      const QLocale& locale) {
    // Cuts the last four characters unseen, so the path must end in a dot and three letters, as
    // .ini and .cfg do.
    return path.left(path.size() - 4) + locale.toString(when, QStringLiteral("_ddMMMyyyy_hhmmss")) +
           extension;
}

QString unusedDatedCopyName(const QString& path, const QString& extension, const QDateTime& when,
                            const QLocale& locale) {
    QString name = datedCopyName(path, extension, when, locale);
    if (!QFileInfo::exists(name))
        return name;
    const QString stem = name.left(name.size() - extension.size());
    // The stamp is only exact to the second and the time comes from the caller, so the same name
    // can turn up twice. The copies are then numbered from _2 upwards, before the extension. The
    // name is only checked and not reserved, so the copy should follow at once.
    for (int n = 2;; ++n) {
        QString candidate = stem + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::optional<StoredConfigBackup> ReadEmulatorConfigBackup() {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, false))
        return std::nullopt;
    const auto stored = key.readString(QString::fromLatin1(kIniBackupValue));
    // An empty value counts as no backup, which makes restoreEmulatorConfig report a failed
    // restore.
    if (!stored.ok() || stored.value.isEmpty())
        return std::nullopt;
    StoredConfigBackup backup;
    backup.lines = IniText::fromBytes(UrlDecodeText(stored.value)).lines();
    const auto shellPort = key.readString(QString::fromLatin1(kShellPortBackupValue));
    // This value is optional: without it shellPort stays unset and the backup is still valid. The
    // decoding here and above is the counterpart of UrlEncodeText in backupEmulatorConfig, so both
    // sides have to change together.
    if (shellPort.ok())
        backup.shellPort = UrlDecodeText(shellPort.value);
    return backup;
}

bool emulatorConfigBackupExists() {
    return ReadEmulatorConfigBackup().has_value();
}

platform::Outcome<> CopyFileContents(const QString& source, const QString& target) {
    const platform::Outcome<QByteArray> bytes = readWholeFile(source);
    // The source is read completely before the target is written, so an unreadable source leaves
    // the target untouched.
    if (!bytes)
        return bytes.failure();
    return writeTextFile(target, *bytes, false);
}

ConfigBackupContext defaultConfigBackupContext(const QByteArray& path2Zentyr) {
    // The time is taken once, so the stamp of a backup, or both dated copies of one restore, carry
    // the same moment.
    return {nativePath(EmulatorIniPath(path2Zentyr)), nativePath(AppFilePath(kShellPortFile)),
            QDateTime::currentDateTime(), QLocale()};
}

bool backupEmulatorConfig(const ConfigBackupContext& context, UserQuestions& messages) {
    // The ini is read before the registry is opened, so a file that cannot be read leaves an
    // earlier backup as it was.
    const platform::Outcome<QByteArray> bytes = readWholeFile(context.iniPath);
    if (!bytes) {
        showFileError(messages, bytes.error());
        return false;
    }
    const QByteArray stamp = backupTimeStamp(context.now, context.locale);
    const QByteArray text = buildConfigBackupText(IniText::fromBytes(*bytes).lines(), stamp);

    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, true)) {
        messages.tell(BoxKind::Error, kBackupFailed);
        return false;
    }
    bool stored =
        key.writeString(QString::fromLatin1(kIniBackupValue), UrlEncodeText(text, true)).ok();
    // The companion file is tried only once the ini text is stored, and a missing one is no error.
    // A failed write of either value ends in the same message below.
    if (stored && QFileInfo(context.shellPortPath).isFile()) {
        const platform::Outcome<QByteArray> shellPort = readWholeFile(context.shellPortPath);
        if (!shellPort) {
            showFileError(messages, shellPort.error());
            return false;
        }
        stored = key.writeString(QString::fromLatin1(kShellPortBackupValue),
                                 UrlEncodeText(*shellPort, true))
                     .ok();
    }
    if (!stored) {
        messages.tell(BoxKind::Error, kBackupFailed);
        return false;
    }
    messages.tell(BoxKind::Information,
                  "Zentyr configuration was backed up successfully.\nBackup time - " + stamp);
    return true;
}

bool restoreEmulatorConfig(const ConfigBackupContext& context, UserQuestions& messages) {
    const std::optional<StoredConfigBackup> backup = ReadEmulatorConfigBackup();
    if (!backup) {
        messages.tell(BoxKind::Error, kRestoreFailed);
        return false;
    }
    // value(0) gives an empty stamp instead of failing if the backup has no lines.
    const QByteArray stamp = backup->lines.value(0);
    const QByteArray question =
        "Do you want to restore Zentyr configuration backed up on " + stamp +
        " ?\rCopy of current configuration file Zentyr.ini will be created prior applying "
        "changes to it.";
    // Nothing has been changed up to here, and any answer but Yes ends the restore without a
    // message.
    if (messages.ask(BoxKind::Confirmation, question, BoxButtons::YesNo) != BoxResult::Yes)
        return false;

    // Created after the question so that the user answers with the normal cursor; its destructor
    // puts the cursor back on every return below.
    BusyCursor busy;
    const QString iniCopy =
        unusedDatedCopyName(context.iniPath, QStringLiteral(".ini"), context.now, context.locale);
    // The copy must succeed before the ini is touched, since it is the only record of the settings
    // about to be overwritten.
    if (const platform::Outcome<> copied = CopyFileContents(context.iniPath, iniCopy); !copied) {
        showFileError(messages, copied.error());
        return false;
    }
    // The backup is merged into the file as it is now, so settings added since the backup are
    // kept.
    platform::Outcome<IniText> ini = readIniFile(context.iniPath);
    if (!ini) {
        showFileError(messages, ini.error());
        return false;
    }
    mergeBackupIntoIni(ini.value(), backup->lines);
    if (const platform::Outcome<> written = writeTextFile(context.iniPath, ini->toBytes(), false);
        !written) {
        showFileError(messages, written.error());
        return false;
    }
    // A backup made without the companion's file leaves the current one alone.
    if (backup->shellPort) {
        // The ini has already been rewritten at this point, so a failure from here on returns
        // false with the restored ini in place and its former text in iniCopy. If the companion
        // file does not exist there is nothing to copy, and it is written directly from the
        // backup.
        if (QFileInfo(context.shellPortPath).isFile()) {
            const QString cfgCopy = unusedDatedCopyName(
                context.shellPortPath, QStringLiteral(".cfg"), context.now, context.locale);
            if (const platform::Outcome<> copied = CopyFileContents(context.shellPortPath, cfgCopy);
                !copied) {
                showFileError(messages, copied.error());
                return false;
            }
        }
        if (const platform::Outcome<> written =
                writeTextFile(context.shellPortPath, *backup->shellPort, false);
            !written) {
            showFileError(messages, written.error());
            return false;
        }
    }
    messages.tell(BoxKind::Information, "Current zentyr.ini file was copied into file " +
                                            toText(iniCopy) + "\rZentyr configuration from " +
                                            stamp + " has been restored.");
    return true;
}

} // namespace organizer
