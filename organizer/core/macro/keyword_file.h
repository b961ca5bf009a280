#pragma once
// The macro language's key-word table, read from "KeyFile.ini": 8-bit text with the
// sections [COMMANDS], [SYSVARS], [WFXKEYWORDS] and [SYMBOLS] of "keyword = helpid" lines.
// Two readers share it: the organizer's and the macro editor's, whose line rules differ
// a little (see KeyFileDialect).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace zymacro {

// The file beside the programs, and what both programs say when it cannot be used.
inline constexpr char kKeyFileName[] = "KeyFile.ini";
inline constexpr char kKeyFileWarning[] =
    "Error loading 'KeyFile.ini' file.\rSyntax highlighting and context sensitive help "
    "functions will be disabled.";

enum class KeyFileDialect {
    Organizer, // sections by upper-cased header, kinds by section ranges
    Editor     // every kept line lower-cased, a kind stored for each line
};

// The class of a key word, given by the section its line lies in.
enum class KeywordKind { None, Command, SysVar, WayfoldVar, Symbol };

// First and last line of a section; empty when last < first.
struct LineRange {
    int first = 0;
    int last = -1;
    bool contains(int line) const { return line >= first && line <= last; }
    bool isEmpty() const { return last < first; }
    bool operator==(const LineRange&) const = default;
};

class KeywordTable {
public:
    // Replaces the table with the lines of `text` and parses them. Returns false when the
    // text has fewer than 5 lines: the organizer's reader then keeps the lines unparsed
    // (no help ids, no sections), the editor's leaves the table empty.
    bool LoadKeyFile(const QByteArray& text, KeyFileDialect dialect = KeyFileDialect::Organizer);
    // The editor's loader: reads the file itself; false (and an empty table) when it does
    // not exist or has fewer than 5 lines.
    bool loadKeyFileFrom(const QString& path, KeyFileDialect dialect = KeyFileDialect::Editor);
    void clear();

    // Help id of the first key word equal to `word` (letter case counts); 0 when none.
    int GetKeywordHelpId(const QByteArray& word) const;
    // Whether `word` equals (letter case counts) a key word of [WFXKEYWORDS].
    bool IsWayfoldKeyword(const QByteArray& word) const;

    // Index of the first key word equal to `word`, or -1.
    int indexOf(const QByteArray& word) const { return firstIndex_.value(word, -1); }
    KeywordKind kindAt(int line) const {
        return line >= 0 && line < kinds_.size() ? kinds_[line] : KeywordKind::None;
    }

    const QList<QByteArray>& keywords() const { return keywords_; }
    const QList<int>& helpIds() const { return helpIds_; }
    LineRange commands() const { return commands_; }
    LineRange sysVars() const { return sysVars_; }
    LineRange wayfoldKeywords() const { return wayfoldKeywords_; }
    LineRange symbols() const { return symbols_; }
    int count() const { return keywords_.size(); }
    bool isEmpty() const { return keywords_.isEmpty(); }

    // The lines of a text as a string list splits it: at CR, LF or CR LF, with no empty
    // line after a final line break.
    static QList<QByteArray> splitLines(const QByteArray& text);

private:
    void ParseKeyFile(const QList<QByteArray>& lines, KeyFileDialect dialect);
    void rebuildIndex();

    QList<QByteArray> keywords_;
    QList<int> helpIds_;
    QList<KeywordKind> kinds_;
    QHash<QByteArray, int> firstIndex_;
    LineRange commands_, sysVars_, wayfoldKeywords_, symbols_;
};

} // namespace zymacro
