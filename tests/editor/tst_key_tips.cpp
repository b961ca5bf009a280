/*
 * Checks the key tips that commandKeyTips hands out for the commands of one ribbon tab. It takes
 * the captions and, optionally, a list of given tips matched by position, and returns one tip per
 * caption in the same order. The first table fixes exact tips for short lists, one naming rule per
 * row; the second takes long lists and checks just the properties the tips must have.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/ribbon_rules.h"

#include <QTest>

using namespace zysedit;

class TestKeyTips : public QObject {
    Q_OBJECT
private slots:
    void tipsOfATab_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("fixed");
        QTest::addColumn<QStringList>("tips");
        // The ampersand of a caption is no part of the tip, and a caption without one is treated
        // alike.
        QTest::newRow("first letters where they are the tab's own")
            << QStringList{"&New", "&Open", "Undo"} << QStringList{} << QStringList{"N", "O", "U"};
        // F alone would be the beginning of FN and FP, so even "Find" gets two letters. Having no
        // second word, it takes its own second letter.
        QTest::newRow("a shared first letter takes a later word's initial")
            << QStringList{"Find", "Find Next", "Find Previous", "Replace"} << QStringList{}
            << QStringList{"FI", "FN", "FP", "R"};
        // An empty string in the given list asks for a tip. "Print Preview" cannot have P, which
        // would be the beginning of P2 and P3.
        QTest::newRow("given tips stay, the others keep clear of them")
            << QStringList{"param2", "param3", "Print Preview"} << QStringList{"P2", "P3", ""}
            << QStringList{"P2", "P3", "PP"};
        // Once S is given, a tip such as SE could not be typed to its end, so the letters come
        // from further inside the word.
        QTest::newRow("a lone letter with a given tip of its letter")
            << QStringList{"Save", "Settings"} << QStringList{"S", ""} << QStringList{"S", "ET"};
        // A digit serves when the caption has no letter; "?" has neither and gets a made-up tip.
        QTest::newRow("no letters: a letter and a digit")
            << QStringList{"100%", "?"} << QStringList{} << QStringList{"1", "A1"};
    }
    void tipsOfATab() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, fixed);
        QFETCH(QStringList, tips);
        QCOMPARE(commandKeyTips(captions, fixed), tips);
    }

    // The tabs' real command lists: every command has a tip, no two alike, none the
    // beginning of another (typing it would stop there).
    void everyCommandHasAPrefixFreeTip_data() {
        // The captions are written out here and not read from the ribbon, so a command added there
        // is covered only after it is added here too.
        QTest::addColumn<QStringList>("captions");
        // R is the crowded letter here: Redo, Replace, Run and Run to Cursor, with one caption
        // being the beginning of another.
        QTest::newRow("Home") << QStringList{
            "&New",      "&Open",         "&Save",    "Print Preview", "Quick Print", "Undo",
            "Redo",      "Paste",         "Cut",      "&Copy",         "Select &All", "Find",
            "Find Next", "Find Previous", "&Replace", "Run to Cursor", "Run"};
        // Four captions begin with S, and the two Office styles share all their initials and
        // differ just in the year.
        QTest::newRow("Appearance") << QStringList{"Font",
                                                   "Font Size",
                                                   "Special Characters",
                                                   "Word Wrap",
                                                   "Sett&ings...",
                                                   "Blue",
                                                   "Black",
                                                   "Silver",
                                                   "Office 2007 Style",
                                                   "Office 2010 Style",
                                                   "Scenic Style",
                                                   "Ribbon Form",
                                                   "Application Button",
                                                   "Visible",
                                                   "Above the Ribbon",
                                                   "Below the Ribbon"};
        QTest::newRow("Print Preview") << QStringList{
            "Quick Print",        "Print Setup", "Zoom",          "100%",      "Page Width",
            "Whole Page",         "First Page",  "Previous Page", "Next Page", "Last Page",
            "Close Print Preview"};
    }
    void everyCommandHasAPrefixFreeTip() {
        QFETCH(QStringList, captions);
        const QStringList tips = commandKeyTips(captions);
        // The loop below uses one index for both lists, so their sizes must agree first.
        QCOMPARE(tips.size(), captions.size());
        for (int i = 0; i < tips.size(); ++i) {
            // An empty tip has to be ruled out before the comparison, since every string starts
            // with the empty one.
            QVERIFY2(!tips.at(i).isEmpty(), qPrintable(captions.at(i)));
            QCOMPARE(tips.at(i), tips.at(i).toUpper());
            // Both indexes run over the whole list, so each pair is tried in both directions. Two
            // equal tips fail as well, because a string starts with itself; that is also why i ==
            // j is left out.
            for (int j = 0; j < tips.size(); ++j)
                QVERIFY2(i == j || !tips.at(j).startsWith(tips.at(i)),
                         qPrintable(tips.at(i) + " / " + tips.at(j)));
        }
    }
};

WAYFOLD_TEST(TestKeyTips)
#include "tst_key_tips.moc"
