/*
 * Checks the counts, averages and file texts of a connection tree, then the rules for printing a
 * macro branch and previewing its pages. Trees are built in memory by node() and handed to the
 * functions under test, and no slot shares a tree with another. A slot with a _data partner runs
 * once per row of that table, with QFETCH reading the row's values by column name. Printer lookup
 * goes through a single backend pointer that one slot swaps several times and clears at its end,
 * so the order of calls matters there.
 */
#include "organizer/core/tree/file_statistics.h"
#include "organizer/core/tree/print_job.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/widgets/printers.h"
#include "tests/support/wayfold_test.h"

#include <QFile>
#include <QTemporaryDir>

using namespace organizer;

namespace {

// Macro and popup text go in URL-encoded with blanks as plus signs, while the name goes in as
// given. Letters and digits keep their length when encoded, so the macro lengths expected below
// can be read straight from the literals.
rVTNodeData node(const QByteArray& name, const QByteArray& macro, quint8 flags = 0,
                 const QByteArray& popup = {}) {
    rVTNodeData data;
    data.Name = name;
    data.Macro = UrlEncodeText(macro, true);
    data.PopupText = UrlEncodeText(popup, true);
    data.Flags = flags;
    return data;
}

} // namespace

class InfoStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    // Four nodes are added and s.nodes is 4, so the root itself is not counted. The nodes sit on
    // two levels, which shows that the walk goes below the root's direct children.
    void countsOverTheTree() {
        ConnectionTree tree;
        const NodeId a = tree.addChild(tree.root(), node("A", "0123456789"));
        // Recognised as a separator by its name, as no flag is set. Its popup still counts, but
        // its macro does not: the 7 bytes of "ignored" would leave longest, shortest and the
        // rounded average of 19 / 3 unchanged, so macroScripts is the value that would reveal a
        // change here.
        tree.addChild(tree.root(), node("-----", "ignored", 0, "a popup"));
        // Two flags on one node add to both counters, so the categories may overlap.
        tree.addChild(a, node("snip", "", nfSnippet | nfScheduled));
        tree.addChild(a, node("orph", "xy", nfOrphan, "hi"));
        const TreeStatistics s = computeTreeStatistics(tree);
        QCOMPARE(s.nodes, 4);
        QCOMPARE(s.macroScripts, 2);
        QCOMPARE(s.separators, 1);
        QCOMPARE(s.snippets, 1);
        QCOMPARE(s.scheduled, 1);
        QCOMPARE(s.orphans, 1);
        QCOMPARE(s.popups, 2);
        QCOMPARE(s.longestMacro, 10);
        QCOMPARE(s.shortestMacro, 2);
        // The macros of A and orph give (10 + 2) / 2 = 6.
        QCOMPARE(averageMacroText(s), QStringLiteral("6 bytes"));
    }

    void averageRoundsHalfToEven_data() {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QString>("average");
        // With no macros there is nothing to divide by, and the result is a plain zero.
        QTest::newRow("none") << QList<int>{} << QStringLiteral("0 bytes");
        QTest::newRow("one") << QList<int>{10} << QStringLiteral("10 bytes");
        QTest::newRow("1.5 to 2") << QList<int>{1, 2} << QStringLiteral("2 bytes");
        // This row tells the rounding rules apart: 5 / 2 = 2.5 goes down to the even 2, where
        // rounding halves up would give 3. The rows for 1.5 and 3.5 come out the same under both
        // rules.
        QTest::newRow("2.5 to 2") << QList<int>{2, 3} << QStringLiteral("2 bytes");
        QTest::newRow("3.5 to 4") << QList<int>{3, 4} << QStringLiteral("4 bytes");
    }
    void averageRoundsHalfToEven() {
        QFETCH(QList<int>, lengths);
        QFETCH(QString, average);
        ConnectionTree tree;
        for (int length : lengths)
            tree.addChild(tree.root(), node("n", QByteArray(length, 'x')));
        QCOMPARE(averageMacroText(computeTreeStatistics(tree)), average);
    }

    // Covers three states in turn: no path, a file on disk, and a path whose file is gone. The
    // last two differ from the first in having a name, and "Never" is kept apart from "Unknown".
    void fileTexts() {
        // The C locale keeps the expected texts independent of the machine's regional settings.
        const FileInfoTexts unsaved = fileInfoFor(QString(), QLocale::c());
        QCOMPARE(unsaved.name, QStringLiteral("Noname.WFX"));
        QCOMPARE(unsaved.location, QStringLiteral("Not saved yet"));
        QVERIFY(unsaved.locationHint.isEmpty());
        QCOMPARE(unsaved.size, QStringLiteral("0 bytes"));
        QCOMPARE(unsaved.lastUpdated, QStringLiteral("Never"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tree.WFX"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(123, 'x'));
        // Closing flushes the buffered bytes, so the size read from disk is the full 123.
        file.close();
        const FileInfoTexts saved = fileInfoFor(path, QLocale::c());
        QCOMPARE(saved.name, QStringLiteral("tree.WFX"));
        QCOMPARE(saved.location, dir.path());
        QCOMPARE(saved.size, QStringLiteral("123 bytes"));
        // The time stamp changes with each run, so the check is just that a real text replaced
        // "Never".
        QVERIFY(saved.lastUpdated != QStringLiteral("Never"));

        // The name still comes from the path after this, while size and time have no file to be
        // read from.
        QFile::remove(path);
        const FileInfoTexts gone = fileInfoFor(path, QLocale::c());
        QCOMPARE(gone.name, QStringLiteral("tree.WFX"));
        QCOMPARE(gone.size, QStringLiteral("0 bytes"));
        QCOMPARE(gone.lastUpdated, QStringLiteral("Unknown"));
    }
};

class PrintRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The tree is top > mid > leaf > lone, with plain as a second child of top; mid and lone are
    // orphans. Ancestor macros come first, each ended by CR LF, and the memo text comes last.
    void branchText() {
        ConnectionTree tree;
        const NodeId top = tree.addChild(tree.root(), node("top", "T"));
        const NodeId orphan = tree.addChild(top, node("mid", "M", nfOrphan));
        const NodeId leaf = tree.addChild(orphan, node("leaf", "L"));
        const NodeId lone = tree.addChild(leaf, node("lone", "O", nfOrphan));
        const NodeId plain = tree.addChild(top, node("plain", "P"));
        // The node's stored macro "P" does not appear: the memo text passed in takes its place.
        QCOMPARE(branchPrintText(tree, plain, "memo"), QByteArray("T\r\nmemo"));
        // Below an orphan ancestor: that ancestor's macro, none above it.
        QCOMPARE(branchPrintText(tree, leaf, "memo"), QByteArray("M\r\nmemo"));
        // An orphan prints its own text only.
        QCOMPARE(branchPrintText(tree, lone, "memo"), QByteArray("memo"));
        QCOMPARE(branchPrintText(tree, top, "memo"), QByteArray("memo"));
    }

    // The header keeps its $...$ marks as literal text, and fillHeaderPlaceholders puts in the
    // values later, so one header can serve different pages.
    void headerAndPlaceholders() {
        const PrintHeader header = printHeaderTexts("/x/a.WFX", "\\A\\b");
        QCOMPARE(header.line1Left, QByteArray("File: /x/a.WFX"));
        QCOMPARE(header.line1Right, QByteArray("Page $PAGENUM$ of $PAGECOUNT$"));
        QCOMPARE(header.line2Left, QByteArray("Macro: \\A\\b"));
        QCOMPARE(fillHeaderPlaceholders(QString::fromLatin1(header.line1Right), 2, 5, {}, {}),
                 QStringLiteral("Page 2 of 5"));
        QCOMPARE(fillHeaderPlaceholders(QStringLiteral("$DATE$ $TIME$"), 1, 1, QStringLiteral("d"),
                                        QStringLiteral("t")),
                 QStringLiteral("d t"));
        QCOMPARE(printHeaderTexts("", "").line1Left, QByteArray("File: "));
    }

    // Indexes 0 and 1 select fitting modes and the later ones checked here give percentages. An
    // index outside the nine items, such as 42, falls back to 100 percent, the same as index 4.
    void zoomSteps() {
        QCOMPARE(previewZoomItems().size(), 9);
        QCOMPARE(zoomForIndex(0).mode, ZoomMode::WholePage);
        QCOMPARE(zoomForIndex(1).mode, ZoomMode::PageWidth);
        QCOMPARE(zoomForIndex(2).percent, 25);
        QCOMPARE(zoomForIndex(4).percent, 100);
        QCOMPARE(zoomForIndex(8).percent, 400);
        QCOMPARE(zoomForIndex(42).percent, 100);
        // True steps to the next index and false to the previous one. The ends hold: 8 stays 8 and
        // 0 stays 0, so a click cannot leave the list.
        QCOMPARE(clickedZoomIndex(4, true), 5);
        QCOMPARE(clickedZoomIndex(8, true), 8);
        QCOMPARE(clickedZoomIndex(4, false), 3);
        QCOMPARE(clickedZoomIndex(0, false), 0);
    }

    // The "first" column also gives the expected state of the previous button, and "last" that of
    // the next button, as each pair switches together.
    void pageButtons_data() {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::newRow("one page") << true << 1 << 1 << false << false;
        QTest::newRow("first of three") << true << 1 << 3 << false << true;
        QTest::newRow("middle") << true << 2 << 3 << true << true;
        QTest::newRow("last") << true << 3 << 3 << true << false;
        // Same page and count as "middle", so the missing printer alone turns the buttons off.
        QTest::newRow("no printer") << false << 2 << 3 << false << false;
    }
    void pageButtons() {
        QFETCH(bool, printer);
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(bool, first);
        QFETCH(bool, last);
        const PageButtons b = previewPageButtons(printer, page, count);
        QCOMPARE(b.first, first);
        QCOMPARE(b.previous, first);
        QCOMPARE(b.last, last);
        QCOMPARE(b.next, last);
        // The leading blank is part of the returned text.
        QCOMPARE(previewPageText(2, 3), QStringLiteral(" Page 2 of 3"));
    }

    // Each row after "all met" breaks a single condition, so a failing row names the condition
    // that was lost.
    void commandStates_data() {
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("macroPage");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all met") << QByteArray("x") << 1 << false << true << true << true;
        // Blanks and line breaks alone count as no text to print.
        QTest::newRow("blank memo") << QByteArray(" \r\n ") << 1 << false << true << true << false;
        QTest::newRow("two selected") << QByteArray("x") << 2 << false << true << true << false;
        QTest::newRow("root") << QByteArray("x") << 1 << true << true << true << false;
        QTest::newRow("other page") << QByteArray("x") << 1 << false << false << true << false;
        QTest::newRow("no printer") << QByteArray("x") << 1 << false << true << false << false;
    }
    void commandStates() {
        QFETCH(QByteArray, memo);
        QFETCH(int, selected);
        QFETCH(bool, root);
        QFETCH(bool, macroPage);
        QFETCH(bool, printer);
        QFETCH(bool, enabled);
        // The fourth value is true for every row, so this table says nothing about its effect.
        const PrintCommandState state =
            UpdatePrintCommands({memo, selected, root, true, macroPage, printer});
        QCOMPARE(state.previewEnabled, enabled);
        // The hint follows the printer alone: in the "root" row the preview is disabled, yet the
        // hint is still "Print".
        QCOMPARE(state.printHint,
                 printer ? QStringLiteral("Print") : QStringLiteral("No default printer."));
    }

    // The backends are locals and are installed by address, so they have to outlive the checks
    // made through them. Each call replaces the previous backend, and the checks after it see the
    // new one at once.
    void printerChecksFollowTheBackend() {
        const platform::FixedPrinters none({}, {}, false);
        const platform::FixedPrinters mono({QStringLiteral("Laser")}, QStringLiteral("Laser"),
                                           false);
        const platform::FixedPrinters color({QStringLiteral("Ink")}, QStringLiteral("Ink"), true);
        // A printer is listed and the colour flag is set, but none is selected. Both checks then
        // answer false, so availability depends on the selection and not on the list.
        const platform::FixedPrinters unchosen({QStringLiteral("Ink")}, QString(), true);
        platform::setPrinterBackend(&none);
        QVERIFY(!platform::PrinterAvailable());
        QVERIFY(!platform::PrinterSupportsColor());
        platform::setPrinterBackend(&mono);
        QVERIFY(platform::PrinterAvailable());
        QVERIFY(!platform::PrinterSupportsColor());
        platform::setPrinterBackend(&color);
        QVERIFY(platform::PrinterSupportsColor());
        QCOMPARE(platform::selectedPrinterName(), QStringLiteral("Ink"));
        platform::setPrinterBackend(&unchosen);
        QVERIFY(!platform::PrinterAvailable());
        QVERIFY(!platform::PrinterSupportsColor());
        // Drops the pointer to a local whose lifetime ends with this function.
        platform::setPrinterBackend(nullptr);
    }
};

WAYFOLD_TEST(InfoStatisticsTest)
WAYFOLD_TEST(PrintRulesTest)
#include "tst_print_and_info.moc"
