/*
 * Checks how colour sets pass between their text form (numbers joined by ":"), the 30-byte table
 * and the emulator's ini file. Parsing starts from a table filled with 7, so bytes the parser left
 * alone can be seen even when it reports failure. The ini tests read colours from a file, with
 * built-in schema 0 as the fallback when no full set is found. A node's colours sit on top of
 * that: its own text is used if it is fit, else the ini's set, which may itself have fallen back
 * to schema 0.
 */
#include "organizer/core/run/colors.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/support/wayfold_test.h"

#include <QTemporaryDir>

using organizer::ColorTable;

namespace {

ColorTable filled(quint8 value) {
    ColorTable t;
    t.fill(value);
    return t;
}

// `count` numbers from `first` on, joined by ":".
QByteArray numbers(int count, int first) {
    QList<QByteArray> parts;
    // The modulo keeps each number within a byte whatever the start.
    for (int i = 0; i < count; ++i)
        parts.append(QByteArray::number((first + i) % 256));
    return parts.join(':');
}

// Changes a part only where it stands between two colons, so "1" never matches inside "11", and
// the first and last parts cannot be changed. Neighbouring equal parts share a colon, so in a run
// of them only every second one is replaced.
QByteArray withPart(QByteArray text, const QByteArray& part, const QByteArray& replacement) {
    return text.replace(':' + part + ':', ':' + replacement + ':');
}

// The VTColor under [Other] is a decoy: it comes first in the file and must not be taken for the
// one in [Zentyr]. Returns an empty path if the file cannot be opened; a second call with the same
// directory overwrites the first file.
QByteArray iniWith(const QByteArray& zentyrLines, QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("zentyr.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("[Other]\r\nVTColor=1,1,1,1,1,1\r\n[Zentyr]\r\n" + zentyrLines);
    return path.toLocal8Bit();
}

} // namespace

class ColorsTest : public QObject {
    Q_OBJECT
private slots:
    void parseColorSet_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("expected"); // the table afterwards; 7 = byte untouched

