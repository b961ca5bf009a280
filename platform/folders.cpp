/*
 * Resolves the suite's folders from environment variables with fixed fallbacks, names the user and
 * the computer, and finds files whatever the case of their names. The variables are read anew at
 * each call and nothing is cached, so a changed environment shows at once. Only runtimeFolder
 * creates what it returns; the other folder functions just compute a path.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A variable that is unset and one set to nothing both give an empty string, so callers fall back
// in either case.
QString envPath(const char* name) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString() : QString::fromLocal8Bit(value);
}

QString withoutTrailingSlash(QString path) {
    // Stops at one character so that the root "/" survives; "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString homeFolder() {
    QString home = envPath("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = getpwuid(geteuid()))
            home = QString::fromLocal8Bit(pw->pw_dir);
    }
    return withoutTrailingSlash(home);
}

QString localAppDataFolder() {
    QString path = envPath("WAYFOLD_LOCAL_APPDATA");
    if (path.isEmpty())
        path = envPath("XDG_DATA_HOME");
    if (path.isEmpty())
        path = homeFolder() + QStringLiteral("/.local/share");
    return withoutTrailingSlash(path);
}

QString configFolder() {
    QString path = envPath("XDG_CONFIG_HOME");
    if (path.isEmpty())
        path = homeFolder() + QStringLiteral("/.config");
    return withoutTrailingSlash(path);
}

QString cacheFolder() {
    QString path = envPath("XDG_CACHE_HOME");
    if (path.isEmpty())
        path = homeFolder() + QStringLiteral("/.cache");
    return withoutTrailingSlash(path);
}

QString tempFolder() {
    QString path = envPath("TMPDIR");
    if (path.isEmpty())
        path = QStringLiteral("/tmp");
    return withoutTrailingSlash(path);
}

namespace {

// True when `path` is a real folder (not a link) of this user; it is created when
// missing and made private.
bool isOwnPrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // mkdir fails when the name is already taken; its result is not needed, because lstat then
    // judges whatever stands there.
    mkdir(native.constData(), 0700);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder fails the S_ISDIR test; stat would
    // follow it.
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700)
        chmod(native.constData(), 0700);
    return true;
}

} // namespace

QString runtimeFolder() {
    QString base = envPath("XDG_RUNTIME_DIR");
    // The temporary folder is shared between users, so the name there carries the user id.
    QString path = base.isEmpty() ? tempFolder() + QStringLiteral("/wayfold-%1").arg(geteuid())
                                  : withoutTrailingSlash(base) + QStringLiteral("/wayfold");
    if (isOwnPrivateFolder(path))
        return path;
    // Another user (or a link) holds that name in the shared temporary folder. Sockets
    // and lock files there could be read, held or redirected by him, so they go below
    // the home folder instead, where every program of this user finds them alike.
    const QString cache = homeFolder() + QStringLiteral("/.cache");
    QDir().mkpath(cache);
    path = cache + QStringLiteral("/wayfold-runtime-%1").arg(geteuid());
    isOwnPrivateFolder(path);
    return path;
}

QString programPath() {
    // applicationFilePath needs an application object; before one exists, the kernel's own link to
    // the executable is read.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString programFolder() {
    const QString path = envPath("WAYFOLD_PROGRAM_DIR");
    if (!path.isEmpty())
        return withoutTrailingSlash(path);
    return QFileInfo(programPath()).absolutePath();
}

QString accountName(unsigned int uid) {
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when there is no entry and then leaves `result` null. The name
    // points into `buffer`, so it is copied before returning.
    if (getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &result) == 0 && result &&
        result->pw_name && *result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return QString::number(uid);
}

QString userName() {
    return accountName(geteuid());
}

QString computerName() {
    // One byte less than the zeroed buffer is offered, so the name stays terminated even when it
    // is cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name is tried first, so the folder is listed only when that fails.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    QStringList entries = dir.entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

QString findPathNoCase(QString folder, const QStringList& parts) {
    // A part without a match is appended as given, so the result is a full path even when nothing
    // exists there.
    for (const QString& part : parts)
        folder = findFileNoCase(folder, part);
    return folder;
}

bool fileExistsNoCase(const QString& folder, const QString& name) {
    return QFileInfo(findFileNoCase(folder, name)).isFile();
}

} // namespace platform
