/*
 * Registers a file extension and the launcher's start at logon, each in two places: per-user
 * registry keys and the desktop's own entries. fileAssociationLayout() and desktopEntry() build
 * the expected contents, which WriteFileAssociation() stores and FileAssociationPresent()
 * compares, so the two cannot drift apart. The writing and removing functions carry on after a
 * failure and return the first error, registry errors ahead of desktop ones. AutorunEntryPresent()
 * is more than a query, because it writes an entry it finds again through SetAutorunEntry().
 */
#include "organizer/core/settings/file_association.h"

#include "organizer/core/common/service_routines.h"
#include "platform/desktop_integration.h"
#include "platform/registry.h"

#include <QFileInfo>
#include <QList>

namespace organizer {

namespace {

// Ends in a backslash, so key names are appended directly: "." and "wfx" give
// Software\Classes\.wfx.
const QString kClasses = QStringLiteral("Software\\Classes\\");
const QString kMimePrefix = QStringLiteral("application/x-wayfold-");

QString keyName(const QByteArray& key) {
    return QString::fromLatin1(key);
}

// Writing, removing and checking the application entry all take the file name from here, so a
// change would leave entries under the former name behind. The extension is lowered: both "WFX"
// and "wfx" give wayfold-wfx.desktop.
QString desktopFileName(const QByteArray& extension) {
    return QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower() +
           QStringLiteral(".desktop");
}

// The name the launcher's icon is installed under in the desktop's icon theme.
QString launcherIconName() {
    return QStringLiteral("wayfold");
}

// Shared by SetAutorunEntry(), which writes and removes the file, and AutorunEntryPresent(), which
// looks for it.
QString autostartFileName() {
    return QStringLiteral("wayfold.desktop");
}

// The launcher command without the quotes QuoteIfSpaced put around it.
QString launcherPath(const QByteArray& launcher) {
    QByteArray path = launcher;
    // The size check matters for a text that is a single quote mark, which both starts and ends
    // with one. A path without quotes passes through unchanged.
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
        path = path.mid(1, path.size() - 2);
    return nativePath(path);
}

// The program goes in without quotes because the command is held as separate parts, unlike the
// registry's single command text. FileAssociationPresent() builds the same entry again to compare
// it, so a change here makes entries already on disk count as absent until they are written again.
platform::DesktopApplication desktopEntry(const QByteArray& extension, const QByteArray& launcher) {
    const QString program = launcherPath(launcher);
    platform::DesktopApplication app;
    app.fileName = desktopFileName(extension);
    app.name = QStringLiteral("Wayfold");
    app.icon = launcherIconName();
    app.mimeType = associationMimeType(extension);
    // %f is the desktop entry field code for a single file, the counterpart of "%1" in the
    // registry commands.
    app.command = {program, {QStringLiteral("-open")}, QStringLiteral("%f")};
    app.actions = {{QStringLiteral("Edit"),
                    QStringLiteral("Edit"),
                    {program, {QStringLiteral("-edit")}, QStringLiteral("%f")}}};
    app.makeDefault = true;
    return app;
}

platform::DesktopCommand autostartCommand() {
    // The last part stays empty because a start at logon is given no file to open.
    return {nativePath(AppFilePath(kLauncherProgram)), {QStringLiteral("-startup")}, QString()};
}

AssociationResult failure(const QString& what) {
    return platform::fail(what);
}

} // namespace

QString associationMimeType(const QByteArray& extension) {
    return kMimePrefix + QString::fromLatin1(extension).toLower();
}

QByteArray launcherCommand() {
    return QuoteIfSpaced(AppFilePath(kLauncherProgram));
}

// For "wfx" the type is "wfxfile": the key .wfx holds that name, and the icon and both commands
// lie below the key wfxfile. RemoveFileAssociation() spells the two top keys itself, so a new
// naming pattern has to be changed there as well.
QList<AssociationLayout> fileAssociationLayout(const QByteArray& extension,
                                               const QByteArray& launcher) {
    const QByteArray classes = kClasses.toLatin1();
    const QByteArray type = extension + "file";
    // The launcher text is used as given, with any quotes around it: "C:\My Apps\Wayfold" in
    // quotes gives the icon value "C:\My Apps\Wayfold",0 with the index outside them.
    return {{classes + "." + extension, type},
            {classes + type, QByteArray()},
            {classes + type + "\\DefaultIcon", launcher + ",0"},
            {classes + type + "\\Shell\\Open\\Command", launcher + " -open \"%1\""},
            {classes + type + "\\Shell\\Edit\\Command", launcher + " -edit \"%1\""}};
}

// Tries every registry key even when an earlier one failed, then writes the desktop entries
// regardless, so a failure can leave the association partly written. Only the first error reaches
// the caller.
AssociationResult WriteFileAssociation(const QByteArray& extension, const QByteArray& launcher) {
    AssociationResult result;
    for (const AssociationLayout& entry : fileAssociationLayout(extension, launcher)) {
        platform::RegistryKey key;
        QString error;
        // Opening with true is enough for the entry without a value; it only needs its key. An
        // error text left empty means the entry succeeded.
        if (!key.open(keyName(entry.key), true))
            error = key.lastError();
        else if (!entry.value.isEmpty())
            error = key.writeString(QString(), entry.value).error();
        if (!error.isEmpty() && result.ok())
            result = failure(QStringLiteral("Cannot write the registry key %1: %2")
                                 .arg(keyName(entry.key), error));
    }
    // The same type text goes into desktopEntry(), which ties the "*.wfx" pattern to the
    // application that opens it.
    const QString type = associationMimeType(extension);
    const platform::DesktopResult mime = platform::writeMimeType(
        {QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower(), type,
         QStringLiteral("Wayfold connection file"),
         QStringLiteral("*.") + QString::fromLatin1(extension).toLower()});
    const platform::DesktopResult app =
        platform::writeDesktopApplication(desktopEntry(extension, launcher));
    // Sent after both desktop writes, so whoever reacts to it finds the MIME type and the
    // application entry together; it is sent after a failed write too.
    platform::notifyDesktopAssociationsChanged();
    if (result.ok() && !mime.ok())
        result = failure(mime.error());
    if (result.ok() && !app.ok())
        result = failure(app.error());
    return result;
}

AssociationResult RemoveFileAssociation(const QByteArray& extension) {
    AssociationResult result;
    // The first two names must match the keys fileAssociationLayout() builds, letter case of the
    // extension included, as only the desktop names are lowered.
    const QStringList keys{kClasses + QLatin1Char('.') + QString::fromLatin1(extension),
                           kClasses + QString::fromLatin1(extension) + QStringLiteral("file"),
                           QStringLiteral("Wayfoldc")};
    for (const QString& path : keys) {
        if (!platform::RegistryKey::keyExists(path))
            continue;
        // Later keys are still deleted after a failure; result.ok() keeps the first error from
        // being overwritten.
        if (const platform::Outcome<> deleted = platform::RegistryKey::deleteKey(path);
            !deleted && result.ok())
            result = failure(
                QStringLiteral("Cannot delete the registry key %1: %2").arg(path, deleted.error()));
    }
    // Has to be the name WriteFileAssociation() gave the MIME type, wayfold-wfx for "wfx", or the
    // type would stay registered.
    const platform::DesktopResult mime = platform::removeMimeType(
        QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower());
    const platform::DesktopResult app =
        platform::removeDesktopApplication(desktopFileName(extension));
    platform::notifyDesktopAssociationsChanged();
    if (result.ok() && !mime.ok())
        result = failure(mime.error());
    if (result.ok() && !app.ok())
        result = failure(app.error());
    return result;
}

// Checks the registry values first and the desktop entry last, and the first difference settles
// it. As the launcher's path is part of the texts, an association written for a launcher in
// another folder counts as absent.
bool FileAssociationPresent(const QByteArray& extension, const QByteArray& launcher) {
    for (const AssociationLayout& entry : fileAssociationLayout(extension, launcher)) {
        if (entry.value.isEmpty())
            continue; // the type's own key carries no value to compare
        platform::RegistryKey key;
        // A key or value that cannot be read becomes empty bytes, which never equal an expected
        // value, since empty ones were skipped above.
        const QByteArray value = key.open(keyName(entry.key), false)
                                     ? key.readString(QString()).valueOr({})
                                     : QByteArray();
        if (value != entry.value)
            return false;
    }
    const platform::DesktopApplication app = desktopEntry(extension, launcher);
    // Compares the Exec line on disk with the one built from the same command, so quoting is
    // treated alike on both sides. Only the main command is compared, not the Edit action.
    return platform::desktopEntryExec(platform::desktopApplicationPath(app.fileName)) ==
           platform::desktopExecLine(app.command);
}

// The desktop's autostart entry is written or removed even when the Run key could not be opened,
// so the two can differ after an error. When both fail, the registry error is the one returned.
AssociationResult SetAutorunEntry(bool on) {
    AssociationResult result;
    platform::RegistryKey key;
    const QString name = QString::fromLatin1(kAutorunValueName);
    if (!key.open(QString::fromLatin1(kRunKeyPath), true)) {
        result = failure(QStringLiteral("Cannot open the registry key %1: %2")
                             .arg(QString::fromLatin1(kRunKeyPath), key.lastError()));
    } else if (on) {
        if (const platform::Outcome<> written =
                key.writeString(name, launcherCommand() + " -startup");
            !written)
            result = failure(QStringLiteral("Cannot write the autorun value: ") + written.error());
    } else if (key.valueExists(name)) {
        // Reached only when the value exists, so switching off an autorun that was never on is no
        // error.
        if (const platform::Outcome<> deleted = key.deleteValue(name); !deleted)
            result = failure(QStringLiteral("Cannot delete the autorun value: ") + deleted.error());
    }
    const platform::DesktopResult desktop =
        on ? platform::writeAutostartEntry(autostartFileName(), QStringLiteral("Wayfold"),
                                           autostartCommand(), launcherIconName())
           : platform::removeAutostartEntry(autostartFileName());
    if (result.ok() && !desktop.ok())
        result = failure(desktop.error());
    return result;
}

// Needs both the Run value and the autostart file; with one of them missing it returns false and
// writes nothing.
bool AutorunEntryPresent() {
    platform::RegistryKey key;
    if (!key.open(QString::fromLatin1(kRunKeyPath), true))
        return false;
    const QByteArray value = key.readString(QString::fromLatin1(kAutorunValueName)).valueOr({});
    // Looks for the path inside the value rather than comparing the whole text, so a value with
    // other quotes or arguments still counts; the rewrite below then brings it to the current
    // form.
    const bool present = value.contains(AppFilePath(kLauncherProgram)) &&
                         QFileInfo::exists(platform::autostartPath(autostartFileName()));
    // Only a refresh: an entry that cannot be written again stays as it was and still
    // starts the launcher; a real change is told where the user makes it.
    if (present)
        (void)SetAutorunEntry(true);
    return present;
}

} // namespace organizer
