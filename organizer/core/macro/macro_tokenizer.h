#pragma once
// Tokenizer of the ZYS macro language over one line of 8-bit text at a time. The range
// state carried from line to line is what a highlighter stores per line to resume.
// It never needs widgets: the highlighters of the organizer and of the macro editor run
// it, each in its dialect.
#include "organizer/core/macro/keyword_file.h"

#include <QByteArray>

namespace zymacro {

enum class Dialect { Organizer, Editor };

enum class TokenKind {
    tkNull, // end of line
    tkComment,
    tkIdentifier,
    tkKey,
    tkLabel,
    tkWayfoldVar,
    tkNumber, // the editor's list has it; never produced
    tkSpace,
    tkString,
    tkSymbol,
    tkSysVar,
    tkUnknown
};

// The number of a token kind in the dialect's own list (the organizer's has no tkNumber
// and puts tkNull after tkWayfoldVar).
int tokenKindOrdinal(Dialect dialect, TokenKind kind);

// Range states; only rsBlockComment carries over to the next line.
enum Range {
    rsNormal = 0,
    rsLabel = 1,
    rsComment = 2,
    rsSingleQuote = 3,
    rsDoubleQuote = 4,
    rsBlockComment = 5
};

class ZYMacroTokenizer {
public:
    explicit ZYMacroTokenizer(Dialect dialect = Dialect::Organizer,
                              const KeywordTable* keywords = nullptr)
        : dialect_(dialect), keywords_(keywords) {}

    void setKeywords(const KeywordTable* keywords) { keywords_ = keywords; }
    void setDialect(Dialect dialect) { dialect_ = dialect; }
    Dialect dialect() const { return dialect_; }

    // Takes a line (it may end in CR, LF or CR LF), starts at position 0 and reads the
    // first token. The line number is kept for callers only.
    void SetLine(const QByteArray& line, int lineNumber = 0);
    // Reads the next token. Every call before the end of the line advances by at least
    // one byte, embedded NUL bytes included.
    void Next();
    bool GetEol() const { return token_ == TokenKind::tkNull; }
    int GetRange() const { return range_; }
    void SetRange(int range) { range_ = range; }
    void ResetRange() { range_ = rsNormal; }
    QByteArray GetToken() const { return line_.mid(tokenPos_, run_ - tokenPos_); }
    TokenKind GetTokenKind() const { return token_; }
    int GetTokenPos() const { return tokenPos_; }
    int tokenLength() const { return run_ - tokenPos_; }
    int lineNumber() const { return lineNumber_; }

    // The class of the word starting at `pos` in the organizer's rules: the rest of the
    // line lower-cased, trimmed and cut before its first key-word delimiter.
    TokenKind KeywordKind(int pos) const;

    static bool isIdentifierChar(unsigned char c, Dialect dialect);
    static bool isKeywordDelimiter(unsigned char c);

private:
    unsigned char at(int pos) const {
        return pos < line_.size() ? static_cast<unsigned char>(line_.at(pos)) : 0;
    }
    bool atEnd(int pos) const { return pos >= line_.size(); }
    bool atLineEnd(int pos) const {
        return atEnd(pos) || line_.at(pos) == '\r' || line_.at(pos) == '\n';
    }
    static TokenKind tokenOf(zymacro::KeywordKind kind);

    void spaceProc();
    void crProc();
    void lfProc();
    void identProc();
    void stringProc();
    void lineCommentProc(TokenKind kind, Range range);
    void slashProc();
    void blockCommentProc();
    void twoCharSymbolProc(char second);

    Dialect dialect_;
    const KeywordTable* keywords_;
    QByteArray line_;
    // Reused for the lower-cased word of every key-word look-up.
    mutable QByteArray word_;
    int lineNumber_ = 0;
    int run_ = 0;
    int tokenPos_ = 0;
    int range_ = rsNormal;
    int trimmedEnd_ = 0; // end of the line without its trailing blanks and controls
    TokenKind token_ = TokenKind::tkNull;
};

} // namespace zymacro
