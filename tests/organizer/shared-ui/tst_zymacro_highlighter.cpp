/*
 * Tests the macro highlighter in its two builds: attributes and their storage, the style given to
 * each byte of a text, restyling after edits, and key word data. The styling tests load the key
 * file fixture, attach the highlighter to an editor, let it style the text and read the styles
 * back from the control byte by byte. The expected styles are either written out as runs or, for
 * edits, taken from a second editor that styles the resulting text in one pass. Storage is tested
 * against a map in memory, which can be told to fail, and against the registry.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/registry.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QMap>

using zymacro::HighlighterAttributeStore;
using zymacro::TSynZYMacroSyn;

namespace {

// An unreadable fixture gives an empty array and no failure here, so callers have to check what
// loading it returned.
QByteArray keyFile() {
    QFile f(wayfold_test::fixturePath("KeyFile.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps attribute values in a map under "subKey\name", so a test can look at, remove or count
// single entries.
class MemoryStore : public HighlighterAttributeStore {
public:
    QMap<QString, quint32> values;
    // The number of writes that still succeed: 0 makes the next one fail, and a negative number
    // sets no limit.
    int writesLeft = -1;
    std::optional<quint32> readValue(const QString& subKey, const QString& name) override {
        const auto it = values.find(subKey + '\\' + name);
        return it == values.end() ? std::nullopt : std::optional<quint32>(*it);
    }
    platform::Outcome<> writeValue(const QString& subKey, const QString& name,
                                   quint32 value) override {
        // The check comes before the value is stored, so a failed write leaves no entry and the
        // map's size is the number of successful writes.
        if (writesLeft == 0)
            return platform::fail(QStringLiteral("No space left on device"), name);
        if (writesLeft > 0)
            --writesLeft;
        values[subKey + '\\' + name] = value;
        return {};
    }
};

using Syn = TSynZYMacroSyn;

// Style of each byte of the editor's text.
QList<int> stylesOf(QsciScintilla& ed) {
    // The list has one entry per byte, not per character, so a letter of two UTF-8 bytes appears
    // twice. expect() counts in the same way.
    QList<int> styles;
    const long n = ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long i = 0; i < n; ++i)
        styles << int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i));
    return styles;
}

// The styles expected for runs of text, each run's UTF-8 bytes with one style.
QList<int> expect(std::initializer_list<std::pair<const char*, int>> runs) {
    QList<int> styles;
    // The byte count comes from a C string and stops at the first NUL. Runs that contain NUL bytes
    // have to be added as plain lists, as stylesPastNulBytes() does.
    for (const auto& [text, style] : runs)
        for (qsizetype i = 0; i < QByteArray(text).size(); ++i)
            styles << style;
    return styles;
}

} // namespace

class TestZYMacroHighlighter : public QObject {
    Q_OBJECT
private slots:
    void attributesOfBothBuilds() {
        Syn organizer(nullptr, Syn::Build::Organizer);
        Syn editor(nullptr, Syn::Build::Editor);
        const QStringList organizerNames = {"Comment", "Macro",  "Text",   "Labels", "WayfoldVars",
                                            "Space",   "String", "Symbol", "SysVars"};
        const QStringList editorNames = {"Comment", "Macro",      "Text",
                                         "Label",   "WayfoldVar", "Space",
                                         "String",  "Symbol",     "SystemVariable"};
        // An index means the same attribute in both builds, with the same foreground. Only the
        // storage names differ, such as "Labels" and "Label", so the builds don't read each
        // other's entries for those attributes.
        for (int i = 0; i < Syn::AttributeCount; ++i) {
            QCOMPARE(organizer.attribute(i).storageName, organizerNames[i]);
            QCOMPARE(organizer.description(i), organizerNames[i]);
            QCOMPARE(editor.attribute(i).storageName, editorNames[i]);
            QCOMPARE(organizer.attribute(i).foreground, editor.attribute(i).foreground);
        }
        QCOMPARE(editor.description(Syn::WayfoldVarsAttri), QString("Wayfold Variable"));
        QCOMPARE(editor.description(Syn::SysVarsAttri), QString("System Variable"));
        QVERIFY(organizer.description(Syn::kNoAttributeStyle).isEmpty());

        QCOMPARE(organizer.attribute(Syn::CommentAttri).foreground, QColor(0, 128, 0));
        QCOMPARE(organizer.attribute(Syn::CommentAttri).style, int(Syn::Italic));
        QCOMPARE(organizer.attribute(Syn::KeyAttri).foreground, QColor(0, 0, 128));
        QCOMPARE(organizer.attribute(Syn::KeyAttri).style, int(Syn::Bold));
        QCOMPARE(organizer.attribute(Syn::SymbolAttri).foreground, QColor(255, 0, 255));
        QCOMPARE(organizer.attribute(Syn::SysVarsAttri).foreground, QColor(128, 128, 0));
        QVERIFY(!organizer.attribute(Syn::SpaceAttri).foreground.isValid());
        QVERIFY(organizer.font(Syn::KeyAttri).bold());
        QVERIFY(organizer.font(Syn::CommentAttri).italic());
        QCOMPARE(organizer.color(Syn::LabelsAttri), QColor(0, 0, 255));

        QCOMPARE(QString(organizer.language()), QString("Zentyr Macro "));
        QCOMPARE(editor.GetFriendlyLanguageName(), QString("Zentyr Macro"));
        QVERIFY(
            organizer.GetSampleSource().startsWith("{ Sample source for the demo highlighter }"));
        QVERIFY(
            editor.GetSampleSource().startsWith("/* Sample source for the demo highlighter */"));
        QVERIFY(!organizer.IsFilterStored());
        organizer.setFilter("*.txt");
        QVERIFY(organizer.IsFilterStored());

        // The builds differ for unknown tokens: one shows them as identifiers, the other gives
        // them no attribute at all.
        QCOMPARE(organizer.GetTokenAttribute(zymacro::TokenKind::tkUnknown),
                 int(Syn::IdentifierAttri));
        QCOMPARE(editor.GetTokenAttribute(zymacro::TokenKind::tkUnknown), Syn::kNoAttributeStyle);
        QCOMPARE(organizer.GetDefaultAttribute(4), int(Syn::SpaceAttri));
        QCOMPARE(organizer.GetDefaultAttribute(6), -1);
    }

    void attributesSavedAndLoaded() {
        Syn a;
        a.setAttributeForeground(Syn::LabelsAttri, QColor(1, 2, 3));
        a.setAttributeStyle(Syn::LabelsAttri, Syn::Underline | Syn::Bold);
        MemoryStore store;
        QVERIFY(a.saveAttributes(store));
        // Colours are stored with red in the lowest byte and blue in the third: 1, 2, 3 becomes
        // 0x030201.
        QCOMPARE(store.values.value("Labels\\Foreground"), 0x030201u);
        QCOMPARE(store.values.value("Labels\\Style"), 5u);
        // Space has no foreground of its own. That is stored as this value, which lies above the
        // 24 bits a real colour uses.
        QCOMPARE(store.values.value("Space\\Foreground"), 0x1FFFFFFFu);
        // Nine attributes with three values each, so unchanged attributes are written as well.
        QCOMPARE(store.values.size(), 27);

        Syn b;
        store.values.remove("Comment\\Foreground"); // missing: keeps the default
        // A colour that differs from the default shows that a missing entry leaves the current
        // value alone and doesn't reset it.
        b.setAttributeForeground(Syn::CommentAttri, QColor(9, 9, 9));
        b.loadAttributes(store);
        QCOMPARE(b.attribute(Syn::LabelsAttri), a.attribute(Syn::LabelsAttri));
        QCOMPARE(b.attribute(Syn::CommentAttri).foreground, QColor(9, 9, 9));
        QVERIFY(b.font(Syn::LabelsAttri).underline());

        MemoryStore failing;
        // Saving ends at the fifth write and reports the failure. The four values already written
        // stay in the store; nothing is rolled back.
        failing.writesLeft = 4;
        QVERIFY(!a.saveAttributes(failing));
        QCOMPARE(failing.values.size(), 4);
    }

    void attributesInTheRegistry() {
        Syn editor(nullptr, Syn::Build::Editor);
        editor.setAttributeForeground(Syn::SysVarsAttri, QColor(10, 20, 30));
        editor.setAttributeBackground(Syn::SpaceAttri, QColor(250, 250, 250));
        QVERIFY(editor.saveToRegistry("Software\\ZYSEdit"));
        platform::RegistryKey key("Software\\ZYSEdit\\SystemVariable", false);
        QVERIFY(key.isOpen());
        // 30, 20, 10 in hexadecimal are 1E, 14, 0A, with red lowest. The fallbacks here and in the
        // next check differ from the expected values, so a missing entry can't pass for a stored
        // one.
        QCOMPARE(key.readInteger("Foreground").valueOr(0), 0x1E140A);
        QCOMPARE(key.readInteger("Style").valueOr(-1), 0);
        Syn other(nullptr, Syn::Build::Editor);
        other.loadFromRegistry("Software\\ZYSEdit");
        QCOMPARE(other.attribute(Syn::SysVarsAttri).foreground, QColor(10, 20, 30));
        QCOMPARE(other.attribute(Syn::SpaceAttri).background, QColor(250, 250, 250));
        QCOMPARE(other.paper(Syn::SpaceAttri), QColor(250, 250, 250));
        // Nothing stored: the defaults stay.
        Syn organizer;
        organizer.loadFromRegistry("Software\\Wayfold");
        QCOMPARE(organizer.attribute(Syn::CommentAttri),
                 Syn::defaultAttribute(Syn::Build::Organizer, 0));
    }

    void stylesNonAsciiText() {
        // The editor is declared before the highlighter, which has it as parent. Locals are
        // destroyed in reverse order, so the highlighter goes first and detaches itself; the other
        // way round the editor would delete an object on the stack.
        QsciScintilla ed;
        ed.setUtf8(true);
        Syn syn(&ed);
        QVERIFY(syn.LoadKeyFile(keyFile()));
        ed.setLexer(&syn);
        ed.setText(QString::fromUtf8("sendln 'äbc€' ; é中\r\n$user$ ä x\r\n\U0001F600beep"));
        syn.restyle();
        // All bytes of a character carry one style. The string 'äbc€' is 9 bytes long, because "ä"
        // takes two and "€" three, and the four bytes of the emoji are styled as a single symbol.
        const QList<int> expected =
            expect({{"sendln", Syn::KeyAttri},
                    {" ", Syn::SpaceAttri},
                    {"'äbc€'", Syn::StringAttri},
                    {" ", Syn::SpaceAttri},
                    {"; é中", Syn::CommentAttri},
                    {"\r\n", Syn::SpaceAttri},
                    {"$user$", Syn::WayfoldVarsAttri},
                    {" ", Syn::SpaceAttri},
                    {"ä", Syn::IdentifierAttri}, // 8-bit 0xE4: an unknown character
                    {" ", Syn::SpaceAttri},
                    {"x", Syn::IdentifierAttri},
                    {"\r\n", Syn::SpaceAttri},
                    {"\U0001F600", Syn::SymbolAttri}, // not in the code page: "?"
                    {"beep", Syn::KeyAttri}});
        QCOMPARE(stylesOf(ed), expected);
    }

    void stylesPastNulBytes() {
        QsciScintilla ed;
        ed.setUtf8(true);
        Syn syn(&ed);
        QVERIFY(syn.LoadKeyFile(keyFile()));
        ed.setLexer(&syn);
        // The length is given because the text contains NUL bytes and would otherwise end after
        // "beep": 4 + 2 + 4 + 1 + 5 + 1 + 1 = 18.
        const QByteArray bytes("beep\0\0wait 'a\0b' x", 18);
        ed.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()),
                         bytes.constData());
        syn.restyle();
        // The two NUL bytes between the words count as space, while the one between the quotes
        // belongs to the string, whose five bytes include both quotes.
        const QList<int> expected = expect({{"beep", Syn::KeyAttri}}) +
                                    QList<int>{Syn::SpaceAttri, Syn::SpaceAttri} +
                                    expect({{"wait", Syn::KeyAttri}, {" ", Syn::SpaceAttri}}) +
                                    QList<int>(5, Syn::StringAttri) +
                                    expect({{" ", Syn::SpaceAttri}, {"x", Syn::IdentifierAttri}});
        QCOMPARE(stylesOf(ed), expected);
    }

    // An edit in a line is styled again from the line's start only up to where the new
    // tokens meet the old ones: whatever the edit, the styles are those a whole pass gives.
    void editsStyleAsAWholePass_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<int>("removed");
        QByteArray line;
        // Forty repetitions of 35 bytes make a line of 1400 bytes, long enough for an edit to lie
        // far from the line's start.
        for (int i = 0; i < 40; ++i)
            line += "sendln '$USER$' wait 'login:' beep ";
        const QByteArray lines = line + "\nbeep wait\n$[1]$ sendln 'x'\n";
        QTest::newRow("a letter at the start") << lines << 0 << QByteArray("a") << 0;
        QTest::newRow("a space in a key word") << lines << 3 << QByteArray(" ") << 0;
        // The added quote changes which quotes pair up in the rest of the line, so the new tokens
        // don't meet the old ones soon after the edit.
        QTest::newRow("a quote opens a string") << lines << 6 << QByteArray("'") << 0;
        QTest::newRow("a quote closes none") << lines << 7 << QByteArray() << 1;
        QTest::newRow("a comment in a key word") << lines << 3 << QByteArray("/* x */") << 0;
        QTest::newRow("a line comment") << lines << 40 << QByteArray(";") << 0;
        QTest::newRow("a block comment to the next lines") << lines << 40 << QByteArray("/*") << 0;
        QTest::newRow("a line break in the middle") << lines << 50 << QByteArray("\n") << 0;
        QTest::newRow("two lines pasted") << lines << 50 << QByteArray("beep\n'open") << 0;
        // Offset 16 is where the first "wait" starts. Five bytes take the word together with its
        // blank.
        QTest::newRow("a word removed") << lines << 16 << QByteArray() << 5;
        QTest::newRow("a letter in UTF-8 in a string") << lines << 9 << QByteArray("\xc3\xb6") << 0;
        QTest::newRow("a letter at the long line's end")
            << lines << int(line.size()) << QByteArray("x") << 0;
        // The long line is followed by one line break, so size + 3 falls after the "be" of the
        // second line's "beep".
        QTest::newRow("a letter on a later line")
            << lines << int(line.size()) + 3 << QByteArray("p") << 0;
        QTest::newRow("a label's colon") << lines << 4 << QByteArray(":") << 0;
        // The two bytes at offset 13 are the comment's end mark. Without it the comment is no
        // longer closed before "wait", so text after the edit changes its style too.
        QTest::newRow("the block comment ends")
            << QByteArray("/* beep\nbeep */ wait 'a'\n") << 13 << QByteArray() << 2;
        // Far into a long line the tokens are read again from shortly before the edit.
        // Each repetition of the long line is 35 bytes; 1050 starts its 31st "sendln".
        QTest::newRow("a letter deep in the long line") << lines << 1052 << QByteArray("a") << 0;
        QTest::newRow("a letter right after a blank deep in the line")
            << lines << 1057 << QByteArray("x") << 0;
        QTest::newRow("a blank removed deep in the line joins two words")
            << lines << 1056 << QByteArray() << 1;
        QTest::newRow("a quote deep in the line opens a string to its end")
            << lines << 1057 << QByteArray("'") << 0;
        QTest::newRow("a block comment opened deep in the line")
            << lines << 1050 << QByteArray("/*") << 0;
        QTest::newRow("a line comment deep in the line") << lines << 1064 << QByteArray(";") << 0;
        QTest::newRow("a label's colon deep in the line") << lines << 1050 << QByteArray(":") << 0;
        QByteArray words;
        // One hundred words of 5 bytes put the text appended in the rows below at offset 500.
        for (int i = 0; i < 100; ++i)
            words += "beep ";
        // The string opens at 500 and the edit is at 512, after the "f". The blanks shortly before
        // it lie inside the string, so a blank alone doesn't prove that a token starts there.
        QTest::newRow("blanks inside a string before the edit") << words + "'a b c d e f g' wait\n"
                                                                << 512 << QByteArray("x") << 0;
        // The quote typed at 508 closes the string after "d". The old closing quote then opens a
        // new string in front of "wait".
        QTest::newRow("a string closed before the edit by a quote typed deep in it")
            << words + "'a b c d e f g' wait\n"
            << 508 << QByteArray("'") << 0;
        // The comment opens at 500 and the mark inserted at 512 ends it after "e", so "f g" and
        // the old end mark turn into ordinary text.
        QTest::newRow("blanks inside a block comment before the edit")
            << words + "/* a b c d e f g */ wait\n"
            << 512 << QByteArray("*/") << 0;
        // Tabs take the place of all blanks between the words, so a search back for a place to
        // start has to accept them too. Offset 400 is the start of the 81st word.
        QTest::newRow("only tabs between the words")
            << QByteArray(words).replace(' ', '\t') + "wait\n"
            << 400 << QByteArray("x") << 0;
        QTest::newRow("a blank typed after a word deep in the line") << words + "wait\n"
                                                                     << 503 << QByteArray(" ") << 0;
    }
    // Both builds, whose tokenizers differ in their rules.
    void editsStyleAsAWholePass() {
        for (const Syn::Build build : {Syn::Build::Editor, Syn::Build::Organizer}) {
            styleAsAWholePass(build);
            // A failed check inside the helper returns only from the helper. Without this test the
            // loop would go on with the next build after a failure.
            if (QTest::currentTestFailed())
                return;
        }
    }

