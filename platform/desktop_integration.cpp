#include "platform/desktop_integration.h"

#include "platform/folders.h"
#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// Characters that make an Exec argument need double quotes.
bool NeedsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

QString QuoteExecArgument(const QString& argument) {
    QString out;
    if (!NeedsQuotes(argument)) {
        out = argument;
    } else {
        out = QStringLiteral("\"");
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

// The key file's escaping of string values.
QString EscapeKeyFileValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

DesktopResult WriteWholeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder of %1.").arg(path));
    QString error;
    if (!writeFileSafely(path, bytes, SafeFileMode::KeepMode, &error))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, error));
    return {};
}

DesktopResult RemoveFileIfThere(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("Cannot remove %1.").arg(path));
    return {};
}

QString EnvFolder(const char* variable, const QString& homeFallback) {
    QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return homeFolder() + QLatin1Char('/') + homeFallback;
}

QString MimeAppsPath() {
    return desktopConfigHome() + QStringLiteral("/mimeapps.list");
}

const QString kDefaultGroup = QStringLiteral("[Default Applications]");

// The lines of mimeapps.list with `mimeType` in the default group set to `fileName`
// (an empty fileName removes it) and every default naming `dropFile` removed.
QStringList EditMimeApps(QStringList lines, const QString& mimeType, const QString& fileName,
                         const QString& dropFile) {
    int group = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == kDefaultGroup) {
            group = i;
            break;
        }
    if (group < 0) {
        if (fileName.isEmpty())
            return lines;
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(kDefaultGroup);
        group = static_cast<int>(lines.size()) - 1;
    }
    int end = group + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'['))
        ++end;
    bool written = false;
    for (int i = end - 1; i > group; --i) {
        const QString line = lines[i];
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QStringList handlers = line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
        if (!dropFile.isEmpty())
            handlers.removeAll(dropFile);
        if (key == mimeType && !fileName.isEmpty()) {
            handlers.removeAll(fileName);
            handlers.prepend(fileName);
            written = true;
        }
        if (handlers == line.mid(eq + 1).split(u';', Qt::SkipEmptyParts))
            continue;
        if (handlers.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = key + QLatin1Char('=') + handlers.join(u';') + QLatin1Char(';');
    }
    if (!written && !fileName.isEmpty())
        lines.insert(group + 1, mimeType + QLatin1Char('=') + fileName + QLatin1Char(';'));
    return lines;
}

