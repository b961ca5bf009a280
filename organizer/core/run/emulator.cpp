/*
 * Derives from the configured path of the emulator's executable the folders, the configuration
 * path and the parameter text of a run, and starts the program. Nothing is kept between calls, so
 * a changed path counts at the next call. A folder that cannot be found comes back empty without a
 * message; CheckEmulatorPath is the one that tells the user.
 */
#include "organizer/core/run/emulator.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/common/user_questions.h"
#include "organizer/core/run/ini_file.h"
#include "platform/process_starter.h"

#include <QFileInfo>

namespace organizer {

const char* const kEmulatorMissingMessage =
    "Updates page of Settings window contains invalid path to zyview.exe.\r\r"
    "Enter the correct path for Macro execution functions to work and to have access to "
    "Zentyr Help from Wayfold.";

QByteArray EmulatorDir(const QByteArray& path2Zentyr) {
    // Lowercasing keeps byte positions, so the index fits the original: "C:/Zt/ZyView.exe" gives 6
    // and thus "C:/Zt/".
    const qsizetype at = path2Zentyr.toLower().indexOf(kEmulatorExeName);
    return at < 0 ? QByteArray() : path2Zentyr.left(at);
}

QByteArray EmulatorIniPath(const QByteArray& path2Zentyr) {
    // An empty folder leaves the bare file name, a relative path.
    return EmulatorDir(path2Zentyr) + kEmulatorIniName;
}

bool CheckEmulatorPath(const QByteArray& path2Zentyr, UserQuestions& messages) {
    const QFileInfo info(nativePath(path2Zentyr));
    if (!path2Zentyr.isEmpty() && info.exists() && !info.isDir())
        return true;
    messages.tell(platform::BoxKind::Error, kEmulatorMissingMessage);
    return false;
}

QByteArray WindowsDir() {
    QByteArray folder = organizerPath(platform::windowsFolder());
    // An empty folder stays empty; a separator alone would name the root.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder.append('/');
    return folder;
}

QByteArray emulatorWindowsDir(const QByteArray& path2Zentyr) {
    if (platform::executableKind(nativePath(path2Zentyr)) == platform::ExecutableKind::Windows)
        return "C:\\windows\\";
    return WindowsDir();
}

QByteArray cygwinBinFolder(const QByteArray& path2Zentyr) {
    const QString iniPath = nativePath(EmulatorIniPath(path2Zentyr));
    if (!QFileInfo::exists(iniPath))
        return {};
    const platform::Outcome<IniText> iniRead = readIniFile(iniPath);
    // A read failure counts as no folder, and its reason is dropped.
    if (!iniRead)
        return {};
    const IniText& ini = *iniRead;
    QByteArray folder = ini.value(kEmulatorIniSection, "CygwinDirectory", QByteArray());
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith('/') && !folder.endsWith('\\'))
        folder.append('/');
    folder += "bin";
    return QFileInfo(nativePath(folder)).isDir() ? folder : QByteArray();
}

bool CygwinBinExists(const QByteArray& path2Zentyr) {
    return !cygwinBinFolder(path2Zentyr).isEmpty();
}

QByteArray emulatorParameters(const QByteArray& iniPath, const QByteArray& macroPath,
                              const QByteArray& logPath) {
    // The first two paths are quoted in any case, the log path by QuoteIfSpaced.
    QByteArray text = " /F=\"" + iniPath + "\"  /M=\"" + macroPath + '"';
    if (!logPath.isEmpty())
        text += " /L=" + QuoteIfSpaced(logPath);
    return text;
}

QByteArray pathForEmulator(const QByteArray& program, const QByteArray& path) {
    // Converts to the native form for the platform call and back to the organizer's form.
    return organizerPath(platform::pathForProgram(nativePath(program), nativePath(path)));
}

platform::StartResult startWithParameters(const QByteArray& program, const QByteArray& parameters) {
    return platform::startProgram(nativePath(program),
                                  platform::splitWindowsParameters(nativePath(parameters)));
}

} // namespace organizer
