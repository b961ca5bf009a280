/*
 * Checks that a window's position, size and state survive a round trip through the registry, and
 * how damaged or foreign values are treated on the way back. The storing tests write a shown form
 * and restore into a second one. The table-driven test puts hand-written values under the same key
 * and restores from those. That key is shared by the placement tests and is deleted before every
 * test, so none depends on what another left behind. The helpers that pull a rectangle onto a
 * screen and split text into words are tested directly, without the registry.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/font_lists.h"
#include "organizer/shared-ui/window_placement.h"
#include "platform/registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace organizer;

namespace {

using Values = QList<std::pair<const char*, QByteArray>>;

const QString kBase = QStringLiteral("Software\\Wayfold");

// A window whose placement is found under "TMainForm": the key is a "T" followed by the object
// name, so the name set here has to match the key that storeValues() and init() use. The default
// geometry is the one the expected values of the table are worked out from.
struct Form {
    QWidget widget;
    explicit Form(const QRect& geometry = QRect(300, 200, 200, 100)) {
        widget.setObjectName("MainForm");
        widget.setGeometry(geometry);
    }
};

// Deletes the key before writing, so only the given values are present when the form is restored.
// A failed QVERIFY leaves just this helper: the test is marked as failed, but the caller goes on.
void storeValues(const Values& values) {
    (void)platform::RegistryKey::deleteKey(kBase + "\\TMainForm");
    platform::RegistryKey key(kBase + "\\TMainForm", true);
    for (const auto& [name, text] : values)
        QVERIFY(key.writeString(name, text));
}

// The desktop's resolution as the registry holds it. A delta other than 0 gives the value a store
// from a different resolution would have.
QByteArray ppi(int delta = 0) {
    return QByteArray::number(DesktopPixelsPerInch() + delta);
}

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void init() { (void)platform::RegistryKey::deleteKey(kBase + "\\TMainForm"); }

    void roundTrip() {
        Form stored(QRect(100, 120, 400, 300));
        stored.widget.show();
        QVERIFY(StorePlacement(&stored.widget, kBase));
        platform::RegistryKey key(kBase + "\\TMainForm", false);
        QVERIFY(key.isOpen());
        const QRect g = stored.widget.normalGeometry();
        // The third and fourth numbers are left + width and top + height, not QRect::right() and
        // bottom(), which are one less. A window at 100,120 with 400 x 300 is stored as
        // "100,120,500,420".
        QCOMPARE(*key.readString("NormPos"), QString("%1,%2,%3,%4")
                                                 .arg(g.left())
                                                 .arg(g.top())
                                                 .arg(g.left() + g.width())
                                                 .arg(g.top() + g.height())
                                                 .toLatin1());
        QCOMPARE(*key.readString("ShowCmd"), QByteArray("1"));
        QCOMPARE(*key.readString("Visible"), QByteArray("1"));
        QCOMPARE(*key.readString("Flags"), QByteArray("0"));
        QCOMPARE(*key.readString("PixelsPerInch"), ppi());
        QVERIFY(key.valueExists("MinMaxPos"));

        // This form starts at 300,200 with 200 x 100, so the comparison below can't pass unless
        // the stored geometry was applied.
        Form restored;
        QVERIFY(RestorePlacement(&restored.widget, kBase));
        QCOMPARE(restored.widget.geometry(), g);
        QCOMPARE(restored.widget.windowState(), Qt::WindowNoState);
    }

    void maximisedRoundTrip() {
        Form stored;
        stored.widget.showMaximized();
        // The window system may report the maximised state only after events have run, so the
        // check is repeated until it holds or times out. Storing earlier could save a normal
        // window.
        QTRY_VERIFY(stored.widget.isMaximized());
        QVERIFY(StorePlacement(&stored.widget, kBase));
        Form restored;
        QVERIFY(RestorePlacement(&restored.widget, kBase));
        QVERIFY(restored.widget.windowState() & Qt::WindowMaximized);
    }

    void nothingStored() {
        Form form;
        QVERIFY(!RestorePlacement(&form.widget, kBase));
        QCOMPARE(form.widget.geometry(), QRect(300, 200, 200, 100));
    }

    // Values written by hand, as an older or damaged store may hold them. The form
    // starts at 300,200 with 200 x 100.
    void storedValues_data() {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("state");
        using V = Values;
        const QRect unchanged(300, 200, 200, 100);
        const int normal = Qt::WindowNoState;
        QTest::newRow("as stored")
            << V{{"NormPos", "10,20,410,320"}, {"PixelsPerInch", ppi()}, {"ShowCmd", "1"}} << false
            << QRect(10, 20, 400, 300) << normal;
        // A position measured at another resolution is not applied. storedValues() still expects
        // RestorePlacement() to return true here.
        QTest::newRow("other resolution")
            << V{{"NormPos", "10,20,410,320"}, {"PixelsPerInch", ppi(24)}} << false << unchanged
            << normal;
        QTest::newRow("no resolution")
            << V{{"NormPos", "10,20,410,320"}} << false << unchanged << normal;
        // A word that can't be read keeps the form's own edge. The right edge stays 300 + 200 =
        // 500, so from the stored left of 10 the width is 490.
        QTest::newRow("third word not a number")
            << V{{"NormPos", "10,20,x,320"}, {"PixelsPerInch", ppi()}} << false
            << QRect(10, 20, 300 + 200 - 10, 300) << normal;
        // A blank separates words as a comma does. The two absent words fall back to the form's
        // right edge 500 and bottom edge 300, which leaves 490 x 280.
        QTest::newRow("missing words") << V{{"NormPos", "10 20"}, {"PixelsPerInch", ppi()}} << false
                                       << QRect(10, 20, 500 - 10, 300 - 20) << normal;
        QTest::newRow("fixed size only moves")
            << V{{"NormPos", "10,20,410,320"}, {"PixelsPerInch", ppi()}} << true
            << QRect(10, 20, 200, 100) << normal;
        // Left and right are both 400, which would give an empty width, so the whole position is
        // dropped, including its valid top and bottom.
        QTest::newRow("left not before right")
            << V{{"NormPos", "400,20,400,320"}, {"PixelsPerInch", ppi()}} << false << unchanged
            << normal;
        QTest::newRow("flags alone are no placement")
            << V{{"Flags", "0"}, {"PixelsPerInch", ppi()}} << false << unchanged << normal;
        QTest::newRow("minimised")
            << V{{"NormPos", "10,20,410,320"}, {"PixelsPerInch", ppi()}, {"ShowCmd", "2"}} << false
            << QRect(10, 20, 400, 300) << int(Qt::WindowMinimized);
        // The window state is applied even when no position is stored with it.
        QTest::newRow("show command 6 is minimised")
            << V{{"PixelsPerInch", ppi()}, {"ShowCmd", "6"}} << false << unchanged
            << int(Qt::WindowMinimized);
        QTest::newRow("show command not a number")
            << V{{"PixelsPerInch", ppi()}, {"ShowCmd", "max"}} << false << unchanged << normal;
    }
    void storedValues() {
        QFETCH(Values, values);
        QFETCH(bool, fixedSize);
        QFETCH(QRect, geometry);
        QFETCH(int, state);
        storeValues(values);
        Form form;
        if (fixedSize)
            form.widget.setFixedSize(200, 100);
        // The result is true for every row, including those that leave the form as it was. Only a
        // missing key gives false, as nothingStored() checks.
        QVERIFY(RestorePlacement(&form.widget, kBase));
        QCOMPARE(form.widget.geometry(), geometry);
        QCOMPARE(int(form.widget.windowState()), state);
    }

    void restoredWindowStaysOnAScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        storeValues({{"NormPos", "20000,20000,20400,20300"}, {"PixelsPerInch", ppi()}});
        Form form;
        QVERIFY(RestorePlacement(&form.widget, kBase));
        QVERIFY(screen.contains(form.widget.geometry()));
        // The size is kept when the window is moved back, and cut only where the screen is smaller
        // than 400 x 300.
        QCOMPARE(form.widget.geometry().size(), QSize(400, 300).boundedTo(screen.size()));
    }

    void keepOnScreen_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> screens{QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
        QTest::newRow("on the first") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
        QTest::newRow("on the second") << QRect(1200, 100, 300, 200) << QRect(1200, 100, 300, 200);
        QTest::newRow("across both") << QRect(900, 100, 300, 200) << QRect(900, 100, 300, 200);
        // From -200 to 100, a strip 100 pixels wide stays visible, which is enough to leave the
        // window alone.
        QTest::newRow("mostly off, still grabbable")
            << QRect(-200, 10, 300, 200) << QRect(-200, 10, 300, 200);
        // The second screen ends at 600, so the window touches neither screen and goes to the
        // first. There it is pushed against the far corner: 1000 - 300 = 700 and 800 - 200 = 600.
        QTest::newRow("below the second")
            << QRect(1200, 700, 300, 200) << QRect(700, 600, 300, 200);
        // Only 50 pixels are left visible, too few, so the window moves to the screen's left edge
        // while its top stays at 10.
        QTest::newRow("barely on") << QRect(-250, 10, 300, 200) << QRect(0, 10, 300, 200);
        QTest::newRow("too large") << QRect(5000, 0, 3000, 200) << QRect(0, 0, 1000, 200);
    }
    void keepOnScreen() {
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        // The namespace has to be spelled out: inside the class the plain name finds this test
        // method and not the function under test.
        QCOMPARE(organizer::keepOnScreen(rect, {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)}),
                 expected);
    }

    void words_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        QTest::newRow("first") << "10,20,30,40" << 1 << 1 << "10";
        QTest::newRow("third") << "10,20,30,40" << 3 << 7 << "30";
        // Positions count from 1, and a run of separators counts as one. The comma pair after "2"
        // therefore makes no empty word, and "3" is the third word, at position 8.
        QTest::newRow("blanks and commas") << " 1, 2,,3 4" << 3 << 8 << "3";
        // Position 0 means there is no such word, which can't be mistaken for a hit because
        // positions start at 1.
        QTest::newRow("too few") << "1,2" << 3 << 0 << "";
        QTest::newRow("empty") << "" << 1 << 0 << "";
    }
    void words() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(int, position);
        QFETCH(QString, word);
        QCOMPARE(wordPosition(n, text), position);
        QCOMPARE(extractWord(n, text), word);
    }
};

WAYFOLD_TEST(TestWindowPlacement)
#include "tst_window_placement.moc"
