// libFuzzer entry: one input is a key-word file, loaded by both readers, and every one of
// its lines is tokenized in both dialects.
#include "organizer/core/macro/keyword_file.h"
#include "organizer/core/macro/macro_tokenizer.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Loads one text as a key-word table in both dialects, checks each loaded table against itself,
// and then runs a tokenizer of each dialect over the same split lines. A table has to keep key
// words and help ids in step, and its ranges inside its line count. The tokenizer has to cover a
// line from column 0 to the end in tokens that touch each other.
void checkTable(const zymacro::KeywordTable& table, bool lowerCased) {
    FUZZ_CHECK(table.keywords().size() == table.helpIds().size());
    for (const zymacro::LineRange& range :
         {table.commands(), table.sysVars(), table.wayfoldKeywords(), table.symbols()})
        FUZZ_CHECK(range.isEmpty() || (range.first >= 0 && range.last < table.count()));
    for (int i = 0; i < table.count(); ++i) {
        const QByteArray& word = table.keywords()[i];
        const int first = table.indexOf(word);
        // The look-up answers the first line with that key word.
        FUZZ_CHECK(first >= 0 && first <= i && table.keywords()[first] == word);
        FUZZ_CHECK(table.GetKeywordHelpId(word) == table.helpIds()[first]);
        if (lowerCased)
            FUZZ_CHECK(word == word.toLower());
    }
}

void tokenize(const QList<QByteArray>& lines, zymacro::Dialect dialect,
              const zymacro::KeywordTable& table) {
    zymacro::ZYMacroTokenizer tokenizer(dialect, &table);
    for (const QByteArray& line : lines) {
        tokenizer.SetLine(line);
        int end = 0;
        while (!tokenizer.GetEol()) {
            // Tokens follow each other without gaps and each advances.
            FUZZ_CHECK(tokenizer.GetTokenPos() == end);
            // An empty token could hold the loop at one position for ever.
            FUZZ_CHECK(tokenizer.tokenLength() > 0);
            end = tokenizer.GetTokenPos() + tokenizer.tokenLength();
            FUZZ_CHECK(end <= line.size());
            tokenizer.Next();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QList<QByteArray> lines = zymacro::KeywordTable::splitLines(text);

    zymacro::KeywordTable organizer;
    // The load must succeed exactly from five lines on: four are refused, five accepted, whatever
    // they contain.
    FUZZ_CHECK(organizer.LoadKeyFile(text, zymacro::KeyFileDialect::Organizer) ==
               (lines.size() >= 5));
    if (lines.size() >= 5)
        checkTable(organizer, false);

    zymacro::KeywordTable editor;
    const bool loaded = editor.LoadKeyFile(text, zymacro::KeyFileDialect::Editor);
    FUZZ_CHECK(loaded == (lines.size() >= 5));
    if (loaded) {
        checkTable(editor, true);
        for (int i = 0; i < editor.count(); ++i)
            (void)editor.kindAt(i);
    }

    // This table is passed on even when the load was refused, so short inputs run the tokenizer
    // against it too.
    tokenize(lines, zymacro::Dialect::Organizer, organizer);
    tokenize(lines, zymacro::Dialect::Editor, editor);
    return 0;
}
