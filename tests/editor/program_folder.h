#pragma once
// The editor's program folder in tests: WAYFOLD_PROGRAM_DIR names a folder of the test's
// own, which holds the shipped "KeyFile.ini" (unless the test put its own there first),
// so that the editor starts with its key words and without a warning.
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace editor_test {

inline void useProgramFolder(const QString& dir) {
    qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(dir));
    const QString keyFile = dir + QStringLiteral("/KeyFile.ini");
    if (!QFileInfo::exists(keyFile))
        QFile::copy(QStringLiteral(WAYFOLD_SOURCE_DIR "/data/KeyFile.ini"), keyFile);
}

} // namespace editor_test