private:
    // Declared outside the slots so that Qt Test doesn't run it as a test of its own. It reads the
    // current row itself, which works because QFETCH looks up the running test's data.
    void styleAsAWholePass(Syn::Build build) {
        QFETCH(QByteArray, text);
        QFETCH(int, at);
        QFETCH(QByteArray, inserted);
        QFETCH(int, removed);
        using Sci = QsciScintillaBase;
        QsciScintilla edited;
        edited.setUtf8(true);
        Syn syn(&edited, build);
        QVERIFY(syn.loadKeyFileFrom(wayfold_test::fixturePath("KeyFile.ini")));
        edited.setLexer(&syn);
        edited.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                             text.constData());
        // The first full pass gives the control the old styles that the edit below is then styled
        // against.
        syn.restyle();
        if (removed > 0)
            edited.SendScintilla(Sci::SCI_DELETERANGE, at, removed);
        // This message takes text up to the first NUL and no length, so a row's inserted bytes
        // must not contain one.
        if (!inserted.isEmpty())
            edited.SendScintilla(Sci::SCI_INSERTTEXT, at, inserted.constData());
        // The control asks for the styles from the edit on, as it does before a paint.
        edited.SendScintilla(Sci::SCI_COLOURISE, at, -1);

        QsciScintilla whole;
        whole.setUtf8(true);
        Syn wholeSyn(&whole, build);
        QVERIFY(wholeSyn.loadKeyFileFrom(wayfold_test::fixturePath("KeyFile.ini")));
        whole.setLexer(&wholeSyn);
        // The same edit on plain bytes, in the same order: remove first, then insert at the same
        // offset. The reference text would differ from the edited one otherwise.
        const QByteArray after = QByteArray(text).remove(at, removed).insert(at, inserted);
        whole.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(after.size()),
                            after.constData());
        wholeSyn.restyle();
        // Styling may stop early where the tokens agree again, but the control must still regard
        // the text as styled up to its end.
        QCOMPARE(edited.SendScintilla(Sci::SCI_GETENDSTYLED), long(after.size()));
        QCOMPARE(stylesOf(edited), stylesOf(whole));
    }

