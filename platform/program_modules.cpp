/*
 * Resolves a module's file name to a path by trying up to three folders in order and taking the
 * first that holds such a file.
 */
#include "platform/program_modules.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString installedModuleFolder() {
    return QDir::cleanPath(programFolder() + QLatin1Char('/') +
                           QStringLiteral(WAYFOLD_MODULES_FROM_PROGRAMS));
}

QString findProgramModule(const QString& fileName) {
    const QString named = qEnvironmentVariable("WAYFOLD_MODULE_DIR");
    for (const QString& folder : {named, programFolder(), installedModuleFolder()}) {
        // An unset WAYFOLD_MODULE_DIR gives an empty name, which QDir would take for the current
        // directory.
        if (folder.isEmpty())
            continue;
        QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace platform
