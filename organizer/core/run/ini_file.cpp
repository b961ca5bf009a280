/*
 * Keeps an ini file as raw lines and interprets them anew at each lookup, so no parsed copy can
 * drift from the text. fromBytes splits the lines and toBytes joins them; between the two, a
 * lookup finds the section's header first and then scans for the key up to the next header.
 * writeValue uses the same search to replace, insert or append, while replaceKeyLine ignores
 * sections. The file functions at the end turn platform failures into messages for the user.
 */
#include "organizer/core/run/ini_file.h"

#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QFile>

namespace organizer {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray unquoted(const QByteArray& value) {
    // The size test keeps a lone quote from matching itself. One pair is removed, and blanks
    // inside it survive.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool isComment(const QByteArray& trimmed) {
    return trimmed.startsWith(';');
}

} // namespace

IniText IniText::fromBytes(const QByteArray& bytes) {
    IniText ini;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        ini.lines_.append(bytes.mid(start, i - start));
        // CR LF is one break; without the skip it would add a blank line. "a\r\n\nb" gives "a", ""
        // and "b".
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        ini.lines_.append(bytes.mid(start));
    return ini;
}

QByteArray IniText::toBytes() const {
    QByteArray out;
    for (const QByteArray& line : lines_) {
        out += line;
        // An LF file thus gets CR LF throughout, also after its last line.
        out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> IniText::sectionName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    // Text after the bracket is ignored: "[ Zentyr ] x" gives "Zentyr".
    return t.mid(1, close - 1).trimmed();
}

std::optional<QPair<QByteArray, QByteArray>> IniText::keyValue(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith('['))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    // Refuses a line without "=" and one that starts with it.
    if (eq <= 0)
        return std::nullopt;
    const QByteArray key = t.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return QPair<QByteArray, QByteArray>(key, t.mid(eq + 1).trimmed());
}

int IniText::findSection(const QByteArray& section) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (const auto name = sectionName(lines_.at(i)); name && sameName(*name, section))
            return i;
    return -1;
}

int IniText::findKey(int header, const QByteArray& key) const {
    for (int i = header + 1; i < lines_.size(); ++i) {
        // A second section of the same name is a header too, so its keys are not searched.
        if (sectionName(lines_.at(i)))
            break;
        if (const auto kv = keyValue(lines_.at(i)); kv && sameName(kv->first, key))
            return i;
    }
    return -1;
}

std::optional<QByteArray> IniText::value(const QByteArray& section, const QByteArray& key) const {
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = findKey(header, key);
    if (at < 0)
        return std::nullopt;
    // The pair is there, because findKey returns only lines that keyValue accepts.
    return unquoted(keyValue(lines_.at(at))->second);
}

QByteArray IniText::value(const QByteArray& section, const QByteArray& key,
                          const QByteArray& fallback) const {
    // A key with an empty value gives that empty value, not the fallback.
    return value(section, key).value_or(fallback);
}

void IniText::writeValue(const QByteArray& section, const QByteArray& key,
                         const QByteArray& value) {
    const int header = findSection(section);
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QByteArray());
        lines_.append('[' + section + ']');
        lines_.append(key + '=' + value);
        return;
    }
    if (const int at = findKey(header, key); at >= 0) {
        // Indentation, blanks around "=" and old quotes go: " Font = 'x'" becomes "Font=y" for the
        // value y.
        lines_[at] = keyValue(lines_.at(at))->first + '=' + value;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next
    // section stays where it was.
    int insertAt = header + 1;
    // With the header at 0, "a=1" at 1, a blank at 2 and the next header at 3, the new line goes
    // in at 2.
    for (int i = header + 1; i < lines_.size() && !sectionName(lines_.at(i)); ++i)
        if (!lines_.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    lines_.insert(insertAt, key + '=' + value);
}

bool IniText::replaceKeyLine(const QByteArray& key, const QByteArray& value) {
    if (key.isEmpty())
        return false;
    for (QByteArray& line : lines_) {
        const QByteArray t = line.trimmed();
        if (t.size() <= key.size() || !sameName(t.left(key.size()), key))
            continue;
        qsizetype i = key.size();
        while (i < t.size() && (t.at(i) == ' ' || t.at(i) == '\t'))
            ++i;
        // Only blanks may stand between the key and "=", so "Font" does not match "FontSize=9".
        if (i < t.size() && t.at(i) == '=') {
            // Unlike writeValue, this writes the caller's spelling of the key.
            line = key + '=' + value;
            return true;
        }
    }
    return false;
}

platform::Outcome<IniText> readIniFile(const QString& path) {
    const platform::RegularFileRead read = platform::readRegularFile(path);
    if (!read.ok())
        return platform::fail(QStringLiteral("Cannot open file \"%1\". %2").arg(path, read.error()),
                              path, read.code());
    return IniText::fromBytes(read.value());
}

platform::Outcome<> writeTextFile(const QString& path, const QByteArray& bytes, bool privateFile) {
    // A private file is private from its first byte: the new text never lies in a file
    // that others may read, not even for a moment.
    const platform::Outcome<> written = platform::writeFileSafely(
        path, bytes,
        privateFile ? platform::SafeFileMode::Private : platform::SafeFileMode::KeepMode);
    if (written)
        return {};
    return platform::fail(cannotCreateFileText(path, written.error()), path, written.code());
}

QString cannotCreateFileText(const QString& path, const QString& reason) {
    // Adds the closing full stop itself, so the reason should come without one.
    return QStringLiteral("Cannot create file \"%1\". %2.").arg(path, reason);
}

} // namespace organizer
