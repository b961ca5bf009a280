// Printing the editor's document: the footer, the job's title, the colours, and the
// print preview in the editor's place with its tab, page buttons and zoom.
#include "tests/editor/program_folder.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/core/print_rules.h"
#include "editor/document/document_commands.h"
#include "editor/main_form.h"
#include "editor/options/editor_options.h"
#include "editor/print/editor_printing.h"
#include "editor/print/paged_preview.h"
#include "editor/ribbon/ribbon_bar.h"
#include "editor/ribbon/ribbon_builder.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/printers.h"
#include "tests/support/small_disk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <Qsci/qsciscintilla.h>

using organizer::MacroPrinter;

using namespace zysedit;

namespace {

QString longText(int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("sendln 'line %1'").arg(i);
    return text.join(QStringLiteral("\r\n"));
}

} // namespace

// Covers the rules that need neither a window nor a printer: they turn a path or a zoom index into
// texts and flags.
class TestEditorPrintRules : public QObject {
    Q_OBJECT
private slots:
    void footerAndTitle_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("title");
        QTest::newRow("unnamed") << QString() << "File: "
                                 << "Noname.ZYS";
        // A path with no file behind it serves as the job title in full; only an existing file is
        // cut down to its name, as the next test shows.
        QTest::newRow("missing file") << "/no/such/a b.zys"
                                      << "File: /no/such/a b.zys"
                                      << "/no/such/a b.zys";
    }
    void footerAndTitle() {
        QFETCH(QString, file);
        QFETCH(QString, left);
        QFETCH(QString, title);
        const PrintFooter footer = printFooterTexts(file);
        QCOMPARE(footer.line1Left, left);
        // The page, date and time marks stay unexpanded at this stage. Printing fills them in,
        // which is why the quick print test finds "Page 1 of" with a real number.
        QCOMPARE(footer.line1Right, QStringLiteral("Page $PAGENUM$ of $PAGECOUNT$"));
        QCOMPARE(footer.line2Left, QString());
        QCOMPARE(footer.line2Right, QStringLiteral("$DATE$ $TIME$"));
        QCOMPARE(printJobTitle(file), title);
    }
    void existingFileTitleIsItsName() {
        QTemporaryDir dir;
        const QString path = dir.filePath("login.zys");
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        // That the file exists is all the title rule needs.
        QFile(path).open(QIODevice::WriteOnly);
        QCOMPARE(printJobTitle(path), QStringLiteral("login.zys"));
    }

    // The index is the place in the zoom list. Only 0, 1 and 4 have a button of their own, so at
    // 25% or 400% none of them is lit.
    void zoomButtons_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("width");
        QTest::addColumn<bool>("hundred");
        QTest::newRow("whole page") << 0 << true << false << false;
        QTest::newRow("page width") << 1 << false << true << false;
        QTest::newRow("25%") << 2 << false << false << false;
        QTest::newRow("100%") << 4 << false << false << true;
        QTest::newRow("400%") << 8 << false << false << false;
    }
    void zoomButtons() {
        QFETCH(int, index);
        QFETCH(bool, whole);
        QFETCH(bool, width);
        QFETCH(bool, hundred);
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its own arguments.
        QCOMPARE(previewZoomButtons(index), (ZoomButtons{whole, width, hundred}));
    }
};

// A printer list that counts how often it is asked.
class CountingPrinters : public platform::PrinterBackend {
public:
    // Holds a reference to the wrapped backend, which therefore has to outlive this object.
    explicit CountingPrinters(const platform::PrinterBackend& real) : real_(real) {}
    // The comma operator raises the count first and then returns the real answer, so callers see
    // no difference from the wrapped list.
    QStringList printerNames() const override { return ++asked, real_.printerNames(); }
    QString selectedPrinter() const override { return ++asked, real_.selectedPrinter(); }
    bool printsInColor(const QString& printer) const override {
        return ++asked, real_.printsInColor(printer);
    }
    // Mutable because the methods that count are const.
    mutable int asked = 0;

private:
    const platform::PrinterBackend& real_;
};