private slots:

    void blockCommentFollowsEdits() {
        QsciScintilla ed;
        ed.setUtf8(true);
        Syn syn(&ed, Syn::Build::Editor);
        QVERIFY(syn.loadKeyFileFrom(wayfold_test::fixturePath("KeyFile.ini")));
        ed.setLexer(&syn);
        ed.setText("beep\nbeep\nbeep */ beep\n$[1]$");
        syn.restyle();
        const auto styleAt = [&](int line, int index) {
            return int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                        ed.positionFromLineIndex(line, index)));
        };
        QCOMPARE(styleAt(1, 0), int(Syn::KeyAttri));
        QCOMPARE(styleAt(3, 0), int(Syn::WayfoldVarsAttri));
        // Opening a comment on the first line carries it to the "*/" two lines down.
        ed.insertAt("/* ", 0, 0);
        syn.restyle();
        QCOMPARE(styleAt(1, 0), int(Syn::CommentAttri));
        // Index 3 is the last letter before the end mark and still in the comment; index 9 lies in
        // the "beep" after it and is a key word again.
        QCOMPARE(styleAt(2, 3), int(Syn::CommentAttri));
        QCOMPARE(styleAt(2, 9), int(Syn::KeyAttri));
        // Incremental styling from a later line starts from the stored range.
        const int line1 = ed.positionFromLineIndex(1, 0);
        syn.startStyling(line1);
        // Wipes the styles from the second line on, so that the comment style found afterwards
        // must come from the styleText() call and not from the earlier pass.
        syn.setStyling(ed.length() - line1, Syn::kNoAttributeStyle);
        QCOMPARE(styleAt(1, 0), Syn::kNoAttributeStyle);
        // The second line has no opening mark of its own. Its comment style can only come from
        // what was remembered about the line before it.
        syn.styleText(line1, ed.length());
        QCOMPARE(styleAt(1, 0), int(Syn::CommentAttri));
        // Removes the three characters inserted above, which must undo the comment on the later
        // lines as well.
        ed.setSelection(0, 0, 0, 3);
        ed.removeSelectedText();
        syn.restyle();
        QCOMPARE(styleAt(1, 0), int(Syn::KeyAttri));
        QCOMPARE(styleAt(2, 5), int(Syn::SymbolAttri)); // a lone "*/" is two symbols
    }

    void helpIdsAndAssign() {
        Syn a;
        QVERIFY(a.LoadKeyFile(keyFile()));
        QCOMPARE(a.GetKeywordHelpId("wait"), 1040);
        QVERIFY(a.IsWayfoldKeyword("$connection$"));
        Syn b;
        // The copy takes over the loaded key words and their help ids, so the second highlighter
        // needs no key file of its own.
        b.Assign(a);
        QCOMPARE(b.GetKeywordHelpId("wait"), 1040);
        QVERIFY(b.IsWayfoldKeyword("$connection$"));
        // A failed load doesn't keep the earlier data: the help id that was 1040 before is 0
        // afterwards.
        QVERIFY(!b.LoadKeyFile("a\r\nb\r\n"));
        QCOMPARE(b.GetKeywordHelpId("wait"), 0);
    }
};

WAYFOLD_TEST(TestZYMacroHighlighter)
#include "tst_zymacro_highlighter.moc"