        const QByteArray thirty = numbers(30, 10);
        const QByteArray untouched = organizer::ColorSetText(filled(7));
        QTest::newRow("30 numbers") << thirty << true << thirty;
        QTest::newRow("trailing colon") << thirty + ':' << true << thirty;
        QTest::newRow("leading zero and blank")
            << withPart(withPart(thirty, "11", "011"), "12", " 12") << true << thirty;
        // The older form: Normal, Bold, Blink, URL; Reverse becomes Normal swapped.
        QTest::newRow("24 numbers convert to schema 0")
            << QByteArray("0:0:0:255:255:216:0:0:255:255:255:216:0:255:255:255:255:216:"
                          "255:0:255:255:255:216")
            << true << QByteArray(organizer::kBuiltInSchemas[0].colors);
        // A bad number makes the whole set invalid, but parsing goes on past it: only its own byte
        // keeps the 7. The text counts from 10 to 39, so "12" is the third number.
        QTest::newRow("300 in third place")
            << withPart(thirty, "12", "300") << false << withPart(thirty, "12", "7");
        QTest::newRow("negative number")
            << withPart(thirty, "15", "-1") << false << withPart(thirty, "15", "7");
        QTest::newRow("31 numbers: first 30 taken") << numbers(31, 10) << false << thirty;
        QTest::newRow("not a number")
            << withPart(thirty, "20", "x") << false << withPart(thirty, "20", "7");
        QTest::newRow("empty part")
            << withPart(thirty, "20", "") << false << withPart(thirty, "20", "7");
        // 17 colons make 18 parts. Here nothing is stored at all, not even the parts that are good
        // numbers.
        QTest::newRow("46 characters untouched")
            << QByteArray("1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:1819") << false << untouched;
        QTest::newRow("empty text untouched") << QByteArray() << false << untouched;
    }
    void parseColorSet() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, expected);
        ColorTable table = filled(7);
        QCOMPARE(organizer::ParseColorSet(text, table), valid);
        // Compared after a failure too, because a rejected text may still have changed part of the
        // table.
        QCOMPARE(organizer::ColorSetText(table), expected);
    }

    void builtInSchemasParse() {
        // The two names pin the order of the list: index 0 is the default set, and the tests below
        // pick other schemas by index.
        QCOMPARE(organizer::kBuiltInSchemas[0].name, "Black on Light color");
        QCOMPARE(organizer::kBuiltInSchemas[7].name, "White on Black");
        for (const organizer::ColorSchema& schema : organizer::kBuiltInSchemas) {
            ColorTable table{};
            QVERIFY2(organizer::ParseColorSet(schema.colors, table), schema.name);
            // The round trip requires the built-in texts to be in exactly the form ColorSetText
            // writes, without blanks or leading zeros.
            QCOMPARE(organizer::ColorSetText(table), QByteArray(schema.colors));
        }
        QCOMPARE(organizer::defaultColorSet(), QByteArray(organizer::kBuiltInSchemas[0].colors));
    }

    void emulatorIniColors() {
        QTemporaryDir dir;
        // The fixture spells one key in lower case with blanks round its "=".
        QCOMPARE(organizer::EmulatorIniColors(standin::fixtureIni().toLocal8Bit()),
                 QByteArray("255:255:255:0:0:128:255:255:0:0:0:128:0:255:255:0:0:128:"
                            "0:0:128:255:255:255:255:0:255:0:0:128"));
        QCOMPARE(
            organizer::EmulatorIniColors(dir.filePath(QStringLiteral("none.ini")).toLocal8Bit()),
            organizer::defaultColorSet());
        // A missing key leaves 24 separators: not a colour set.
        const QByteArray four = iniWith("VTColor=1,2,3,4,5,6\r\nVTBoldColor=1,2,3,4,5,6\r\n"
                                        "VTBlinkColor=1,2,3,4,5,6\r\nURLColor=1,2,3,4,5,6\r\n",
                                        dir);
        // VTReverseColor is the missing key. The 24 numbers that remain are not read as the older
        // form, although that has the same count.
        QCOMPARE(organizer::EmulatorIniColors(four), organizer::defaultColorSet());
    }

    void nodeColorSetAndColours() {
        QTemporaryDir dir;
        const QByteArray ini = iniWith("", dir); // no colours: schema 0
        organizer::rVTNodeData node;
        node.Colors = organizer::kBuiltInSchemas[3].colors; // Cyan on Blue
        QCOMPARE(organizer::NodeColorSet(&node, ini), node.Colors);
        ColorTable table{};
        // Colours come back as 0xBBGGRR: cyan is 0, 216, 216 and gives 0xD8D800, blue is 0, 0, 216
        // and gives 0xD80000.
        QCOMPARE(organizer::NodeTextColor(&node, ini, table), 0xD8D800u);
        QCOMPARE(organizer::NodeBackColor(&node, ini, table), 0xD80000u);
        QCOMPARE(organizer::ColorSetText(table), node.Colors);

        node.Colors = "1:2:3"; // neither 24 nor 30 numbers
        QCOMPARE(organizer::NodeColorSet(&node, ini), organizer::defaultColorSet());
        QCOMPARE(organizer::NodeColorSet(nullptr, ini), organizer::defaultColorSet());
        // Schema 0's background 255, 255, 216; the table still held Cyan on Blue and had to be
        // refilled.
        QCOMPARE(organizer::NodeBackColor(&node, ini, table), 0xD8FFFFu);
        // 30 numbers that do not parse: the emulator's colours are taken instead.
        node.Colors = withPart(QByteArray(organizer::kBuiltInSchemas[7].colors), "255", "999");
        // The count of numbers alone decides here, so the text with 999 comes back as it is. Only
        // the parse in NodeTextColor rejects it and falls back to the ini's colours, whose text is
        // black.
        QCOMPARE(organizer::NodeColorSet(&node, ini), node.Colors);
        QCOMPARE(organizer::NodeTextColor(&node, ini, table), 0u);
    }

    void applyColorsToIni() {
        organizer::IniText ini = organizer::IniText::fromBytes("[Zentyr]\r\n"
                                                               "VTColorMode=1\r\n"
                                                               "  vtcolor = 9,9,9,9,9,9\r\n"
                                                               "VTBoldColor=9\r\n"
                                                               "EnableBoldAttrColor=off\r\n"
                                                               "VTReverseColor=9\r\n"
                                                               "URLColor=9\r\n"
                                                               "EnableURLColor=off\r\n");
        ColorTable table{};
        QVERIFY(organizer::ParseColorSet(organizer::kBuiltInSchemas[5].colors,
                                         table)); // Green on Black
        organizer::ApplyColorsToIni(table, ini, "On");
        // Lines are replaced where they stand and take the key's standard spelling. VTBlinkColor
        // has no line and is not added, and VTColorMode is not mistaken for VTColor. Reverse is
        // Normal swapped: 0,255,0,0,0,0 becomes 0,0,0,0,255,0.
        QCOMPARE(ini.toBytes(), QByteArray("[Zentyr]\r\n"
                                           "VTColorMode=1\r\n"
                                           "VTColor=0,255,0,0,0,0\r\n"
                                           "VTBoldColor=255,255,0,0,0,0\r\n"
                                           "EnableBoldAttrColor=On\r\n"
                                           "VTReverseColor=0,0,0,0,255,0\r\n"
                                           "URLColor=255,0,255,0,0,0\r\n"
                                           "EnableURLColor=On\r\n"));
    }
};

WAYFOLD_TEST(ColorsTest)
#include "tst_colors.moc"
