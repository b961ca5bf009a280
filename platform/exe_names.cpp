/*
 * Reduces program names to a bare stem, and uses that one stem both to compare two names and to
 * pick a file from a folder listing.
 */
#include "platform/exe_names.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString executableStem(const QString& nameOrPath) {
    QString base = nameOrPath;
    // lastIndexOf gives -1 for an absent separator, so the larger index is the last separator of
    // either kind.
    const qsizetype slash =
        std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

bool sameExecutableName(const QString& a, const QString& b) {
    return executableStem(a).compare(executableStem(b), Qt::CaseInsensitive) == 0;
}

QString findExecutable(const QString& folder, const QString& name) {
    const QString stem = executableStem(name);
    QString withExe;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!sameExecutableName(entry.fileName(), stem))
            continue;
        if (entry.fileName().compare(stem, Qt::CaseInsensitive) == 0)
            return entry.filePath();
        // Keeps the first ".exe" match in name order; the loop goes on because a file without the
        // extension may still follow.
        if (withExe.isEmpty())
            withExe = entry.filePath();
    }
    return withExe;
}

} // namespace platform
