#pragma once
// Starting another program: always an argument list, never a shell. A Windows
// executable (a file beginning with the "MZ" signature) is started through wine when
// wine is installed, and the paths it is handed must be in wine's form (drive Z: is the
// Linux root); a native executable is started directly and gets native paths.
#include "platform/outcome.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

enum class ExecutableKind {
    Missing, // no such file
    Native,  // anything this system runs itself (ELF, script)
    Windows  // a Windows program
};
ExecutableKind executableKind(const QString& path);

// The wine program found in PATH ("wine", else "wine64"); empty when not installed.
QString wineProgram();

// `path` in wine's form: the absolute path under drive Z: with "\" separators.
QString winePath(const QString& path);

// A file path as the program `program` must receive it: wine's form for a Windows
// executable, the path unchanged otherwise.
QString pathForProgram(const QString& program, const QString& path);

// Splits a Windows parameter text into arguments as the Windows C runtime does:
// blanks and tabs separate, double quotes group (and are removed), 2n backslashes
// before a quote give n backslashes, 2n+1 give n and a literal quote, and a doubled
// quote inside quotes is a literal quote.
QStringList splitWindowsParameters(const QString& parameters);

// True when a locale name ("de_DE.UTF-8", "C.utf8") names the UTF-8 character set.
bool localeIsUtf8(const QString& locale);

// The environment wine is started with. Wine decodes the program's arguments and the
// paths it is handed in the character type of its locale: outside a UTF-8 locale a
// non-ASCII path would reach the Windows program mangled. So when the character type in
// effect (LC_ALL, else LC_CTYPE, else LANG) is not UTF-8, it becomes "C.UTF-8"; every
// other category keeps the value it had.
QProcessEnvironment wineEnvironment(const QProcessEnvironment& base);

// The started process's id, or why the start failed, for the error box.
using StartResult = Outcome<qint64>;

// Starts `program` detached with `arguments` (and working folder `folder` when not
// empty). A Windows executable goes through wine; without wine the start fails with
// an error that says so.
StartResult startProgram(const QString& program, const QStringList& arguments,
                         const QString& folder = QString());

// The wine prefix: $WINEPREFIX, else ~/.wine.
QString winePrefix();

// The Windows folder of the wine prefix ($WINEPREFIX, else ~/.wine) when it exists;
// empty otherwise.
QString windowsFolder();

} // namespace platform
