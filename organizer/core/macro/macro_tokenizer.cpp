/*
 * Splits macro text into tokens for two dialects, the organizer's and the editor's, which differ
 * in identifier characters, keyword lookup and where comments end. SetLine loads a line and reads
 * its first token; each further Next starts at run_, picks a scanning routine by the first byte,
 * and leaves the kind in token_ and the start in tokenPos_. The range_ state carries an open block
 * comment from one line to the next, so lines must be fed in text order unless the range is
 * restored by other means.
 */
#include "organizer/core/macro/macro_tokenizer.h"

#include <array>

namespace zymacro {

namespace {

// Character tables, worked out at compile time.
struct CharTables {
    std::array<bool, 256> identifier{};
    std::array<bool, 256> delimiter{};
    constexpr CharTables() {
        for (int c = '0'; c <= '9'; ++c)
            identifier[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            identifier[c] = identifier[c + ('a' - 'A')] = true;
        identifier['$'] = identifier['_'] = true;
        // The loop stops at the terminating NUL, so NUL is no delimiter here and KeywordKind tests
        // for it separately. Colon, comma, period and "#" are not delimiters either.
        for (const char* d = " \"!%&'()*+-/;<=>[]^|~"; *d; ++d)
            delimiter[static_cast<unsigned char>(*d)] = true;
    }
};

constexpr CharTables kTables;

constexpr const CharTables& tables() {
    return kTables;
}

unsigned char asciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

// The editor uses the enum's own order. The organizer's numbering has no place for numbers, so
// they share 6 with blanks and the later kinds keep their positions.
int tokenKindOrdinal(Dialect dialect, TokenKind kind) {
    if (dialect == Dialect::Editor)
        return static_cast<int>(kind);
    switch (kind) {
    case TokenKind::tkComment:
        return 0;
    case TokenKind::tkIdentifier:
        return 1;
    case TokenKind::tkKey:
        return 2;
    case TokenKind::tkLabel:
        return 3;
    case TokenKind::tkWayfoldVar:
        return 4;
    case TokenKind::tkNull:
        return 5;
    case TokenKind::tkNumber: // not in the organizer's list
    case TokenKind::tkSpace:
        return 6;
    case TokenKind::tkString:
        return 7;
    case TokenKind::tkSymbol:
        return 8;
    case TokenKind::tkSysVar:
        return 9;
    case TokenKind::tkUnknown:
        return 10;
    }
    return 10;
}

bool ZYMacroTokenizer::isIdentifierChar(unsigned char c, Dialect dialect) {
    // "a[1]" is thus one word in the editor, but "a", "[", "1" and "]" in the organizer.
    if (dialect == Dialect::Editor && (c == '[' || c == ']'))
        return true;
    return tables().identifier[c];
}

bool ZYMacroTokenizer::isKeywordDelimiter(unsigned char c) {
    return tables().delimiter[c];
}

void ZYMacroTokenizer::SetLine(const QByteArray& line, int lineNumber) {
    line_ = line;
    lineNumber_ = lineNumber;
    // range_ is deliberately not reset with the positions: a block comment left open by the
    // previous line has to continue here.
    run_ = 0;
    tokenPos_ = 0;
    trimmedEnd_ = static_cast<int>(line_.size());
    while (trimmedEnd_ > 0 && static_cast<unsigned char>(line_.at(trimmedEnd_ - 1)) <= ' ')
        --trimmedEnd_;
    Next();
}

void ZYMacroTokenizer::Next() {
    tokenPos_ = run_;
    if (range_ == rsBlockComment) {
        blockCommentProc();
        return;
    }
    // String, comment and label ranges last only until the next token starts; a block comment
    // alone survives, through the branch above.
    range_ = rsNormal;
    if (atEnd(run_)) {
        token_ = TokenKind::tkNull;
        return;
    }
    const unsigned char c = at(run_);
    switch (c) {
    case '\r':
        crProc();
        return;
    case '\n':
        lfProc();
        return;
    case '\'':
    case '"':
        stringProc();
        return;
    case ';':
        lineCommentProc(TokenKind::tkComment, rsComment);
        return;
    case ':':
        lineCommentProc(TokenKind::tkLabel, rsLabel);
        return;
    case '/':
        slashProc();
        return;
    // Takes the longest of ">", ">=", ">>" and ">>>".
    case '>':
        token_ = TokenKind::tkSymbol;
        ++run_;
        if (at(run_) == '=') {
            ++run_;
        } else if (at(run_) == '>') {
            ++run_;
            if (at(run_) == '>')
                ++run_;
        }
        return;
    case '<':
        token_ = TokenKind::tkSymbol;
        ++run_;
        if (at(run_) == '<' || at(run_) == '=' || at(run_) == '>')
            ++run_;
        return;
    case '!':
        twoCharSymbolProc('=');
        return;
    case '=':
    case '&':
    case '|':
        twoCharSymbolProc(static_cast<char>(c));
        return;
    case '#':
    case '.':
    case '\\':
    case '`':
        // Single-byte code pages have no lead bytes, so an unknown character is one byte.
        token_ = TokenKind::tkUnknown;
        ++run_;
        return;
    default:
        break;
    }
    if (c <= ' ') {
        // Blanks and controls; a NUL inside the line (decoded macros carry them) is one
        // too, so the scan always moves on.
        spaceProc();
    } else if (isIdentifierChar(c, dialect_)) {
        identProc();
    } else if (c >= 127) {
        token_ = TokenKind::tkUnknown;
        ++run_;
    } else {
        token_ = TokenKind::tkSymbol;
        ++run_;
    }
}

void ZYMacroTokenizer::spaceProc() {
    token_ = TokenKind::tkSpace;
    ++run_;
    // CR and LF are below the blank as well, so a run that begins with a blank takes a following
    // line break into the same token.
    while (!atEnd(run_) && at(run_) <= ' ')
        ++run_;
}

void ZYMacroTokenizer::crProc() {
    // CR LF counts as one token, a lone CR as one of its own.
    token_ = TokenKind::tkSpace;
    ++run_;
    if (at(run_) == '\n' && !atEnd(run_))
        ++run_;
}

void ZYMacroTokenizer::lfProc() {
    token_ = TokenKind::tkSpace;
    ++run_;
}

void ZYMacroTokenizer::twoCharSymbolProc(char second) {
    token_ = TokenKind::tkSymbol;
    ++run_;
    // Without the expected second byte the token is still a symbol, one byte long.
    if (!atEnd(run_) && line_.at(run_) == second)
        ++run_;
}

void ZYMacroTokenizer::identProc() {
    while (!atEnd(run_) && isIdentifierChar(at(run_), dialect_))
        ++run_;
    if (dialect_ == Dialect::Organizer) {
        // The token covers identifier characters only, but the lookup reads on to the next
        // delimiter. In "foo.bar" the first token is "foo", yet the word looked up is "foo.bar";
        // the later token "bar" is looked up as "bar".
        token_ = KeywordKind(tokenPos_);
        return;
    }
    // The editor looks the word itself up, without regard to case.
    QByteArray word = line_.mid(tokenPos_, run_ - tokenPos_);
    for (char& ch : word)
        ch = static_cast<char>(asciiLower(static_cast<unsigned char>(ch)));
    const int index = keywords_ ? keywords_->indexOf(word) : -1;
    // A word that is not found, or a missing table, gives a plain identifier. The organizer's path
    // never yields that kind, since tokenOf does not return it.
    token_ = index < 0 ? TokenKind::tkIdentifier : tokenOf(keywords_->kindAt(index));
}

TokenKind ZYMacroTokenizer::tokenOf(zymacro::KeywordKind kind) {
    switch (kind) {
    case zymacro::KeywordKind::Command:
        return TokenKind::tkKey;
    case zymacro::KeywordKind::SysVar:
        return TokenKind::tkSysVar;
    case zymacro::KeywordKind::WayfoldVar:
        return TokenKind::tkWayfoldVar;
    case zymacro::KeywordKind::Symbol:
        return TokenKind::tkSymbol;
    case zymacro::KeywordKind::None:
        break;
    }
    return TokenKind::tkUnknown;
}

// Finds the kind of the organizer word starting at pos without moving run_, so the token's length
// stays as identProc set it. Although const, it overwrites the shared buffer word_.
TokenKind ZYMacroTokenizer::KeywordKind(int pos) const {
    if (!keywords_)
        return TokenKind::tkUnknown;
    // Trimming the rest of the line first means that trailing blanks and controls never
    // reach the word, while a tab inside the line does (it is no delimiter). A NUL ends
    // the text as it ends an 8-bit string.
    int end = pos;
    while (end < trimmedEnd_ && at(end) != 0 && !isKeywordDelimiter(at(end)))
        ++end;
    word_.resize(end - pos);
    for (int i = pos; i < end; ++i)
        word_[i - pos] = static_cast<char>(asciiLower(at(i)));
    return tokenOf(keywords_->kindAt(keywords_->indexOf(word_)));
}

void ZYMacroTokenizer::stringProc() {
    const char quote = line_.at(run_);
    token_ = TokenKind::tkString;
    // An unclosed string stops at the line end, and the next token starts in the normal range, so
    // strings never span lines. There is no escape for quotes: 'a''b' gives two string tokens.
    range_ = quote == '\'' ? rsSingleQuote : rsDoubleQuote;
    ++run_;
    while (!atLineEnd(run_) && line_.at(run_) != quote)
        ++run_;
    if (!atEnd(run_) && line_.at(run_) == quote)
        ++run_;
}

void ZYMacroTokenizer::lineCommentProc(TokenKind kind, Range range) {
    token_ = kind;
    range_ = range;
    ++run_;
    while (!atLineEnd(run_)) {
        // The organizer's comments and labels end after the three characters "#13".
        if (dialect_ == Dialect::Organizer && line_.at(run_) == '#' && at(run_ + 1) == '1' &&
            at(run_ + 2) == '3' && run_ + 2 < line_.size()) {
            run_ += 3;
            return;
        }
        ++run_;
    }
}

void ZYMacroTokenizer::slashProc() {
    // A slash as the last byte reads as followed by 0 and so becomes a symbol.
    const unsigned char next = atEnd(run_ + 1) ? 0 : at(run_ + 1);
    if (next == '/') {
        token_ = TokenKind::tkComment;
        range_ = rsComment;
        run_ += 2;
        while (!atLineEnd(run_))
            ++run_;
    } else if (next == '*') {
        // The scan for "*/" starts at the "*", so "/*/" is a whole comment. The range
        // before the comment is always rsNormal here (each token start resets it), which
        // is what the editor's rule restores after the comment.
        range_ = rsBlockComment;
        ++run_;
        blockCommentProc();
    } else {
        token_ = TokenKind::tkSymbol;
        ++run_;
    }
}

// Reads one piece of a block comment: a line break as a blank token, otherwise the text up to the
// closing mark or the line end. Only the closing mark resets range_, so after the end of the line,
// or on an empty one, the comment is still open for the next SetLine.
void ZYMacroTokenizer::blockCommentProc() {
    if (atEnd(run_)) {
        token_ = TokenKind::tkNull;
        return;
    }
    if (line_.at(run_) == '\r') {
        crProc();
        return;
    }
    if (line_.at(run_) == '\n') {
        lfProc();
        return;
    }
    token_ = TokenKind::tkComment;
    while (!atLineEnd(run_)) {
        // The length test comes before the look at the following byte, so a "*" at the very end of
        // the line does not read past it.
        if (line_.at(run_) == '*' && run_ + 1 < line_.size() && line_.at(run_ + 1) == '/') {
            run_ += 2;
            range_ = rsNormal;
            return;
        }
        ++run_;
    }
}

} // namespace zymacro
