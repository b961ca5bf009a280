#include "organizer/core/settings/file_association.h"

#include "organizer/core/common/service_routines.h"
#include "platform/desktop_integration.h"
#include "platform/registry.h"

#include <QFileInfo>
#include <QList>

namespace organizer {

namespace {

const QString kClasses = QStringLiteral("Software\\Classes\\");
const QString kMimePrefix = QStringLiteral("application/x-wayfold-");

QString KeyName(const QByteArray& key) {
    return QString::fromLatin1(key);
}

QString DesktopFileName(const QByteArray& extension) {
    return QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower() +
           QStringLiteral(".desktop");
}

// The name the launcher's icon is installed under in the desktop's icon theme.
QString LauncherIconName() {
    return QStringLiteral("wayfold");
}

QString AutostartFileName() {
    return QStringLiteral("wayfold.desktop");
}

// The launcher command without the quotes QuoteIfSpaced put around it.
QString LauncherPath(const QByteArray& launcher) {
    QByteArray path = launcher;
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
        path = path.mid(1, path.size() - 2);
    return nativePath(path);
}

platform::DesktopApplication DesktopEntry(const QByteArray& extension, const QByteArray& launcher) {
    const QString program = LauncherPath(launcher);
    platform::DesktopApplication app;
    app.fileName = DesktopFileName(extension);
    app.name = QStringLiteral("Wayfold");
    app.icon = LauncherIconName();
    app.mimeType = AssociationMimeType(extension);
    app.command = {program, {QStringLiteral("-open")}, QStringLiteral("%f")};
    app.actions = {{QStringLiteral("Edit"),
                    QStringLiteral("Edit"),
                    {program, {QStringLiteral("-edit")}, QStringLiteral("%f")}}};
    app.makeDefault = true;
    return app;
}

platform::DesktopCommand AutostartCommand() {
    return {nativePath(AppFilePath(kLauncherProgram)), {QStringLiteral("-startup")}, QString()};
}

AssociationResult Failure(const QString& what) {
    return platform::fail(what);
}

} // namespace

QString AssociationMimeType(const QByteArray& extension) {
    return kMimePrefix + QString::fromLatin1(extension).toLower();
}

QByteArray LauncherCommand() {
    return QuoteIfSpaced(AppFilePath(kLauncherProgram));
}

QList<AssociationLayout> FileAssociationLayout(const QByteArray& extension,
                                               const QByteArray& launcher) {
    const QByteArray classes = kClasses.toLatin1();
    const QByteArray type = extension + "file";
    return {{classes + "." + extension, type},
            {classes + type, QByteArray()},
            {classes + type + "\\DefaultIcon", launcher + ",0"},
            {classes + type + "\\Shell\\Open\\Command", launcher + " -open \"%1\""},
            {classes + type + "\\Shell\\Edit\\Command", launcher + " -edit \"%1\""}};
}

AssociationResult WriteFileAssociation(const QByteArray& extension, const QByteArray& launcher) {
    AssociationResult result;
    for (const AssociationLayout& entry : FileAssociationLayout(extension, launcher)) {
        platform::RegistryKey key;
        const bool written = key.open(KeyName(entry.key), true) &&
                             (entry.value.isEmpty() || key.writeString(QString(), entry.value));
        if (!written && result.ok())
            result = Failure(QStringLiteral("Cannot write the registry key %1: %2")
                                 .arg(KeyName(entry.key), key.lastError()));
    }
    const QString type = AssociationMimeType(extension);
    const platform::DesktopResult mime = platform::WriteMimeType(
        {QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower(), type,
         QStringLiteral("Wayfold connection file"),
         QStringLiteral("*.") + QString::fromLatin1(extension).toLower()});
    const platform::DesktopResult app =
        platform::WriteDesktopApplication(DesktopEntry(extension, launcher));
    platform::NotifyDesktopAssociationsChanged();
    if (result.ok() && !mime.ok())
        result = Failure(mime.error());
    if (result.ok() && !app.ok())
        result = Failure(app.error());
    return result;
}

AssociationResult RemoveFileAssociation(const QByteArray& extension) {
    AssociationResult result;
    const QStringList keys{kClasses + QLatin1Char('.') + QString::fromLatin1(extension),
                           kClasses + QString::fromLatin1(extension) + QStringLiteral("file"),
                           QStringLiteral("Wayfoldc")};
    for (const QString& path : keys) {
        QString error;
        if (platform::RegistryKey::keyExists(path) &&
            !platform::RegistryKey::deleteKey(path, &error) && result.ok())
            result =
                Failure(QStringLiteral("Cannot delete the registry key %1: %2").arg(path, error));
    }
    const platform::DesktopResult mime = platform::RemoveMimeType(
        QStringLiteral("wayfold-") + QString::fromLatin1(extension).toLower());
    const platform::DesktopResult app =
        platform::RemoveDesktopApplication(DesktopFileName(extension));
    platform::NotifyDesktopAssociationsChanged();
    if (result.ok() && !mime.ok())
        result = Failure(mime.error());
    if (result.ok() && !app.ok())
        result = Failure(app.error());
    return result;
}

bool FileAssociationPresent(const QByteArray& extension, const QByteArray& launcher) {
    for (const AssociationLayout& entry : FileAssociationLayout(extension, launcher)) {
        if (entry.value.isEmpty())
            continue; // the type's own key carries no value to compare
        platform::RegistryKey key;
        const QByteArray value = key.open(KeyName(entry.key), false)
                                     ? key.readString(QString()).valueOr({})
                                     : QByteArray();
        if (value != entry.value)
            return false;
    }
    const platform::DesktopApplication app = DesktopEntry(extension, launcher);
    return platform::DesktopEntryExec(platform::desktopApplicationPath(app.fileName)) ==
           platform::DesktopExecLine(app.command);
}

AssociationResult SetAutorunEntry(bool on) {
    AssociationResult result;
    platform::RegistryKey key;
    const QString name = QString::fromLatin1(kAutorunValueName);
    if (!key.open(QString::fromLatin1(kRunKeyPath), true)) {
        result = Failure(QStringLiteral("Cannot open the registry key %1: %2")
                             .arg(QString::fromLatin1(kRunKeyPath), key.lastError()));
    } else if (on) {
        if (!key.writeString(name, LauncherCommand() + " -startup"))
            result = Failure(QStringLiteral("Cannot write the autorun value: ") + key.lastError());
    } else if (key.valueExists(name) && !key.deleteValue(name)) {
        result = Failure(QStringLiteral("Cannot delete the autorun value: ") + key.lastError());
    }
    const platform::DesktopResult desktop =
        on ? platform::WriteAutostartEntry(AutostartFileName(), QStringLiteral("Wayfold"),
                                           AutostartCommand(), LauncherIconName())
           : platform::RemoveAutostartEntry(AutostartFileName());
    if (result.ok() && !desktop.ok())
        result = Failure(desktop.error());
    return result;
}

bool AutorunEntryPresent() {
    platform::RegistryKey key;
    if (!key.open(QString::fromLatin1(kRunKeyPath), true))
        return false;
    const QByteArray value = key.readString(QString::fromLatin1(kAutorunValueName)).valueOr({});
    const bool present = value.contains(AppFilePath(kLauncherProgram)) &&
                         QFileInfo::exists(platform::autostartPath(AutostartFileName()));
    // Only a refresh: an entry that cannot be written again stays as it was and still
    // starts the launcher; a real change is told where the user makes it.
    if (present)
        (void)SetAutorunEntry(true);
    return present;
}

} // namespace organizer
