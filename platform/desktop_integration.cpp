/*
 * Registers programs and file types with a freedesktop.org desktop by writing small text files
 * under the user's data and configuration folders. Desktop entries, MIME packages and autostart
 * entries are each written or removed as whole files, while the shared mimeapps.list is read,
 * edited line by line and written back, so that other programs' entries survive. Failures come
 * back as a DesktopResult with a message. The writers do not refresh the desktop's caches;
 * notifyDesktopAssociationsChanged does that and belongs after the changes.
 */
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
bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes, or it would vanish between the spaces of the joined line.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

QString quoteExecArgument(const QString& argument) {
    QString out;
    if (!needsQuotes(argument)) {
        out = argument;
    } else {
        out = QStringLiteral("\"");
        for (const QChar c : argument) {
            // These four characters keep a special meaning inside double quotes, so each gets a
            // backslash.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    // A single percent sign starts a field code in an Exec line, so a literal one is doubled,
    // whether quoted or not: 50% becomes 50%%.
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

// The key file's escaping of string values.
QString escapeKeyFileValue(const QString& value) {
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

DesktopResult writeWholeFile(const QString& path, const QByteArray& bytes) {
    // The folder may not exist yet in a new user profile, so it is created with its parents first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder of %1.").arg(path));
    if (const Outcome<> written = writeFileSafely(path, bytes); !written)
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, written.error()));
    return {};
}

// A file that is already gone counts as success, so removal can be repeated.
DesktopResult removeFileIfThere(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("Cannot remove %1.").arg(path));
    return {};
}

QString envFolder(const char* variable, const QString& homeFallback) {
    QString value = qEnvironmentVariable(variable);
    // A relative path in the variable is ignored like an unset one, as the XDG base directory
    // specification asks.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return homeFolder() + QLatin1Char('/') + homeFallback;
}

QString mimeAppsPath() {
    return desktopConfigHome() + QStringLiteral("/mimeapps.list");
}

const QString kDefaultGroup = QStringLiteral("[Default Applications]");

// The lines of mimeapps.list with `mimeType` in the default group set to `fileName`
// (an empty fileName removes it) and every default naming `dropFile` removed.
QStringList editMimeApps(QStringList lines, const QString& mimeType, const QString& fileName,
                         const QString& dropFile) {
    int group = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == kDefaultGroup) {
            group = i;
            break;
        }
    // Without the group there is nothing to remove; to set a default, the group is added at the
    // end, after a blank line if the last line has text.
    if (group < 0) {
        if (fileName.isEmpty())
            return lines;
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(kDefaultGroup);
        group = static_cast<int>(lines.size()) - 1;
    }
    // The group ends before the next line that starts with a bracket, or at the end of the list.
    // Lines outside it are not touched.
    int end = group + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(u'['))
        ++end;
    bool written = false;
    // Goes backwards because removing a line shifts those after it, which have been handled
    // already.
    for (int i = end - 1; i > group; --i) {
        const QString line = lines[i];
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QStringList handlers = line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
        if (!dropFile.isEmpty())
            handlers.removeAll(dropFile);
        // The new default goes to the front and the others remain as alternatives: with b.desktop,
        // "text/x=a.desktop;b.desktop;" becomes "text/x=b.desktop;a.desktop;". The flag is set
        // even if the line was right already, otherwise a second line would be inserted below.
        if (key == mimeType && !fileName.isEmpty()) {
            handlers.removeAll(fileName);
            handlers.prepend(fileName);
            written = true;
        }
        // An unchanged list leaves the line exactly as it was, including its spacing. This also
        // preserves comment lines that happen to contain an equals sign.
        if (handlers == line.mid(eq + 1).split(u';', Qt::SkipEmptyParts))
            continue;
        // A type whose last handler was dropped loses its line instead of keeping an empty value.
        if (handlers.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = key + QLatin1Char('=') + handlers.join(u';') + QLatin1Char(';');
    }
    if (!written && !fileName.isEmpty())
        lines.insert(group + 1, mimeType + QLatin1Char('=') + fileName + QLatin1Char(';'));
    return lines;
}

QStringList readLines(const QString& path) {
    const RegularFileRead read = readRegularFile(path);
    // A file that cannot be read gives no lines, the same as an empty one.
    if (!read.ok())
        return {};
    QStringList lines = QString::fromUtf8(read.value()).split(u'\n');
    // Splitting text that ends in a newline leaves an empty last piece. It is dropped here and
    // joinLines puts the newline back, so "a\nb\n" survives a round trip.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QStringList& lines) {
    return (lines.join(u'\n') + QLatin1Char('\n')).toUtf8();
}

QString xmlEscape(const QString& text) {
    // Escapes the double quote too, which the attribute values in writeMimeType need.
    return text.toHtmlEscaped();
}

} // namespace

QString desktopExecLine(const DesktopCommand& command) {
    QStringList parts{quoteExecArgument(command.program)};
    for (const QString& argument : command.arguments)
        parts << quoteExecArgument(argument);
    // The field code goes in as it is, because quoting would double its percent sign and turn it
    // into plain text.
    if (!command.fieldCode.isEmpty())
        parts << command.fieldCode;
    return escapeKeyFileValue(parts.join(u' '));
}

