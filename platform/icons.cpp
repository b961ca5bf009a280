#include "platform/icons.h"

#include <QFile>
#include <QGuiApplication>

namespace platform {

namespace {

// Where the resource keeps the bundled pictures: commands and the suite's own pictures
// at the top, the application and file-type pictures in the folders the desktop's
// icon themes give them.
QString bundledPath(const QString& name) {
    for (const char* folder : {"", "apps/", "mimetypes/"}) {
        const QString path =
            QStringLiteral(":/icons/") + QLatin1String(folder) + name + QStringLiteral(".svg");
        if (QFile::exists(path))
            return path;
    }
    return {};
}

} // namespace

bool hasBundledIcon(const QString& name) {
    return !name.isEmpty() && !bundledPath(name).isEmpty();
}

QIcon bundledIcon(const QString& name) {
    const QString path = name.isEmpty() ? QString() : bundledPath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QIcon themedIcon(const QString& name) {
    if (name.isEmpty())
        return {};
    return QIcon::fromTheme(name, bundledIcon(name));
}

void setApplicationIdentity(const QString& iconName, const QString& desktopFileName) {
    QGuiApplication::setDesktopFileName(desktopFileName);
    QGuiApplication::setWindowIcon(themedIcon(iconName));
}

} // namespace platform
