// The pages at the window's default size: every control of a page's own layout is shown
// whole, no group lies over another, and starting or stopping a log moves nothing.
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/main_form.h"
#include "testterm/panes/pane_menu.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kestrum;
using control_test::find;
using control_test::pageSheet;
using control_test::windowCommand;

namespace {

std::unique_ptr<TForm1> shownWindow(int page) {
    auto form = std::make_unique<TForm1>();
    form->runModal = [](QDialog&) { return 0; };
    form->SaveSettingsOnClose = false;
    control_test::showStarted(*form);
    find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(page);
    QCoreApplication::processEvents();
    return form;
}

// The widgets the page's own layout places, with their geometry.
QList<QWidget*> laidOut(QWidget* page) {
    QList<QWidget*> widgets;
    QLayout* layout = page->layout();
    for (int i = 0; layout && i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            widgets << w;
    return widgets;
}

QHash<QWidget*, QRect> geometries(const QList<QWidget*>& widgets) {
    QHash<QWidget*, QRect> out;
    for (QWidget* w : widgets)
        out.insert(w, w->geometry());
    return out;
}

// What a failure names: the object name, or a group's title.
QString describe(const QWidget* w) {
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return QStringLiteral("group \"%1\"").arg(group->title().trimmed());
    return QStringLiteral("%1 %2").arg(w->metaObject()->className(), w->objectName());
}

void addPages() {
    QTest::addColumn<int>("page");
    QTest::newRow("Serial") << int(PageSerial);
    QTest::newRow("TCP Client") << int(PageTcpClient);
    QTest::newRow("TCP Server") << int(PageTcpServer);
    QTest::newRow("UDP") << int(PageUdp);
    QTest::newRow("Test Mode") << int(PageTestMode);
}

} // namespace

class TabLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Every page fits whole in a window that fits a 1280 x 720 work area with its frame
    // (40 pixels are left for the title bar and the borders), and the window can be made
    // at most 600 pixels high: a page then scrolls. The Test Mode page is the exception in
    // height: its two data windows ask for as many lines as the other pages' windows show,
    // and the page scrolls; with windows of three lines it would fit.
    void windowFitsTheScreen() {
        auto form = shownWindow(PageTestMode);
        const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
        QVERIFY2(least.height() <= 600 && least.width() <= 1280,
                 qPrintable(QString("minimum %1 x %2").arg(least.width()).arg(least.height())));
        const QWidget* shown = find<QTabWidget>(form.get(), "PageControl1")->currentWidget();
        const QSize around = form->size() - shown->size();
        for (int page = 0; page < PageCount; ++page) {
            QSize whole = pageSheet(form.get(), page)->minimumSizeHint() + around;
            if (page == PageTestMode) {
                for (const QPlainTextEdit* window :
                     {find<QPlainTextEdit>(form->testModeTab(), "TestRecievedRichEdit"),
                      find<QPlainTextEdit>(form->testModeTab(), "TestSentRichEdit")}) {
                    const int threeLines =
                        3 * window->fontMetrics().lineSpacing() + 2 * window->frameWidth();
                    QVERIFY(window->minimumHeight() > threeLines);
                    whole.rheight() -= window->minimumHeight() - threeLines;
                }
            }
            QVERIFY2(whole.width() <= 1280 - 16 && whole.height() <= 720 - 40,
                     qPrintable(QString("page %1 needs a %2 x %3 window")
                                    .arg(page)
                                    .arg(whole.width())
                                    .arg(whole.height())));
        }
    }
    void sendLinesAreShownWhole_data() { addPages(); }
    // The send boxes, their "HEX" boxes and buttons lie inside the page, wide enough for
    // what they show, and no other group covers them.
    void sendLinesAreShownWhole() {
        QFETCH(int, page);
        auto form = shownWindow(page);
        QWidget* sheet = pageSheet(form.get(), page);
        QVERIFY(control_test::sendLine(form.get(), page, 0).edit);
        const QList<QWidget*> widgets = laidOut(sheet);
        for (int i = 0; i < 3 && control_test::sendLine(form.get(), page, i).edit; ++i) {
            const control_test::SendLine send = control_test::sendLine(form.get(), page, i);
            for (QWidget* control :
                 {static_cast<QWidget*>(send.edit), static_cast<QWidget*>(send.hex),
                  static_cast<QWidget*>(send.button)}) {
                QVERIFY(control->isVisible());
                const QRect r(control->mapTo(sheet, QPoint(0, 0)), control->size());
                QVERIFY2(sheet->rect().contains(r), qPrintable(control->objectName()));
                QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                         qPrintable(control->objectName()));
                for (QWidget* other : widgets) {
                    if (!other->isVisible() || other->isAncestorOf(control))
                        continue;
                    QVERIFY2(!other->geometry().intersects(r),
                             qPrintable(describe(control) + " lies under " + describe(other)));
                }
            }
        }
    }

    void groupsDoNotOverlap_data() { addPages(); }
    void groupsDoNotOverlap() {
        QFETCH(int, page);
        auto form = shownWindow(page);
        QList<QWidget*> widgets = laidOut(pageSheet(form.get(), page));
        widgets.removeIf([](QWidget* w) { return !w->isVisible(); });
        for (int a = 0; a < widgets.size(); ++a)
            for (int b = a + 1; b < widgets.size(); ++b)
                QVERIFY2(!widgets[a]->geometry().intersects(widgets[b]->geometry()),
                         qPrintable(describe(widgets[a]) + " overlaps " + describe(widgets[b])));
    }

    void loggingKeepsThePageStill_data() { addPages(); }
    // "Log Enable" shows the log panel in a row of its own; nothing else on the page moves
    // or changes its size, on and off.
    void loggingKeepsThePageStill() {
        QFETCH(int, page);
        auto form = shownWindow(page);
        QWidget* sheet = pageSheet(form.get(), page);
        const int paneIndex = form->tab(page).paneIndex();
        TTerminal& pane = *form->panes[paneIndex];
        pane.LogFileName = wayfold_test::sandboxFolder() + "/still.log";
        QWidget* logPanel = control_test::logPanel(form.get(), pane);
        QVERIFY(logPanel && !logPanel->isVisible());
        QList<QWidget*> widgets = laidOut(sheet);
        widgets.removeAll(logPanel);
        const QHash<QWidget*, QRect> before = geometries(widgets);

        // "Log Enable" from the pane's menu, as opened.
        PaneMenu& menu = *form->panes.menu(paneIndex);
        menu.popupMenuPopup(nullptr);
        find<QAction>(&menu, "LogEnableItem")->trigger();
        QVERIFY(pane.LogEnable);
        QCoreApplication::processEvents();
        QVERIFY(logPanel->isVisible());
        const QHash<QWidget*, QRect> logging = geometries(widgets);
        for (QWidget* w : widgets)
            QVERIFY2(logging[w] == before[w], qPrintable(describe(w) + " moved"));

        menu.popupMenuPopup(nullptr);
        find<QAction>(&menu, "LogEnableItem")->trigger();
        QVERIFY(!pane.LogEnable);
        QCoreApplication::processEvents();
        QCOMPARE(geometries(widgets), before);
    }
};

WAYFOLD_TEST(TabLayoutTest)
#include "tst_tab_layout.moc"
