/*
 * Looks for a data file beside the programs first and in the installed data folder second, so a
 * copy beside the programs wins.
 */
#include "platform/data_files.h"

#include "platform/folders.h"

#include <QDir>

namespace platform {

QString installedDataFolder() {
    return QDir::cleanPath(programFolder() + QLatin1Char('/') +
                           QStringLiteral(WAYFOLD_DATA_FROM_PROGRAMS));
}

QString dataFileFolder(const QString& name) {
    QString beside = programFolder();
    if (fileExistsNoCase(beside, name))
        return beside;
    QString installed = installedDataFolder();
    if (fileExistsNoCase(installed, name))
        return installed;
    // A file found nowhere still gets a definite folder.
    return beside;
}

QString findDataFile(const QString& name) {
    return findFileNoCase(dataFileFolder(name), name);
}

} // namespace platform