// Runs the real main form against a faked printer list. init removes the stored settings and
// installs the colour printer; a test that needs another list from the beginning installs it
// before start() builds the form.
class TestEditorPrinting : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TfrmMain> form_;
    // Printer names, the selected one, and whether it prints in colour. The backend is installed
    // by address, so these are members that outlive each form.
    const platform::FixedPrinters colour_{{QStringLiteral("Ink")}, QStringLiteral("Ink"), true};
    const platform::FixedPrinters mono_{{QStringLiteral("Laser")}, QStringLiteral("Laser"), false};
    const platform::FixedPrinters none_{{}, {}, false};

    QAction* action(const char* name) { return form_->commands().action(name); }
    EditorPrinting& printing() { return form_->printing(); }

    // Builds the form, waits for the delayed part of its startup, and only then sets the text. If
    // the wait fails, QTRY_VERIFY returns from this helper alone and the test goes on with an
    // unfinished form, so the first failure reported is the one to look at.
    void start(const QString& text) {
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        // The rest of the start follows the first paint.
        QTRY_VERIFY(form_->startupComplete());
        form_->Memo1()->setText(text);
        // Setting the text counts as an edit, so the mark is cleared after it. The commands come
        // last because their state depends on the text and the printers.
        form_->document().UpdateTitle(false);
        form_->UpdateCommands();
    }
    QString printToPdf() {
        QString pdf = dir_.filePath("out.pdf");
        // An earlier test's output is removed first, so a size or existence check cannot be met by
        // an old file.
        QFile::remove(pdf);
        printing().printer().setOutputFormat(QPrinter::PdfFormat);
        printing().printer().setOutputFileName(pdf);
        action("dxQuickPrint")->trigger();
        return pdf;
    }

    // A wheel turn over the preview's page view.
    void turnWheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* view = printing().preview()->findChild<QGraphicsView*>()->viewport();
        // The angle is in eighths of a degree and 120 is one notch of an ordinary wheel, positive
        // when turned away from the user. sendEvent delivers it at once, so the event can live on
        // the stack and the effect is there on return.
        QWheelEvent event(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    int printingPage() { return printing().preview()->currentPage(); }

private slots:
    void init() {
        platform::box_test::clear();
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
        platform::setPrinterBackend(&colour_);
    }
    void cleanup() {
        if (form_) {
            // A test may leave changed text behind; with the mark cleared, closing has nothing to
            // ask about.
            form_->document().UpdateTitle(false);
            form_->close();
        }
        // The form goes before the backend is reset, so it never works with the changed setting.
        form_.reset();
        platform::setPrinterBackend(nullptr);
    }

    // Asking the print system loads it, which the first window does not wait for: the
    // printers are asked once it has been painted, and the commands then follow them.
    void printersAreAskedAfterTheFirstPaint() {
        // start() cannot be used here because it waits until startup is complete, and this test
        // has to look at the form before that.
        CountingPrinters counting(colour_);
        platform::setPrinterBackend(&counting);
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        // No event has been processed between start and this check, so nothing has been painted
        // yet. The QTRY_VERIFY below runs the event loop and lets the delayed part happen.
        QCOMPARE(counting.asked, 0);
        QVERIFY(!printing().hasPreview());
        QVERIFY(!form_->startupComplete());
        QTRY_VERIFY(form_->startupComplete());
        QVERIFY(counting.asked > 0);
        form_->Memo1()->setText(QStringLiteral("sendln 'x'"));
        form_->UpdateCommands();
        QVERIFY(action("dxQuickPrint")->isEnabled());
        QCOMPARE(action("dxQuickPrint")->toolTip(), QStringLiteral("Print [Ink]"));
    }

    void quickPrintWritesTheFooterOnEveryPage() {
        start(longText(200));
        QVERIFY(action("dxQuickPrint")->isEnabled());
        QCOMPARE(action("dxQuickPrint")->toolTip(), QStringLiteral("Print [Ink]"));
        const QString pdf = printToPdf();
        QVERIFY(QFileInfo(pdf).size() > 0);
        const MacroPrinter& printer = printing().printer();
        QCOMPARE(printer.docName(), QStringLiteral("Noname.ZYS"));
        QVERIFY(printer.printColors());
        const int pages = printer.pageCount();
        QVERIFY(pages > 1);
        const QStringList drawn = printer.drawnTexts();
        // An unnamed document leaves the left footer at the bare "File: ". The count takes whole
        // strings only, so one match for each page means that no page lacks its footer.
        QCOMPARE(drawn.count(QStringLiteral("File: ")), pages);
        QVERIFY(drawn.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        // arg replaces both places marked %1 with the same number, so with 5 pages this looks for
        // "Page 5 of 5".
        QVERIFY(drawn.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        // Nothing goes into a header: the first text drawn on a page is the footer's.
        QCOMPARE(drawn.first(), QStringLiteral("File: "));
    }

    void namedFileOnAMonochromePrinter() {
        platform::setPrinterBackend(&mono_);
        start(QStringLiteral("connect 'host'"));
        const QString file = dir_.filePath("my login.zys");
        // The file has to exist for the job title to be its bare name, while the footer below
        // carries the full path. setCurrentFile only names the document; the text set by start()
        // is what gets printed.
        QFile(file).open(QIODevice::WriteOnly);
        form_->document().setCurrentFile(file);
        printToPdf();
        QCOMPARE(printing().printer().docName(), QStringLiteral("my login.zys"));
        QVERIFY(!printing().printer().printColors());
        QVERIFY(printing().printer().drawnTexts().contains("File: " + file));
        QCOMPARE(printing().printer().pageCount(), 1);
    }

    void withoutPrinterNothingPrints() {
        platform::setPrinterBackend(&none_);
        start(QStringLiteral("connect 'host'"));
        QVERIFY(!action("dxQuickPrint")->isEnabled());
        QVERIFY(!action("dxPrintPreview")->isEnabled());
        QVERIFY(!action("dxPrintWithDialog")->isEnabled());
        QCOMPARE(action("dxQuickPrint")->toolTip(), QStringLiteral("No default printer"));
        QVERIFY(!printing().SetupPrinting());
        bool asked = false;
        // Returns the value just assigned, true, which stands for an accepted dialog, and leaves a
        // trace if the dialog is reached at all.
        printing().printerSetupDialog = [&](QPrinter&) { return asked = true; };
        // The handlers are called directly because their actions are disabled. They have to turn
        // back by themselves when there is no printer, before any dialog or preview opens.
        printing().dxPrintWithDialogClick();
        printing().dxPrintPreviewClick();
        QVERIFY(!asked);
        QVERIFY(!printing().previewShown());
    }

    void printSetupRefreshesTheCommands() {
        start(QStringLiteral("connect 'host'"));
        bool asked = false;
        printing().printerSetupDialog = [&](QPrinter&) {
            platform::setPrinterBackend(&mono_); // the user chose another printer
            return asked = true;
        };
        // The form started with the colour printer, so the tool tip read "Print [Ink]". It can
        // name the other printer only if the commands are refreshed after the dialog is accepted.
        action("dxPrintWithDialog")->trigger();
        QVERIFY(asked);
        QCOMPARE(action("dxQuickPrint")->toolTip(), QStringLiteral("Print [Laser]"));
    }

    // Opened from the Appearance tab: only the preview tab, the preview in the editor's
    // place, the pages in status panel 1; closing brings back the tab and the panels, and
    // the Help tab stays hidden in the Office 2010 style.
    void previewTakesTheEditorsPlace() {
        start(longText(200));
        // A tab other than the first is chosen, so that returning to it on closing cannot be
        // mistaken for falling back to Home.
        form_->Ribbon()->setCurrentTab(QStringLiteral("tabAppearance"));
        // The preview writes its page numbers into this same panel, so a known text is put there
        // to check that closing restores it.
        form_->dxSBar()->setCaretText(QStringLiteral("Ln. 1   Col. 1"));
        action("dxPrintPreview")->trigger();
        QVERIFY(printing().previewShown());
        QVERIFY(printing().preview()->isVisible());
        QVERIFY(!form_->Memo1()->isVisible());
        for (const char* tab : {"tabHome", "tabParameters", "tabAppearance", "tabHelp"})
            QVERIFY2(!form_->Ribbon()->isTabVisible(tab), tab);
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabPrintPreview"));
        QVERIFY(form_->dxSBar()->encodingButton()->isHidden());
        PagedPreview* preview = printing().preview();
        // Pages are counted while events are processed, so the count has to be waited for before
        // the page commands can be judged.
        QTRY_VERIFY(preview->pageCount() > 1);
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(form_->dxSBar()->caretText(),
                 QStringLiteral(" Page 1 of %1").arg(preview->pageCount()));
        QVERIFY(!action("dxFirstPage")->isEnabled());
        QVERIFY(!action("dxPreviousPage")->isEnabled());
        QVERIFY(action("dxNextPage")->isEnabled());
        // On the last page the limits swap: Previous is available and Next is not, the reverse of
        // the first page.
        action("dxLastPage")->trigger();
        QCOMPARE(preview->currentPage(), preview->pageCount());
        QVERIFY(action("dxPreviousPage")->isEnabled());
        QVERIFY(!action("dxNextPage")->isEnabled());
        action("dxPreviousPage")->trigger();
        // One step back from the last of N pages, so with 5 pages the panel reads " Page 4 of 5",
        // leading space included.
        QCOMPARE(form_->dxSBar()->caretText(), QStringLiteral(" Page %1 of %2")
                                                   .arg(preview->pageCount() - 1)
                                                   .arg(preview->pageCount()));

        action("dxClosePreview")->trigger();
        QVERIFY(!printing().previewShown());
        QVERIFY(form_->Memo1()->isVisible());
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabAppearance"));
        QVERIFY(!form_->Ribbon()->isTabVisible("tabPrintPreview"));
        QVERIFY(form_->Ribbon()->isTabVisible("tabHome"));
        QVERIFY(!form_->Ribbon()->isTabVisible("tabHelp"));
        QVERIFY(!form_->dxSBar()->encodingButton()->isHidden());
        QCOMPARE(form_->dxSBar()->caretText(), QStringLiteral("Ln. 1   Col. 1"));
    }

    void onePageDisablesEveryPageButton() {
        start(QStringLiteral("connect 'one'"));
        action("dxPrintPreview")->trigger();
        QTRY_COMPARE(printing().preview()->pageCount(), 1);
        // A single page is first and last at once, so there is nowhere to go in either direction.
        for (const char* name : {"dxFirstPage", "dxPreviousPage", "dxNextPage", "dxLastPage"})
            QVERIFY2(!action(name)->isEnabled(), name);
        // New closes the preview.
        form_->UpdateCommands();
        QVERIFY(action("dxNewMacro")->isEnabled());
        action("dxNewMacro")->trigger();
        QVERIFY(!printing().previewShown());
    }

    // Clicks step the zoom and never past either end; the buttons show the mode; the
    // index is the stored setting.
    void clicksAndButtonsStepTheZoom_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("to");
        // Index 4 is 100%. A left click goes one entry up the list to 5, a right click one down to
        // 3; at the ends, 8 and 0, the index stays, and the middle button does nothing.
        QTest::newRow("left") << 4 << int(Qt::LeftButton) << 5;
        QTest::newRow("right") << 4 << int(Qt::RightButton) << 3;
        QTest::newRow("left at 400%") << 8 << int(Qt::LeftButton) << 8;
        QTest::newRow("right at whole page") << 0 << int(Qt::RightButton) << 0;
        QTest::newRow("middle") << 4 << int(Qt::MiddleButton) << 4;
    }
    void clicksAndButtonsStepTheZoom() {
        QFETCH(int, from);
        QFETCH(int, button);
        QFETCH(int, to);
        start(longText(80));
        QComboBox* zoom = form_->ribbonParts().zoomList;
        // Chosen before the preview opens, so that the preview starts at this zoom.
        zoom->setCurrentIndex(from);
        action("dxPrintPreview")->trigger();
        // The click goes to the preview's first child widget. value(0) gives a null pointer when
        // there is none, which the next check reports instead of a crash.
        QWidget* viewport = printing().preview()->findChildren<QWidget*>().value(0);
        QVERIFY(viewport);
        QTest::mousePress(viewport, Qt::MouseButton(button), {}, QPoint(20, 20));
        QCOMPARE(zoom->currentIndex(), to);
        // List, stored setting and buttons have to agree after a click; a button that kept its old
        // state would show a zoom no longer in use.
        QCOMPARE(form_->options().settings().PrintPreviewScale, to);
        QCOMPARE(action("dxZoom100")->isChecked(), to == 4);
        QCOMPARE(action("dxZoomWholePage")->isChecked(), to == 0);

        action("dxZoomPageWidth")->trigger();
        // The buttons work through the same list: Page Width is entry 1, so the list follows the
        // button as well as the other way round.
        QCOMPARE(zoom->currentIndex(), 1);
        QCOMPARE(printing().preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QVERIFY(action("dxZoomPageWidth")->isChecked());
        QVERIFY(!action("dxZoom100")->isChecked());
        action("dxZoom100")->trigger();
        QCOMPARE(printing().preview()->zoomFactor(), 1.0);
        QVERIFY(action("dxZoom100")->isChecked());
    }

    // Ctrl and the wheel over the preview step the zoom list, away from the user up to
    // "25%" at most (nothing from Whole Page or Page Width), towards it down to "400%".
    void ctrlWheelStepsTheZoom_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int ctrl = int(Qt::ControlModifier);
        // Away from the user lowers the index and towards the user raises it. From 100% a notch
        // away gives 3, but it stops at 2, which is 25%, because entries 0 and 1 are fitting modes
        // and not smaller scales.
        QTest::newRow("away from 100%") << 4 << 120 << ctrl << 3;
        QTest::newRow("away at 25%") << 2 << 120 << ctrl << 2;
        QTest::newRow("away from page width") << 1 << 120 << ctrl << 1;
        QTest::newRow("away from whole page") << 0 << 120 << ctrl << 0;
        // The limit holds in one direction only: from Whole Page a notch towards the user moves on
        // to Page Width.
        QTest::newRow("towards from whole page") << 0 << -120 << ctrl << 1;
        QTest::newRow("towards from 300%") << 7 << -120 << ctrl << 8;
        QTest::newRow("towards at 400%") << 8 << -120 << ctrl << 8;
        // Ctrl has to be held alone; together with Shift the zoom stays where it is.
        QTest::newRow("ctrl and shift")
            << 4 << 120 << int(Qt::ControlModifier | Qt::ShiftModifier) << 4;
    }
    void ctrlWheelStepsTheZoom() {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        start(longText(200));
        QComboBox* zoom = form_->ribbonParts().zoomList;
        zoom->setCurrentIndex(from);
        action("dxPrintPreview")->trigger();
        const int page = printingPage();
        turnWheel(delta, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(zoom->currentIndex(), to);
        QCOMPARE(form_->options().settings().PrintPreviewScale, to);
        // The same notch without Ctrl would turn the page at Whole Page, so the page is compared
        // to show that zooming does not turn it too.
        QCOMPARE(printingPage(), page);
    }

    // Without Ctrl the wheel turns the pages at Whole Page (as far as they go), and scrolls
    // the page at any other zoom.
    void wheelTurnsWholePages() {
        start(longText(200));
        form_->ribbonParts().zoomList->setCurrentIndex(0);
        action("dxPrintPreview")->trigger();
        PagedPreview* preview = printing().preview();
        QTRY_VERIFY(preview->pageCount() > 1);
        turnWheel(120, Qt::NoModifier); // no page before the first
        QCOMPARE(preview->currentPage(), 1);
        turnWheel(-120, Qt::NoModifier);
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(form_->dxSBar()->caretText(),
                 QStringLiteral(" Page 2 of %1").arg(preview->pageCount()));
        turnWheel(120, Qt::NoModifier);
        QCOMPARE(preview->currentPage(), 1);

        action("dxZoom100")->trigger();
        // Taken after the switch to 100%, where the page is taller than the view and the bar has
        // room to move.
        QScrollBar* bar = preview->findChild<QGraphicsView*>()->verticalScrollBar();
        const int before = bar->value();
        turnWheel(-120, Qt::NoModifier);
        QVERIFY(bar->value() > before);
        // Scrolling leaves the zoom at 100%, entry 4.
        QCOMPARE(form_->ribbonParts().zoomList->currentIndex(), 4);
    }

    // The zoom chosen in one run is where the preview starts in the next.
    void zoomPersistsAcrossRuns() {
        start(longText(10));
        form_->ribbonParts().zoomList->setCurrentIndex(6);
        // Closing and destroying the form ends the first run. init does not run in between, so the
        // settings stored by that run are still there for the second form.
        form_->close();
        form_.reset();
        start(longText(10));
        QCOMPARE(form_->ribbonParts().zoomList->currentIndex(), 6);
        action("dxPrintPreview")->trigger();
        // Entry 6 stands for 200%, hence the factor 2.0.
        QCOMPARE(printing().preview()->zoomFactor(), 2.0);
    }
};

// Where the system has no printer queue, the PDF printer takes the job: the commands are
// there, Quick Print asks for the file's name and writes the PDF there.
class TestEditorPdfPrinter : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TfrmMain> form_;
    // An empty queue list, unlike the fixed empty list in the class above, brings in the PDF
    // printer instead of disabling the commands.
    const platform::QueuePrinters noQueue_{{}};
    // File names the dialog was asked to offer, in order; its length also tells how often the
    // dialog came up.
    QStringList suggested_;
    // What the fake dialog returns. Empty, as init leaves it, means the user cancelled.
    QString answer_;

    QAction* action(const char* name) { return form_->commands().action(name); }
    EditorPrinting& printing() { return form_->printing(); }

    void start(const QString& text) {
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        // The rest of the start follows the first paint.
        QTRY_VERIFY(form_->startupComplete());
        form_->Memo1()->setText(text);
        form_->document().UpdateTitle(false);
        form_->UpdateCommands();
        // The printing object belongs to the form, so the dialog has to be replaced again for each
        // new form. It reads answer_ when called, and a test may therefore set the answer after
        // start().
        printing().pdfFileDialog = [this](const QString& suggested) {
            suggested_ << suggested;
            return answer_;
        };
    }
    // The first five bytes tell what the file holds: "%PDF-" opens a PDF, while "older" is the
    // start of the contents written beforehand. A file that cannot be opened gives an empty array.
    static QByteArray head(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }

private slots:
    void init() {
        platform::box_test::clear();
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
        platform::setPrinterBackend(&noQueue_);
        suggested_.clear();
        answer_.clear();
    }
    void cleanup() {
        if (form_) {
            form_->document().UpdateTitle(false);
            form_->close();
        }
        form_.reset();
        platform::setPrinterBackend(nullptr);
    }

    void commandsAreThere() {
        start(QStringLiteral("connect 'host'"));
        for (const char* name : {"dxQuickPrint", "dxPrintPreview", "dxPrintWithDialog"})
            QVERIFY2(action(name)->isEnabled(), name);
        QCOMPARE(action("dxQuickPrint")->toolTip(), QStringLiteral("Print [Print to PDF file]"));
    }

    // The unnamed document is offered as "Noname.pdf" in the home folder, a named one
    // beside itself; the chosen file replaces an older one there.
    void quickPrintWritesTheNamedFile_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("offered");
        // The unnamed row holds the full path offered. The named row holds bare names, which the
        // test completes with its temporary folder.
        QTest::newRow("unnamed") << QString() << QDir::home().filePath("Noname.pdf");
        QTest::newRow("named") << "login.zys"
                               << "login.pdf";
    }
    void quickPrintWritesTheNamedFile() {
        QFETCH(QString, document);
        QFETCH(QString, offered);
        start(QStringLiteral("sendln 'printed on paper'"));
        if (!document.isEmpty()) {
            const QString file = dir_.filePath(document);
            QFile(file).open(QIODevice::WriteOnly);
            form_->document().setCurrentFile(file);
            offered = dir_.filePath(offered);
        }
        answer_ = dir_.filePath("out.pdf");
        QFile old(answer_);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Older contents that do not start like a PDF, so the check of the first bytes proves the
        // file was replaced.
        old.write("older contents");
        old.close();
        action("dxQuickPrint")->trigger();
        QCOMPARE(suggested_, QStringList{offered});
        QCOMPARE(head(answer_), QByteArray("%PDF-"));
        QVERIFY(platform::box_test::records().isEmpty());
    }

    void cancelledDialogPrintsNothing() {
        start(QStringLiteral("connect 'host'"));
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        action("dxQuickPrint")->trigger();
        // The dialog did come up, so the unchanged folder results from the cancelled answer and
        // not from a command that never ran.
        QCOMPARE(suggested_.size(), 1);
        QVERIFY(platform::box_test::records().isEmpty());
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    }

    void unwritableFileIsReported() {
        start(QStringLiteral("connect 'host'"));
        answer_ = dir_.filePath("no such folder/out.pdf");
        action("dxQuickPrint")->trigger();
        QCOMPARE(platform::box_test::records().size(), 1);
        const platform::BoxRecord box = platform::box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Error);
        // Only the beginning is compared, since the cause named after it is not what this test is
        // about.
        QVERIFY2(box.text.startsWith("The PDF file \"" + answer_ + "\" could not be written"),
                 qPrintable(box.text));
        QVERIFY(!QFile::exists(answer_));
    }

    // A full disk under the PDF or under the temporary folder is named as the cause, and
    // the older PDF stays as it was.
    void fullDiskIsReported_data() {
        QTest::addColumn<bool>("temporaryFolder"); // else the PDF's own folder is full
        QTest::addColumn<qint64>("leave");         // bytes left free on the full disk
        QTest::newRow("PDF's folder full") << false << qint64(0);
        QTest::newRow("PDF's folder fills during the write") << false << qint64(4096);
        QTest::newRow("temporary folder full") << true << qint64(0);
        QTest::newRow("temporary folder fills during the print") << true << qint64(4096);
    }
    void fullDiskIsReported() {
        QFETCH(bool, temporaryFolder);
        QFETCH(qint64, leave);
        WAYFOLD_SMALL_DISK(disk, 64);
        // The form is started before any disk is filled, so only the printing runs out of room.
        // 400 lines are meant to give a file larger than the 4096 bytes that some rows leave free.
        start(longText(400));
        // Only one of the two places is short of room: the PDF goes to the ordinary folder when
        // the temporary folder is the full one.
        answer_ = temporaryFolder ? dir_.filePath("full-temp.pdf") : disk.filePath("out.pdf");
        {
            // The inner block closes the file, which puts its bytes on the disk before the rest of
            // the space is taken.
            QFile old(answer_);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older contents");
        }
        const QByteArray tmp = qgetenv("TMPDIR");
        if (temporaryFolder)
            qputenv("TMPDIR", QFile::encodeName(disk.path()));
        QVERIFY(disk.fill(leave));
        action("dxQuickPrint")->trigger();
        // Put back right after the print and before the checks, because a failing check returns at
        // once and later tests would otherwise use the small disk for their temporary files.
        qputenv("TMPDIR", tmp);
        QCOMPARE(platform::box_test::records().size(), 1);
        const platform::BoxRecord box = platform::box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Error);
        QCOMPARE(box.text, "The PDF file \"" + answer_ + "\" could not be written: " +
                               platform::systemErrorText(ENOSPC) + ".");
        QCOMPARE(head(answer_), QByteArray("older"));
        // "older contents" has 14 bytes; together with the first five this shows that nothing was
        // cut off or added.
        QCOMPARE(QFileInfo(answer_).size(), qint64(14));
        if (!temporaryFolder)
            QCOMPARE(disk.files(), QStringList{QStringLiteral("out.pdf")});
        QFile::remove(answer_);
    }

    // The preview shows the document's pages; its Quick Print asks for the file as well.
    void previewShowsThePagesAndPrints() {
        start(longText(200));
        action("dxPrintPreview")->trigger();
        QVERIFY(printing().previewShown());
        QTRY_VERIFY(printing().preview()->pageCount() > 1);
        // The pages are counted while they are laid out: the count is whole once that ends.
        QTRY_VERIFY_WITH_TIMEOUT(!printing().preview()->layingOut(), 60000);
        answer_ = dir_.filePath("preview.pdf");
        QVERIFY(action("dxQuickPrint")->isEnabled());
        action("dxQuickPrint")->trigger();
        QCOMPARE(head(answer_), QByteArray("%PDF-"));
        // Printer and preview have to break the text into pages alike, or the page numbers seen in
        // the preview would be wrong on paper.
        QCOMPARE(printing().printer().pageCount(), printing().preview()->pageCount());
    }

    // A long macro's first page is shown and counted while the rest are laid out between
    // events; the pages turn meanwhile, and in the end the preview counts the pages the
    // printer prints, and the footers of the pages drawn say so.
    void longMacroShowsItsFirstPageAtOnce() {
        start(longText(20000));
        action("dxPrintPreview")->trigger();
        PagedPreview* preview = printing().preview();
        // 20000 lines are far more than can be laid out before the command returns. No event has
        // been processed yet, so the count and the panel checked below still describe the same
        // moment.
        QVERIFY(preview->layingOut());
        QVERIFY(preview->pageCount() >= 1);
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(form_->dxSBar()->caretText(),
                 QStringLiteral(" Page 1 of %1").arg(preview->pageCount()));
        QTRY_VERIFY(preview->pageCount() > 1);
        action("dxNextPage")->trigger();
        QCOMPARE(preview->currentPage(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!preview->layingOut(), 120000);
        QCOMPARE(form_->dxSBar()->caretText(),
                 QStringLiteral(" Page 2 of %1").arg(preview->pageCount()));
        // The printer counts the pages on its own, which gives a figure that does not depend on
        // the layout done in pieces.
        QCOMPARE(preview->pageCount(), printing().printer().countPages(form_->Memo1()));
        (void)preview->pagePicture(preview->pageCount());
        // Asking for the last page's picture has drawn it, so its footer is now among the drawn
        // texts and must carry the final count.
        QVERIFY(printing().printer().drawnTexts().contains(
            QStringLiteral("Page %1 of %1").arg(preview->pageCount())));
        action("dxLastPage")->trigger();
        QCOMPARE(preview->currentPage(), preview->pageCount());
        // Closed while it lays out, the preview stops; opened again it starts over.
        action("dxClosePreview")->trigger();
        action("dxPrintPreview")->trigger();
        QVERIFY(preview->layingOut());
        QCOMPARE(preview->currentPage(), 1);
        action("dxClosePreview")->trigger();
        // Closing has to end the layout at once; left running, it would go on using time for a
        // preview nobody sees.
        QVERIFY(!preview->layingOut());
    }
};

WAYFOLD_TEST(TestEditorPrintRules)
WAYFOLD_TEST(TestEditorPrinting)
WAYFOLD_TEST(TestEditorPdfPrinter)
#include "tst_editor_printing.moc"
