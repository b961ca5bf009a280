/*
 * Starts other programs detached, sending Windows executables through wine and native ones
 * straight to the system. startProgram chooses the way from the file's first bytes, then puts
 * together the command, the argument list and, for wine, an environment with a UTF-8 character
 * type. Arguments are handed on as given, so a caller converts file paths with pathForProgram
 * first, which makes the same choice from the same bytes. The rest splits Windows parameter text
 * into an argument list and locates wine's program, prefix and Windows folder.
 */
#include "platform/process_starter.h"

#include "platform/folders.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

ExecutableKind executableKind(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return ExecutableKind::Missing;
    // A pipe or a device in the program's place is never waited on.
    const int fd = openRegularFile(path);
    char start[2] = {};
    // A file that cannot be opened, or that holds fewer than two bytes, is not taken for a Windows
    // program and so counts as Native; it is left to the start itself to fail.
    const bool windows = fd >= 0 && ::read(fd, start, 2) == 2 && start[0] == 'M' && start[1] == 'Z';
    if (fd >= 0)
        ::close(fd);
    if (windows)
        return ExecutableKind::Windows;
    return ExecutableKind::Native;
}

QString wineProgram() {
    for (const char* name : {"wine", "wine64"}) {
        QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString winePath(const QString& path) {
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    absolute.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("Z:") + absolute;
}

QString pathForProgram(const QString& program, const QString& path) {
    if (executableKind(program) == ExecutableKind::Windows)
        return winePath(path);
    return path;
}

QStringList splitWindowsParameters(const QString& parameters) {
    QStringList result;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype n = parameters.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = parameters.at(i);
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument) {
                result.append(current);
                current.clear();
                inArgument = false;
            }
            continue;
        }
        // Set before the character is looked at, so that an empty pair of quotes still yields an
        // empty argument.
        inArgument = true;
        if (c == QLatin1Char('\\')) {
            qsizetype slashes = 0;
            while (i < n && parameters.at(i) == QLatin1Char('\\')) {
                ++slashes;
                ++i;
            }
            if (i < n && parameters.at(i) == QLatin1Char('"')) {
                // Three backslashes and a quote give one backslash and a literal quote: 3 / 2 is
                // 1, and the odd one makes the quote literal. The index then rests on the quote,
                // which the loop's own step passes.
                current.append(QString(slashes / 2, QLatin1Char('\\')));
                if (slashes % 2 == 1)
                    current.append(QLatin1Char('"'));
                else
                    --i; // the quote is handled as a quote by the next round
            } else {
                current.append(QString(slashes, QLatin1Char('\\')));
                --i;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Inside quotes the text "a""b" gives a"b: the pair is taken whole and quoting goes
            // on.
            if (quoted && i + 1 < n && parameters.at(i + 1) == QLatin1Char('"')) {
                current.append(QLatin1Char('"'));
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        current.append(c);
    }
    // The end of the text closes the last argument, even inside an open quote.
    if (inArgument)
        result.append(current);
    return result;
}

bool localeIsUtf8(const QString& locale) {
    const qsizetype dot = locale.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // For "de_DE.UTF-8@euro" this is "UTF-8@euro", which is cut to "UTF-8" and then compared as
    // "UTF8".
    QString codeset = locale.mid(dot + 1);
    const qsizetype modifier = codeset.indexOf(QLatin1Char('@'));
    if (modifier >= 0)
        codeset.truncate(modifier);
    codeset.remove(QLatin1Char('-'));
    return codeset.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

QProcessEnvironment wineEnvironment(const QProcessEnvironment& base) {
    static const QString kAll = QStringLiteral("LC_ALL");
    static const QString kCtype = QStringLiteral("LC_CTYPE");
    const QString all = base.value(kAll);
    QString ctype = all;
    // A variable set to an empty text counts as unset, so the look-up goes on to the next one.
    if (ctype.isEmpty())
        ctype = base.value(kCtype);
    if (ctype.isEmpty())
        ctype = base.value(QStringLiteral("LANG"));
    if (localeIsUtf8(ctype))
        return base;

    QProcessEnvironment env = base;
    if (!all.isEmpty()) {
        // LC_ALL outranks LC_CTYPE: hand its value to every other category instead.
        env.remove(kAll);
        // LC_CTYPE is not in the list, since it gets its own value below.
        for (const char* category :
             {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            env.insert(QString::fromLatin1(category), all);
    }
    env.insert(kCtype, QStringLiteral("C.UTF-8"));
    return env;
}

StartResult startProgram(const QString& program, const QStringList& arguments,
                         const QString& folder) {
    QString command = program;
    QStringList list = arguments;
    QProcessEnvironment environment; // empty: the child inherits ours
    switch (executableKind(program)) {
    case ExecutableKind::Missing:
        return fail(QStringLiteral("The program %1 does not exist.").arg(program));
    case ExecutableKind::Windows:
        command = wineProgram();
        if (command.isEmpty())
            return fail(QStringLiteral("%1 is a Windows program, and wine, which runs it, is not "
                                       "installed.")
                            .arg(program));
        list.prepend(program);
        environment = wineEnvironment(QProcessEnvironment::systemEnvironment());
        break;
    case ExecutableKind::Native:
        break;
    }
    QProcess process;
    process.setProgram(command);
    process.setArguments(list);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // The child reads end-of-file at once instead of sharing this process's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    qint64 processId = 0;
    if (!process.startDetached(&processId))
        return fail(QStringLiteral("Cannot start %1: %2").arg(program, process.errorString()));
    return processId;
}

QString winePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? homeFolder() + QStringLiteral("/.wine") : prefix;
}

QString windowsFolder() {
    const QString folder = winePrefix() + QStringLiteral("/drive_c/windows");
    return QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace platform
