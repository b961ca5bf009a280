/*
 * Turns the text of a key-word file into parallel lists of key words, help ids and kinds, plus one
 * line range per section. LoadKeyFile clears the table before ParseKeyFile runs, and must, since
 * parsing appends to the lists. The parser cleans the lines, finds the section ranges on them,
 * then writes exactly one list entry per cleaned line, so a range found on the lines also holds
 * for the lists. rebuildIndex comes last because word lookups answer from its hash.
 */
#include "organizer/core/macro/keyword_file.h"

#include "organizer/core/tree/text_coding.h"
#include "platform/regular_file.h"

#include <QFile>

#include <limits>

namespace zymacro {

namespace {

constexpr int kMinimumLines = 5;

QByteArray asciiLower(QByteArray s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

QByteArray asciiUpper(QByteArray s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A decimal help context number: optional sign and digits within 32 bits, else 0.
int helpIdFromText(const QByteArray& text) {
    if (text.isEmpty())
        return 0;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
        // The bound is one above the largest int so that the digits of -2147483648 get through;
        // without a sign, 2147483648 is turned down by the range check after the loop. Leaving
        // here also keeps value from overflowing on a long run of digits.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

// Rule 2: whether a trimmed line stays in the table.
bool keepLine(const QByteArray& line) {
    if (line.isEmpty() || line.startsWith(';') || line.contains(','))
        return false;
    // eq is the first "=", so "abs=" is dropped, while "==5", whose key word is "=" itself, has it
    // at 0 and stays.
    const qsizetype eq = line.indexOf('=');
    if (eq >= 0 && eq == line.size() - 1)
        return false;
    return line.contains('[') || eq >= 0;
}

// Matches a line such as "[ = 12", whose key word is "[" itself and which findSection must tell
// from a section header.
bool isSymbolKeywordLine(const QByteArray& line) {
    return line.contains("[=") || line.contains("[ =");
}

} // namespace

QList<QByteArray> KeywordTable::splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(text.mid(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void KeywordTable::clear() {
    keywords_.clear();
    helpIds_.clear();
    kinds_.clear();
    firstIndex_.clear();
    commands_ = sysVars_ = wayfoldKeywords_ = symbols_ = LineRange{};
}

bool KeywordTable::LoadKeyFile(const QByteArray& text, KeyFileDialect dialect) {
    const QList<QByteArray> lines = splitLines(text);
    clear();
    if (lines.size() < kMinimumLines) {
        if (dialect == KeyFileDialect::Organizer) {
            // The lines are taken but stay unparsed: nothing is classified and no help id
            // is known, so neither lookup can answer from stale data.
            keywords_ = lines;
            helpIds_.fill(0, lines.size());
            kinds_.fill(KeywordKind::None, lines.size());
            rebuildIndex();
        }
        return false;
    }
    ParseKeyFile(lines, dialect);
    return true;
}

bool KeywordTable::loadKeyFileFrom(const QString& path, KeyFileDialect dialect) {
    clear();
    const platform::RegularFileRead read = platform::readRegularFile(path);
    if (!read.ok())
        return false;
    const QByteArray& text = read.value();
    if (!LoadKeyFile(text, dialect)) {
        // Needed for the organizer dialect, where LoadKeyFile keeps the unparsed lines of a short
        // text; here a failure leaves nothing behind.
        clear();
        return false;
    }
    return true;
}

void KeywordTable::ParseKeyFile(const QList<QByteArray>& rawLines, KeyFileDialect dialect) {
    const bool editor = dialect == KeyFileDialect::Editor;

    // Rules 1 and 2: control characters become blanks, lines are trimmed and filtered,
    // double blanks are halved (the editor's reader does it twice).
    QList<QByteArray> lines;
    for (QByteArray line : rawLines) {
        // The cast matters where char is signed: without it bytes above 127 would be negative and
        // be blanked too.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < ' ')
                c = ' ';
        line = organizer::trimText(line);
        if (!keepLine(line))
            continue;
        line.replace("  ", " ");
        if (editor) {
            line.replace("  ", " ");
            line = asciiLower(line);
        }
        lines.append(line);
    }

    // Rule 3: the sections.
    const auto isHeader = [&](const QByteArray& line, const char* header) {
        return editor ? line == asciiLower(header) : asciiUpper(line) == header;
    };
    const auto findSection = [&](const char* header, bool symbols) {
        int h = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (isHeader(lines[i], header)) {
                h = i;
                break;
            }
        if (h < 0) {
            if (!editor)
                return LineRange{};
            // The editor's reader gives a missing section the lines above the first
            // bracketed line.
            int end = 0;
            while (end < lines.size() && !lines[end].startsWith('['))
                ++end;
            // With a bracketed line first, end stays 0 and the range is 0 to -1, which is empty.
            // Several missing sections share the same lines.
            return LineRange{0, end - 1};
        }
        int end = h + 1;
        for (; end < lines.size(); ++end) {
            const QByteArray& line = lines[end];
            // The organizer's reader lets a "[ = 12" line pass as a symbol, while the editor's
            // ends [SYMBOLS] at it.
            if (symbols && editor) {
                if (line.startsWith('[') || isSymbolKeywordLine(line))
                    break;
            } else if (line.startsWith('[') && !(symbols && isSymbolKeywordLine(line))) {
                break;
            }
        }
        return LineRange{h + 1, end - 1};
    };
    commands_ = findSection("[COMMANDS]", false);
    sysVars_ = findSection("[SYSVARS]", false);
    wayfoldKeywords_ = findSection("[WFXKEYWORDS]", false);
    symbols_ = findSection("[SYMBOLS]", true);

    // Rule 4: key word and help id of each "=" line.
    for (QByteArray line : lines) {
        if (!line.contains('=')) {
            keywords_.append(line);
            helpIds_.append(0);
            continue;
        }
        qsizetype sep = line.indexOf(" = ");
        // Only the last "=" is widened, so "==5" becomes "= = 5" and splits at 1 into key word "="
        // and id 5.
        if (sep < 0) {
            const qsizetype last = line.lastIndexOf('=');
            line.replace(last, 1, " = ");
            sep = line.indexOf(" = ");
        }
        // Lower-cased in both dialects, so a lookup word must be in lower case to match.
        keywords_.append(asciiLower(organizer::trimText(line.left(sep))));
        helpIds_.append(helpIdFromText(organizer::trimText(line.mid(sep + 3))));
    }

    // A line's kind is that of the first section (in header order) holding it.
    kinds_.fill(KeywordKind::None, keywords_.size());
    // Listed against header order because the last write wins. Sections overlap when the editor's
    // fallback gives several missing ones the same lines.
    const std::pair<LineRange, KeywordKind> sections[] = {
        {symbols_, KeywordKind::Symbol},
        {wayfoldKeywords_, KeywordKind::WayfoldVar},
        {sysVars_, KeywordKind::SysVar},
        {commands_, KeywordKind::Command}};
    for (const auto& [range, kind] : sections)
        for (int i = std::max(0, range.first); i <= range.last && i < kinds_.size(); ++i)
            kinds_[i] = kind;
    rebuildIndex();
}

void KeywordTable::rebuildIndex() {
    firstIndex_.clear();
    firstIndex_.reserve(keywords_.size());
    // For a repeated key word value() returns the index already stored, so the insert writes the
    // first index back and later ones are ignored.
    for (int i = 0; i < keywords_.size(); ++i)
        firstIndex_.insert(keywords_[i], firstIndex_.value(keywords_[i], i));
}

int KeywordTable::GetKeywordHelpId(const QByteArray& word) const {
    const int i = indexOf(word);
    return i >= 0 && i < helpIds_.size() ? helpIds_[i] : 0;
}

// Scans the section rather than asking the index, which knows just the first place of a word; one
// that also stands in an earlier section would be missed.
bool KeywordTable::IsWayfoldKeyword(const QByteArray& word) const {
    for (int i = std::max(0, wayfoldKeywords_.first); i <= wayfoldKeywords_.last; ++i)
        if (i < keywords_.size() && keywords_[i] == word)
            return true;
    return false;
}

} // namespace zymacro
