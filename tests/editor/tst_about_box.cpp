// The about box with its pages and links, reached from the About command, and the
// justified label it shows.
#include "tests/editor/program_folder.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/editor_settings.h"
#include "editor/dialogs/about_form.h"
#include "editor/dialogs/justified_label.h"
#include "editor/document/document_commands.h"
#include "editor/main_form.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace zysedit;

namespace {

// Three fully distinct opaque colours, one for each pass the label may paint with, so a test can
// tell from a grabbed image which passes ran.
const QColor kText(0, 160, 0);
const QColor kHighlight(255, 0, 0);
const QColor kShadow(0, 0, 255);

// Without antialiasing the glyph pixels carry the pen's exact colour, which hasColour and
// rightmostInk need because they compare for equality: a blended edge pixel would match none of
// the three colours. The size is given in pixels, so the screen's resolution does not change it.
QFont crispFont() {
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The tests expect an enabled label to draw its text with WindowText and a disabled one with Light
// and Dark. The other palette roles keep their values.
void paintColours(QWidget& label) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, kText);
    palette.setColor(QPalette::Light, kHighlight);
    palette.setColor(QPalette::Dark, kShadow);
    label.setPalette(palette);
}

// Exact match only; rgb() leaves the alpha of the pixel out of the comparison.
bool hasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// The rightmost column in rows [top, bottom) that holds the colour; -1 when none.
int rightmostInk(const QImage& image, const QColor& colour, int top, int bottom) {
    // Columns are scanned from the right, so the first hit is the answer. `bottom` may lie beyond
    // the image, as the loop also stops at its height, but `top` must not be negative.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = top; y < bottom && y < image.height(); ++y)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return x;
    return -1;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Qt Test calls this before each test function, so settings stored by one test do not reach
    // the next. `dir_` lives as long as the test object: KeyFile.ini is copied into it once and
    // found there by later calls.
    void init() {
        platform::box_test::clear();
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
    }

    // Forces one wrap with known numbers in whatever font is present: the label is 30 pixels wider
    // than "ab cd ef", and the word that follows is made too wide for those 30 pixels. The first
    // line must then be "ab cd ef" with 30 pixels to spread over its two gaps.
    void justifiedLineReachesTheRightEdge() {
        TJstLabel label;
        label.setFont(crispFont());
        paintColours(label);
        const QFontMetrics metrics(label.font());
        const QString front = QStringLiteral("ab cd ef");
        const int width = metrics.horizontalAdvance(front) + 30;
        QString word = QStringLiteral("m");
        // The space before the word counts too, since it would have to fit on the first line with
        // it. The loop stops at the first word that no longer fits.
        while (metrics.horizontalAdvance(QLatin1Char(' ') + word) <= 30)
            word += QLatin1Char('m');
        // The word must still fit on a line of its own, or the line count of 2 below would not be
        // certain.
        QVERIFY(metrics.horizontalAdvance(word) <= width);
        label.setText(front + QLatin1Char(' ') + word);
        label.resize(width, 3 * metrics.height());

        const QList<TLineObj> lines = label.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).Text, front);
        QCOMPARE(lines.at(0).ExtraPixels, 30);
        QCOMPARE(lines.at(0).GapCount, 2);

        const QImage image = label.grab().toImage();
        const int h = label.lineHeight();
        // The last character of the wrapped line is drawn inside its advance from the
        // right edge; the paragraph's last line keeps its natural width.
        QVERIFY(rightmostInk(image, kText, 0, h) >= width - metrics.horizontalAdvance('f'));
        // "Natural width" here is the word's own advance, with 2 pixels of tolerance; a justified
        // last line would reach much further to the right.
        QVERIFY(rightmostInk(image, kText, h, 2 * h) < metrics.horizontalAdvance(word) + 2);
        // An enabled label is painted in one colour, so neither emboss colour may appear.
        QVERIFY(!hasColour(image, kHighlight));
        QVERIFY(!hasColour(image, kShadow));
    }

    // A disabled label must show both the light and the dark copy of the text and nothing in the
    // normal text colour.
    void disabledLabelIsEmbossed() {
        TJstLabel label;
        label.setFont(crispFont());
        paintColours(label);
        label.setText(QStringLiteral("Embossed\ttext"));
        label.resize(200, 40);
        label.setEnabled(false);
        const QImage image = label.grab().toImage();
        QVERIFY(hasColour(image, kHighlight));
        QVERIFY(hasColour(image, kShadow));
        QVERIFY(!hasColour(image, kText));
        // Neither property was set above, so these two lines pin the label's defaults: wrapping
        // on, automatic size off.
        QVERIFY(label.wordWrap());
        QVERIFY(!label.autoSize());
    }

    // A bare carriage return ends a line, and 200 pixels are enough for each short word, so the
    // text makes three lines. The height starts at 10, so the final height can only come from
    // switching the automatic size on.
    void autoSizeFollowsTheLines() {
        TJstLabel label;
        label.setFont(crispFont());
        label.setText(QStringLiteral("one\rtwo\rthree"));
        label.resize(200, 10);
        label.setAutoSize(true);
        QCOMPARE(label.height(), 3 * label.lineHeight());
    }

    // The box is modal, and trigger() returns only after it has closed. The checks are therefore
    // queued beforehand and run from the box's own event loop.
    void aboutCommandShowsTheBox() {
        TfrmMain form;
        form.start({});
        // The rest of the start follows the first paint.
        QTRY_VERIFY(form.startupComplete());
        QAction* about = form.commands().action(QStringLiteral("dxAbout"));
        QVERIFY(about->isEnabled());
        TfrmAbout& box = form.frmAbout();
        QList<QUrl> opened;
        // Replaces the opening of a page: each clicked address lands in `opened`, where the checks
        // read it in click order.
        box.openPage = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        // The designed box may have been left on another page: every showing starts on
        // "About".
        box.PControl()->setCurrentIndex(2);
        // Run before the box is shown, because the checks expect the picture that belongs to the
        // black scheme.
        form.commands().action(QStringLiteral("dxBlackColorScheme"))->trigger();

        // A failing QVERIFY or QCOMPARE inside the lambda returns from the lambda only. This flag,
        // set after the last check, tells the test function that all of them were reached.
        bool checked = false;
        const auto checks = [&] {
            QVERIFY(box.isVisible());
            QVERIFY(box.isModal());
            QCOMPARE(box.windowTitle(), QStringLiteral("About ZYSEditor"));
            QCOMPARE(box.pictureName(), QStringLiteral("BLACK2010"));
            QTabWidget* pages = box.PControl();
            QCOMPARE(pages->currentWidget(), box.aboutPage());
            QCOMPARE(pages->count(), 3);
            QCOMPARE(pages->tabText(0), QStringLiteral("About"));
            QCOMPARE(pages->tabText(1), QStringLiteral("Disclaimer"));
            QCOMPARE(pages->tabText(2), QStringLiteral("What's New"));
            QCOMPARE(box.lbTitle()->text(), QStringLiteral("ZYSEditor"));
            QVERIFY(box.lbVersion()->text().startsWith(QStringLiteral("Version ")));
            QCOMPARE(box.lbBuild()->text(), QStringLiteral("Build: 09-Feb-2013"));
            QCOMPARE(box.lbAbout()->size(), QSize(345, 202));
            QVERIFY(box.lbAbout()->lines().size() > 1);
            QVERIFY(box.memLicense()->isReadOnly() && box.memHistory()->isReadOnly());
            QVERIFY(box.memHistory()->toPlainText().startsWith(
                QStringLiteral("ZYSEDITOR DEVELOPEMENT HISTORY")));
            QVERIFY(!box.memLicense()->toPlainText().isEmpty());

            auto* forum = box.findChild<QLabel*>(QStringLiteral("lbURL3"));
            QVERIFY(forum);
            QTest::mouseClick(forum, Qt::LeftButton);
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.at(0).path(), QStringLiteral("/forum"));
            QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("lbURL2")), Qt::LeftButton);
            // This address names its page after the question mark, so the test reads query(),
            // while the forum's address is told by its path().
            QCOMPARE(opened.at(1).query(), QStringLiteral("/products/zyseditor.html"));
            QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("lbURL1")), Qt::LeftButton);
            QCOMPARE(opened.at(2).query(), QStringLiteral("/About/Contact-Us.html"));

            // The fourth link stays inside the box: it turns to the licence page and opens no
            // address, so the count remains 3.
            QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("lbURL4")), Qt::LeftButton);
            QCOMPARE(pages->currentWidget(), box.memLicense());
            QCOMPARE(opened.size(), 3);
            checked = true;
            QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        };
        // Must be queued before trigger(), which blocks. The locals captured by reference are
        // still alive when it fires, as this function is waiting in trigger() at that time.
        QTimer::singleShot(0, &box, [&] {
            checks();
            if (box.isVisible()) // a failed check must not leave the box open
                box.reject();
        });
        about->trigger();
        QVERIFY(checked);
        QVERIFY(!box.isVisible());
        form.document().UpdateTitle(false);
        form.close();
    }
};

WAYFOLD_TEST(TestAboutBox)
#include "tst_about_box.moc"
