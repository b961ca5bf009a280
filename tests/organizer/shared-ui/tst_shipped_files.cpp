// The data files the build places beside the programs: each loads through the reader
// that the programs use, and the help file holds a page for every topic they open.
#include "organizer/core/macro/keyword_file.h"
#include "organizer/core/macro/macro_files.h"
#include "organizer/core/macro/macro_help.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/help_viewer.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

using zymacro::TSynZYMacroSyn;

namespace {

// The directory macro must expand to a string literal, since it is joined to "/bin/" at compile
// time.
QString shipped(const char* name) {
    return QStringLiteral(WAYFOLD_BINARY_DIR "/bin/") + QLatin1String(name);
}

// A file that cannot be opened gives an empty array, not an error, so each test needs a check that
// empty data fails.
QByteArray readShipped(const char* name) {
    QFile file(shipped(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ShippedFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The kind travels as an int and is turned into an index below. Help id 0 means the word has
    // no topic of its own; both variables with dollar signs share one.
    void keyFileLoadsInBothHighlighters_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("helpId");
        using K = zymacro::KeywordKind;
        QTest::newRow("command") << QByteArray("sendln") << int(K::Command) << 0;
        QTest::newRow("system variable") << QByteArray("result") << int(K::SysVar) << 0;
        QTest::newRow("organizer variable") << QByteArray("$connection$") << int(K::WayfoldVar)
                                            << int(organizer::hcOrganizerVariables);
        QTest::newRow("prompted variable")
            << QByteArray("$[9]$") << int(K::WayfoldVar) << int(organizer::hcOrganizerVariables);
        QTest::newRow("symbol") << QByteArray("xor") << int(K::Symbol) << 0;
    }
    void keyFileLoadsInBothHighlighters() {
        QFETCH(QByteArray, word);
        QFETCH(int, kind);
        QFETCH(int, helpId);
        // The utility hands the file's text to its highlighter.
        TSynZYMacroSyn organizer;
        QVERIFY(organizer.LoadKeyFile(readShipped("KeyFile.ini")));
        const zymacro::KeywordTable& table = organizer.keywordTable();
        // Negative for a word the table does not have; checked first because the range and help
        // lookups need a real line.
        const int line = table.indexOf(word);
        QVERIFY2(line >= 0, word.constData());
        // Listed in the order of KeywordKind, whose values are taken to start at 1: Command uses
        // sections[0]. A kind added or moved in the enum has to be matched here.
        const zymacro::LineRange sections[] = {table.commands(), table.sysVars(),
                                               table.wayfoldKeywords(), table.symbols()};
        QVERIFY(sections[kind - 1].contains(line));
        QCOMPARE(table.GetKeywordHelpId(word), helpId);
        QCOMPARE(table.IsWayfoldKeyword(word), kind == int(zymacro::KeywordKind::WayfoldVar));

        // The macro editor's highlighter reads the file itself.
        TSynZYMacroSyn editor(nullptr, TSynZYMacroSyn::Build::Editor);
        QVERIFY(editor.loadKeyFileFrom(shipped("KeyFile.ini")));
        const zymacro::KeywordTable& editorTable = editor.keywordTable();
        // Looks the word up again in this table, as its line is not assumed to equal the one in
        // the other highlighter.
        QCOMPARE(int(editorTable.kindAt(editorTable.indexOf(word))), kind);
        QCOMPARE(editorTable.GetKeywordHelpId(word), helpId);
    }

    void completionListAndTemplatesParse() {
        const QByteArray completion = readShipped("SynComp.pro");
        const QList<organizer::CompletionEntry> entries =
            organizer::parseCompletionList(completion);
        // Every line that is not a comment is an entry.
        int lines = 0;
        // Counts the entries independently of the parser, so a line it silently drops shows up as
        // a difference. Trimming also removes the carriage return that splitting at \n leaves
        // behind.
        for (const QByteArray& line : completion.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith('#') && !trimmed.startsWith(';'))
                ++lines;
        }
        // Without this, a missing file would pass with 0 entries for 0 lines.
        QVERIFY(lines > 0);
        QCOMPARE(entries.size(), lines);
        for (const organizer::CompletionEntry& entry : entries) {
            QVERIFY(!entry.insertText.isEmpty());
            QVERIFY(!entry.shownText.isEmpty());
        }

        const organizer::TemplateFile templates =
            organizer::parseTemplateFile(readShipped("zymacro.tpl"));
        QVERIFY(templates.hasTemplates());
        QCOMPARE(templates.items.first().name, QByteArray("Telnet login"));
        // Template bodies keep CR LF line ends.
        QVERIFY(templates.bodies.first().contains("sendln '$user$'\r\n"));
        int separators = 0;
        for (const organizer::TemplateMenuItem& item : templates.items)
            separators += item.separator ? 1 : 0;
        QCOMPARE(separators, 1);
        // A separator has no body, so the two lists drift apart after it: five items with one
        // separator would have four bodies. An item's index must not be used directly on the
        // bodies.
        QCOMPARE(templates.bodies.size(), templates.items.size() - separators);
    }

    // The compiled help's directory names its pages in plain text.
    void helpFileHoldsEveryTopic() {
        const QByteArray chm = readShipped("Wayfold.chm");
        // The signature that opens a compiled help file; an absent file fails here too.
        QVERIFY(chm.startsWith("ITSF"));
        const QList<int> topics = organizer::organizerHelpTopics();
        for (int topic : topics) {
            // The leading slash ties the match to the start of a page's name, so the end of a
            // longer name does not count.
            const QByteArray page = '/' + platform::helpTopicPage(topic).toLatin1();
            QVERIFY2(chm.contains(page), page.constData());
        }
        // And every page written is one the programs can open.
        const QStringList written = QDir(QStringLiteral(WAYFOLD_SOURCE_DIR "/data/help"))
                                        .entryList({QStringLiteral("topic*.html")});
        // Compares numbers only: a topic page added to the help sources without its entry in
        // organizerHelpTopics() fails here. Pages named otherwise are not counted.
        QCOMPARE(written.size(), topics.size());
    }
};

WAYFOLD_TEST(ShippedFilesTest)
#include "tst_shipped_files.moc"