QStringList ReadLines(const QString& path) {
    const RegularFileRead read = readRegularFile(path);
    if (!read.ok())
        return {};
    QStringList lines = QString::fromUtf8(read.value()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray JoinLines(const QStringList& lines) {
    return (lines.join(u'\n') + QLatin1Char('\n')).toUtf8();
}

QString XmlEscape(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

QString DesktopExecLine(const DesktopCommand& command) {
    QStringList parts{QuoteExecArgument(command.program)};
    for (const QString& argument : command.arguments)
        parts << QuoteExecArgument(argument);
    if (!command.fieldCode.isEmpty())
        parts << command.fieldCode;
    return EscapeKeyFileValue(parts.join(u' '));
}

QString desktopDataHome() {
    return EnvFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString desktopConfigHome() {
    return EnvFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString desktopApplicationPath(const QString& fileName) {
    return desktopDataHome() + QStringLiteral("/applications/") + fileName;
}

QString mimePackagePath(const QString& packageName) {
    return desktopDataHome() + QStringLiteral("/mime/packages/") + packageName +
           QStringLiteral(".xml");
}

QString autostartPath(const QString& fileName) {
    return desktopConfigHome() + QStringLiteral("/autostart/") + fileName;
}

DesktopResult WriteMimeType(const MimeTypeInfo& info) {
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                       "shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(XmlEscape(info.mimeType), XmlEscape(info.comment), XmlEscape(info.globPattern));
    return WriteWholeFile(mimePackagePath(info.packageName), xml.toUtf8());
}

DesktopResult RemoveMimeType(const QString& packageName) {
    return RemoveFileIfThere(mimePackagePath(packageName));
}

DesktopResult WriteDesktopApplication(const DesktopApplication& app) {
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + EscapeKeyFileValue(app.name),
                      QStringLiteral("Exec=") + DesktopExecLine(app.command),
                      QStringLiteral("NoDisplay=true")};
    if (!app.icon.isEmpty())
        lines << QStringLiteral("Icon=") + EscapeKeyFileValue(app.icon);
    if (!app.mimeType.isEmpty())
        lines << QStringLiteral("MimeType=") + app.mimeType + QLatin1Char(';');
    if (!app.actions.isEmpty()) {
        QStringList ids;
        for (const DesktopAction& action : app.actions)
            ids << action.id;
        lines << QStringLiteral("Actions=") + ids.join(u';') + QLatin1Char(';');
    }
    for (const DesktopAction& action : app.actions)
        lines << QString() << QStringLiteral("[Desktop Action ") + action.id + QLatin1Char(']')
              << QStringLiteral("Name=") + EscapeKeyFileValue(action.name)
              << QStringLiteral("Exec=") + DesktopExecLine(action.command);
    DesktopResult result = WriteWholeFile(desktopApplicationPath(app.fileName), JoinLines(lines));
    if (!result.ok() || !app.makeDefault || app.mimeType.isEmpty())
        return result;
    return WriteWholeFile(
        MimeAppsPath(),
        JoinLines(EditMimeApps(ReadLines(MimeAppsPath()), app.mimeType, app.fileName, QString())));
}

DesktopResult RemoveDesktopApplication(const QString& fileName) {
    DesktopResult result = RemoveFileIfThere(desktopApplicationPath(fileName));
    if (!result.ok())
        return result;
    if (!QFileInfo::exists(MimeAppsPath()))
        return {};
    const QStringList before = ReadLines(MimeAppsPath());
    const QStringList after = EditMimeApps(before, QString(), QString(), fileName);
    if (after == before)
        return {};
    return WriteWholeFile(MimeAppsPath(), JoinLines(after));
}

QString DesktopEntryExec(const QString& path) {
    bool inMain = false;
    for (const QString& line : ReadLines(path)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inMain = trimmed == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (inMain && trimmed.startsWith(QStringLiteral("Exec=")))
            return trimmed.mid(5);
    }
    return {};
}

QString DefaultApplicationFor(const QString& mimeType) {
    bool inGroup = false;
    for (const QString& line : ReadLines(MimeAppsPath())) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == kDefaultGroup;
            continue;
        }
        const int eq = trimmed.indexOf(u'=');
        if (inGroup && eq > 0 && trimmed.left(eq).trimmed() == mimeType)
            return trimmed.mid(eq + 1).split(u';', Qt::SkipEmptyParts).value(0);
    }
    return {};
}

DesktopResult WriteAutostartEntry(const QString& fileName, const QString& name,
                                  const DesktopCommand& command, const QString& icon) {
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + EscapeKeyFileValue(name),
                      QStringLiteral("Exec=") + DesktopExecLine(command)};
    if (!icon.isEmpty())
        lines << QStringLiteral("Icon=") + EscapeKeyFileValue(icon);
    lines << QStringLiteral("X-GNOME-Autostart-enabled=true");
    return WriteWholeFile(autostartPath(fileName), JoinLines(lines));
}

DesktopResult RemoveAutostartEntry(const QString& fileName) {
    return RemoveFileIfThere(autostartPath(fileName));
}

void NotifyDesktopAssociationsChanged() {
    const auto run = [](const QString& tool, const QString& folder) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QProcess process;
        process.setProgram(program);
        process.setArguments({folder});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForFinished(10000))
            process.kill();
    };
    run(QStringLiteral("update-mime-database"), desktopDataHome() + QStringLiteral("/mime"));
    run(QStringLiteral("update-desktop-database"),
        desktopDataHome() + QStringLiteral("/applications"));
}

} // namespace platform