QString desktopDataHome() {
    return envFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString desktopConfigHome() {
    return envFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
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

DesktopResult writeMimeType(const MimeTypeInfo& info) {
    // The three values are filled in by one arg call, so a percent sign and digit inside a value
    // is not taken for a place marker.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                       "shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(xmlEscape(info.mimeType), xmlEscape(info.comment), xmlEscape(info.globPattern));
    return writeWholeFile(mimePackagePath(info.packageName), xml.toUtf8());
}

DesktopResult removeMimeType(const QString& packageName) {
    return removeFileIfThere(mimePackagePath(packageName));
}

DesktopResult writeDesktopApplication(const DesktopApplication& app) {
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + escapeKeyFileValue(app.name),
                      QStringLiteral("Exec=") + desktopExecLine(app.command),
                      QStringLiteral("NoDisplay=true")};
    if (!app.icon.isEmpty())
        lines << QStringLiteral("Icon=") + escapeKeyFileValue(app.icon);
    // The MIME type and the action ids are written without escaping, so callers must pass plain
    // identifiers.
    if (!app.mimeType.isEmpty())
        lines << QStringLiteral("MimeType=") + app.mimeType + QLatin1Char(';');
    if (!app.actions.isEmpty()) {
        QStringList ids;
        // Each id listed under Actions must have a group of the same name, so both are made from
        // the same list.
        for (const DesktopAction& action : app.actions)
            ids << action.id;
        lines << QStringLiteral("Actions=") + ids.join(u';') + QLatin1Char(';');
    }
    for (const DesktopAction& action : app.actions)
        lines << QString() << QStringLiteral("[Desktop Action ") + action.id + QLatin1Char(']')
              << QStringLiteral("Name=") + escapeKeyFileValue(action.name)
              << QStringLiteral("Exec=") + desktopExecLine(action.command);
    DesktopResult result = writeWholeFile(desktopApplicationPath(app.fileName), joinLines(lines));
    // The default is set only after the entry was written, so mimeapps.list is not pointed at an
    // entry whose writing failed.
    if (!result.ok() || !app.makeDefault || app.mimeType.isEmpty())
        return result;
    return writeWholeFile(
        mimeAppsPath(),
        joinLines(editMimeApps(readLines(mimeAppsPath()), app.mimeType, app.fileName, QString())));
}

DesktopResult removeDesktopApplication(const QString& fileName) {
    DesktopResult result = removeFileIfThere(desktopApplicationPath(fileName));
    if (!result.ok())
        return result;
    if (!QFileInfo::exists(mimeAppsPath()))
        return {};
    const QStringList before = readLines(mimeAppsPath());
    // With no type and no new file name, the edit only takes this entry out of the default lists,
    // whatever type they belong to.
    const QStringList after = editMimeApps(before, QString(), QString(), fileName);
    // Without a mention of the entry, the shared file is not rewritten.
    if (after == before)
        return {};
    return writeWholeFile(mimeAppsPath(), joinLines(after));
}

QString desktopEntryExec(const QString& path) {
    bool inMain = false;
    for (const QString& line : readLines(path)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            // Action groups have Exec lines of their own, so only lines under the main group
            // count.
            inMain = trimmed == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (inMain && trimmed.startsWith(QStringLiteral("Exec=")))
            return trimmed.mid(5);
    }
    return {};
}

QString defaultApplicationFor(const QString& mimeType) {
    bool inGroup = false;
    for (const QString& line : readLines(mimeAppsPath())) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == kDefaultGroup;
            continue;
        }
        const int eq = trimmed.indexOf(u'=');
        // The first handler in the list is the default; value(0) gives an empty string when the
        // list has none.
        if (inGroup && eq > 0 && trimmed.left(eq).trimmed() == mimeType)
            return trimmed.mid(eq + 1).split(u';', Qt::SkipEmptyParts).value(0);
    }
    return {};
}

DesktopResult writeAutostartEntry(const QString& fileName, const QString& name,
                                  const DesktopCommand& command, const QString& icon) {
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + escapeKeyFileValue(name),
                      QStringLiteral("Exec=") + desktopExecLine(command)};
    if (!icon.isEmpty())
        lines << QStringLiteral("Icon=") + escapeKeyFileValue(icon);
    // GNOME's own switch for autostart entries; other desktops ignore keys that start with X-.
    lines << QStringLiteral("X-GNOME-Autostart-enabled=true");
    return writeWholeFile(autostartPath(fileName), joinLines(lines));
}

DesktopResult removeAutostartEntry(const QString& fileName) {
    return removeFileIfThere(autostartPath(fileName));
}

void notifyDesktopAssociationsChanged() {
    const auto run = [](const QString& tool, const QString& folder) {
        const QString program = QStandardPaths::findExecutable(tool);
        // A missing tool or folder is skipped silently, since the cache refresh is optional and
        // reports nothing to the caller.
        if (program.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QProcess process;
        process.setProgram(program);
        process.setArguments({folder});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        // Blocks the caller for up to ten seconds per tool, then stops it. A tool that failed to
        // start also ends up here, where kill has nothing to do.
        if (!process.waitForFinished(10000))
            process.kill();
    };
    // This tool takes the folder above "packages", not the one the XML files are written to.
    run(QStringLiteral("update-mime-database"), desktopDataHome() + QStringLiteral("/mime"));
    run(QStringLiteral("update-desktop-database"),
        desktopDataHome() + QStringLiteral("/applications"));
}

} // namespace platform
