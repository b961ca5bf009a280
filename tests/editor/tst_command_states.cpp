/*
 * Checks two functions that work on plain values: updateCommandStates turns a CommandSnapshot into
 * enabled flags and hint texts, and decideWheel turns a WheelInput into a WheelDecision. The tests
 * fill the inputs by hand, so they need no form, printer or real wheel event. In `states` one
 * snapshot is changed step by step, so each block builds on the values left by those before it.
 * The wheel cases are rows of a table that `wheel` runs one at a time.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/command_states.h"

using namespace zysedit;
using Action = WheelDecision::Action;

// addColumn and QFETCH carry their values through Qt's meta-type system. The macro has to stand at
// global scope, hence the qualified names.
Q_DECLARE_METATYPE(zysedit::CommandSnapshot)
Q_DECLARE_METATYPE(zysedit::WheelInput)
Q_DECLARE_METATYPE(zysedit::WheelDecision)

class TestCommandStates : public QObject {
    Q_OBJECT
private slots:
    // Everything around the text is in order (settings, interpreter, printer, focus), so the
    // missing text alone must switch these commands off.
    void emptyEditor() {
        CommandSnapshot s;
        s.settingsReady = s.interpreterExists = s.printerAvailable = s.editorFocused = true;
        const CommandStates c = updateCommandStates(s);
        QVERIFY(!c.newDocument && !c.run && !c.quickPrint && !c.find && !c.selectAll);
        QVERIFY(!c.printPreview && !c.runToCursor && !c.findNext);
    }

    void states() {
        CommandSnapshot s;
        s.textLength = 3;
        s.blank = false;
        s.selectionLength = 1;
        s.settingsReady = true;
        s.interpreterExists = true;
        s.editorFocused = true;
        s.printerAvailable = true;
        s.printerName = "Office";
        s.searchStored = true;
        CommandStates c = updateCommandStates(s);
        QVERIFY(c.newDocument && c.copy && c.cut && c.run && c.runToCursor && c.quickPrint);
        QVERIFY(c.printPreview && c.find && c.replace && c.findNext && c.findPrevious);
        // Save, paste and printSetup are off because modified, clipboardHasText and
        // printerInstalled still have their defaults; the last block sets them and expects the
        // opposite.
        QVERIFY(c.selectAll && !c.save && !c.paste && !c.printSetup);
        QCOMPARE(c.quickPrintHint, QStringLiteral("Print [Office]"));
        QCOMPARE(c.wordWrapHint, QStringLiteral("Turn wordwrap on"));
        QCOMPARE(c.showSpecialHint, QStringLiteral("Show special characters"));

        // Focus elsewhere: no Run to Cursor, no search.
        s.editorFocused = false;
        c = updateCommandStates(s);
        QVERIFY(c.run && !c.runToCursor && !c.find && !c.findNext);
        // All selected: nothing more to select. Blank text: no run, no print.
        s.selectionLength = 3;
        // Selecting 3 of 3 characters switches selectAll off, where 1 of 3 left it on.
        QVERIFY(!updateCommandStates(s).selectAll);
        // The four characters count as text for newDocument and selectAll, but run and quickPrint
        // go by `blank`. The editor still lacks focus here, so selectAll does not depend on it.
        s.textLength = 4; // "  \r\n"
        s.blank = true;
        s.selectionLength = 0;
        c = updateCommandStates(s);
        QVERIFY(c.newDocument && !c.run && !c.quickPrint && c.selectAll);
        // No settings yet, no interpreter: no run.
        s.textLength = 1;
        s.blank = false;
        s.settingsReady = false;
        QVERIFY(!updateCommandStates(s).run);
        // Restored, so that the missing interpreter is the only reason left for run to be off.
        s.settingsReady = true;
        s.interpreterExists = false;
        QVERIFY(!updateCommandStates(s).run);
        // printerAvailable governs quickPrint and its hint, printerInstalled governs printSetup.
        // The name "Office" is still stored, yet the hint must not show it.
        s.printerAvailable = false;
        s.modified = s.canUndo = s.canRedo = s.clipboardHasText = s.printerInstalled = true;
        s.showSpecialDown = s.wordWrapDown = true;
        c = updateCommandStates(s);
        QVERIFY(c.save && c.undo && c.redo && c.paste && c.printSetup && !c.quickPrint);
        QCOMPARE(c.quickPrintHint, QStringLiteral("No default printer"));
        QCOMPARE(c.wordWrapHint, QStringLiteral("Turn wordwrap off"));
        QCOMPARE(c.showSpecialHint, QStringLiteral("Hide special characters"));
    }

    void wheel_data() {
        QTest::addColumn<WheelInput>("input");
        QTest::addColumn<WheelDecision>("expected");
        // Ten font sizes make 0 to 9 the valid indexes. In the expected decisions the second value
        // is the index to change to, or -1 when no index is chosen.
        const auto in = [](int delta, bool ctrl, bool preview, int zoom, int font) {
            WheelInput w;
            w.delta = delta;
            w.onlyControl = ctrl;
            w.previewVisible = preview;
            w.editorFocused = true;
            w.zoomIndex = zoom;
            w.fontSizeIndex = font;
            w.fontSizeCount = 10;
            return w;
        };
        // A positive delta lowers the index and a negative one raises it: from font index 5, 120
        // gives 4 and -120 gives 6.
        QTest::newRow("ctrl away in editor: smaller")
            << in(120, true, false, 4, 5) << WheelDecision{Action::FontSize, 4, true, true};
        QTest::newRow("ctrl towards in editor: larger")
            << in(-120, true, false, 4, 5) << WheelDecision{Action::FontSize, 6, true, true};
        QTest::newRow("ctrl away at the smallest: handled, nothing steps")
            << in(120, true, false, 4, 0) << WheelDecision{Action::None, -1, true, true};
        QTest::newRow("ctrl towards at the largest")
            << in(-120, true, false, 4, 9) << WheelDecision{Action::None, -1, true, true};
        // "Up" means one entry up the zoom list, from index 5 to 4.
        QTest::newRow("ctrl away in preview: zoom up")
            << in(120, true, true, 5, 5) << WheelDecision{Action::Zoom, 4, true, true};
        // Indexes 0 and 1 are Whole Page and Page Width, so turning away stops at 2, the first
        // percentage, and does not step into them. Turning towards has no such stop: it goes from
        // 0 to 1.
        QTest::newRow("ctrl away in preview stops at 25%")
            << in(120, true, true, 2, 5) << WheelDecision{Action::None, -1, true, true};
        QTest::newRow("ctrl away from Page Width: nothing")
            << in(120, true, true, 1, 5) << WheelDecision{Action::None, -1, true, true};
        QTest::newRow("ctrl towards from Whole Page: one down")
            << in(-120, true, true, 0, 5) << WheelDecision{Action::Zoom, 1, true, true};
        QTest::newRow("ctrl towards at 400%")
            << in(-120, true, true, 8, 5) << WheelDecision{Action::None, -1, true, true};
        // Without focus the font size stays, but the decision equals that of the end stops, not
        // the default one that passes the wheel on.
        WheelInput unfocused = in(120, true, false, 4, 5);
        unfocused.editorFocused = false;
        QTest::newRow("ctrl without the editor's focus")
            << unfocused << WheelDecision{Action::None, -1, true, true};
        QTest::newRow("plain wheel in the editor passes on")
            << in(120, false, false, 4, 5) << WheelDecision{};
        // Each row stores a copy of its input, so `pages` can be altered for the next row without
        // touching earlier ones.
        WheelInput pages = in(120, false, true, 0, 5);
        pages.wholePageDown = true;
        pages.previousPageEnabled = pages.nextPageEnabled = true;
        QTest::newRow("whole page away: previous page")
            << pages << WheelDecision{Action::PreviousPage, -1, false, true};
        pages.delta = -120;
        QTest::newRow("whole page towards: next page")
            << pages << WheelDecision{Action::NextPage, -1, false, true};
        pages.nextPageEnabled = false;
        QTest::newRow("whole page at the last page passes on") << pages << WheelDecision{};
        // wholePageDown is not set, so the wheel must not turn the page although a previous one is
        // enabled.
        WheelInput zoomed = in(120, false, true, 4, 5);
        zoomed.previousPageEnabled = true;
        QTest::newRow("preview at 100% scrolls") << zoomed << WheelDecision{};
    }
    // Runs once for each row. The whole decision is compared, so a wrong flag fails even when the
    // action is right.
    void wheel() {
        QFETCH(WheelInput, input);
        QFETCH(WheelDecision, expected);
        QCOMPARE(decideWheel(input), expected);
    }
};

WAYFOLD_TEST(TestCommandStates)
#include "tst_command_states.moc"
