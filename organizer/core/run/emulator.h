#pragma once
// What the organizer programs and the macro editor hand to the terminal emulator and
// expect of it. The emulator lies outside the suite: its executable "zyview.exe" is found
// through the configured path (the setting Path2Zentyr), and its folder holds its
// configuration "zentyr.ini", its macro interpreter, help file and shell companion.
//
// The emulator is started with a parameter text of its own form:
//   " /F=" "<configuration copy>" "  /M=" "<macro file>" [" /L=" log path]
// It reads that configuration copy, runs that macro and writes the session log to that
// path; nobody waits for it or reads a result.
#include "platform/process_starter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace organizer {

class UserQuestions;

constexpr char kEmulatorExeName[] = "zyview.exe";
constexpr char kInterpreterExeName[] = "zyrun.exe";
constexpr char kShellCompanionExeName[] = "shellport.exe";
constexpr char kEmulatorIniName[] = "zentyr.ini";
constexpr char kEmulatorHelpName[] = "zentyr.chm";
constexpr char kShellCompanionConfigName[] = "shellport.cfg";
// Section of "zentyr.ini" that holds the emulator's own settings.
constexpr char kEmulatorIniSection[] = "Zentyr";

// `path2Zentyr` up to, not including, the first "zyview.exe" in any case (so it ends
// with the separator); empty when the path does not name "zyview.exe".
QByteArray EmulatorDir(const QByteArray& path2Zentyr);
// EmulatorDir + "zentyr.ini".
QByteArray EmulatorIniPath(const QByteArray& path2Zentyr);
// True when the emulator's executable exists; otherwise `messages` is told the error
// below and false.
bool CheckEmulatorPath(const QByteArray& path2Zentyr, UserQuestions& messages);
extern const char* const kEmulatorMissingMessage;
// The Windows folder (that of the wine prefix) with a trailing separator; empty when
// there is none.
QByteArray WindowsDir();
// The Windows folder as the emulator at `path2Zentyr` sees it: wine's "C:\windows\" for a
// Windows executable, else WindowsDir.
QByteArray emulatorWindowsDir(const QByteArray& path2Zentyr);
// The "bin" folder of the Cygwin folder that "zentyr.ini" names (key "CygwinDirectory"
// of section "Zentyr") when that folder exists; empty otherwise.
QByteArray cygwinBinFolder(const QByteArray& path2Zentyr);
// True when CygwinBinFolder finds the folder.
bool CygwinBinExists(const QByteArray& path2Zentyr);

// The emulator's parameter text for a configuration copy, a macro file and, when not
// empty, a log path; every path as the emulator must receive it.
QByteArray emulatorParameters(const QByteArray& iniPath, const QByteArray& macroPath,
                              const QByteArray& logPath = QByteArray());

// A path in the form the program at `program` receives (wine's form for a Windows
// executable).
QByteArray pathForEmulator(const QByteArray& program, const QByteArray& path);

// Starts `program` with a parameter text of the Windows form; a failure gives the reason.
platform::StartResult startWithParameters(const QByteArray& program, const QByteArray& parameters);

} // namespace organizer
