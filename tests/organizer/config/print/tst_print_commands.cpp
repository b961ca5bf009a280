// Printing a connection's macro and its branch, and the print preview, with the printer
// list and its colour support injected.
#include "organizer/config/dialogs/print_preview_form.h"
#include "organizer/config/main_form.h"
#include "organizer/config/print/print_commands.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/printers.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

using namespace config;
namespace box_test = platform::box_test;

namespace {

// Runs the print commands against a real main form and preview dialog and checks the resulting
// pages, PDF files, button states and message boxes. Each test makes the form, the preview and the
// commands in that order, then prepare() fills the tree and the macro editor with the text to
// print. The printers that seem to exist come from the backend that init() installs and cleanup()
// removes. An open preview blocks its caller, so its checks are queued on a timer before the click
// that opens it. The tree data built here holds its macro URL-encoded, as nodes store it.
organizer::rVTNodeData node(const QByteArray& name, const QByteArray& macro) {
    organizer::rVTNodeData data;
    data.Name = name;
    data.Macro = organizer::UrlEncodeText(macro, true);
    return data;
}

QString longText(int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("sendln 'line %1'").arg(i);
    return text.join(QStringLiteral("\r\n"));
}

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
    const platform::FixedPrinters colour_{{QStringLiteral("Ink")}, QStringLiteral("Ink"), true};
    // No printers and no default one. The backends are members because setPrinterBackend() is
    // given their address, which has to stay valid until cleanup() runs.
    const platform::FixedPrinters none_{{}, {}, false};

    // A window with "top" > "leaf", the leaf focused with `memo` in the macro editor.
    void prepare(TMainForm& form, const QString& memo) {
        organizer::ConnectionTree& tree = form.tree();
        const organizer::NodeId top = tree.addChild(tree.root(), node("top", "connect 'top'"));
        // The leaf's stored macro is empty and the text is put only into the editor, so what gets
        // printed is the editor's content and not the node's.
        const organizer::NodeId leaf = tree.addChild(top, node("leaf", ""));
        tree.setSelected(leaf, true);
        tree.setFocusedNode(leaf);
        form.CurrentNode = leaf;
        form.macroEditor()->setText(memo);
    }

private slots:
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        // organizerSettings() is shared by all tests, and one of them turns branch printing on, so
        // it is set back before each.
        organizer::organizerSettings().PrintBranch = false;
        platform::setPrinterBackend(&colour_);
    }
    // Removes the pointer to a member of this object before the object goes away.
    void cleanup() { platform::setPrinterBackend(nullptr); }

    // With branch printing on, the job is put together in a separate editor: the parent's macro
    // comes first, then the leaf's text. That is why the print source must differ from the macro
    // editor.
    void printsBranchWithHeadersToPdf() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, longText(150));
        organizer::organizerSettings().PrintBranch = true;

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("macro.pdf"));
        // Format and file name are set before the click, so the job goes to a file that can be
        // examined and needs no device.
        commands.printer().setOutputFormat(QPrinter::PdfFormat);
        commands.printer().setOutputFileName(pdf);
        commands.btnPrintClick();

        QVERIFY(QFile(pdf).size() > 0);
        QVERIFY(commands.printSource() != form.macroEditor());
        QVERIFY(commands.printSource()->text().startsWith(QStringLiteral("connect 'top'\r\n")));
        const int pages = commands.printer().pageCount();
        QVERIFY(pages > 1);
        const QStringList drawn = commands.printer().drawnTexts();
        // Each page names the total, so it must be known before the first page is drawn. With 4
        // pages the texts would be "Page 1 of 4" and "Page 4 of 4"; arg() fills both places in the
        // second pattern.
        QVERIFY(drawn.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QVERIFY(drawn.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(drawn.contains(QStringLiteral("File: ")));
        // The heading gives the node's path from below the root, so the parent appears in it as
        // well.
        QVERIFY(drawn.contains(QStringLiteral("Macro: \\top\\leaf")));
    }

    void commandsFollowPrinterAndEditor() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("connect 'x'"));
        form.nodePages()->setCurrentIndex(0);
        // The items are brought up to date by this call, so it is repeated after every change of
        // text or printer below.
        commands.UpdatePrintCommands();
        QVERIFY(commands.printPreviewItem()->isEnabled());
        QVERIFY(commands.printItem()->isEnabled());
        QCOMPARE(commands.printItem()->toolTip(), QStringLiteral("Print"));

        // Text made only of spaces counts as nothing to print.
        form.macroEditor()->setText(QStringLiteral("   "));
        commands.UpdatePrintCommands();
        QVERIFY(!commands.printPreviewItem()->isEnabled());

        // The text is put back first, so the missing printer is the only reason left for the items
        // to be disabled.
        form.macroEditor()->setText(QStringLiteral("connect 'x'"));
        platform::setPrinterBackend(&none_);
        commands.UpdatePrintCommands();
        QVERIFY(!commands.printPreviewItem()->isEnabled());
        QVERIFY(!commands.printItem()->isEnabled());
        QCOMPARE(commands.printItem()->toolTip(), QStringLiteral("No default printer."));
        // Without a printer the job is refused by a false result, while the setup command reports
        // it in a box.
        QVERIFY(!commands.PreparePrintJob());
        commands.mnPrinterSetupClick();
        QCOMPARE(box_test::last().text,
                 QStringLiteral("ERROR: Default printer not set. Failed to open Printer setup "
                                "window."));
    }

    // Where the top edge of page `page` (1-based) is in the preview's viewport.
    static int pageTopInView(QPrintPreviewWidget* widget, int page) {
        // The preview widget draws its pages in an inner graphics view, which is reached here as a
        // child object. Items without a parent are taken to be the pages.
        auto* view = widget->findChild<QGraphicsView*>();
        QList<qreal> tops;
        for (QGraphicsItem* item : view->scene()->items())
            if (!item->parentItem())
                tops.append(item->sceneBoundingRect().top());
        // The scene does not list items in page order, so the tops are sorted, and page 1 is then
        // the smallest. value() yields 0 for a page that does not exist instead of reading past
        // the list.
        std::sort(tops.begin(), tops.end());
        // The result is in viewport pixels: 0 is the upper edge of the visible area, and a
        // negative number means the page's top is scrolled out of sight.
        return view->mapFromScene(QPointF(0, tops.value(page - 1))).y();
    }

    void previewPagesAndZoom() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, longText(150));
        // Start from a known entry of the scale box: one step up must give 5, and two steps down
        // from there 3.
        organizer::organizerSettings().PrintPreviewScale = 4;

        // Set only at the end of the queued checks. It shows that they ran to completion, which
        // the outer function could not tell otherwise, since a failed check returns from the
        // lambda alone.
        bool checked = false;
        // The preview keeps mnPrintPreviewClick() from returning until it is closed. The timer is
        // therefore started first and fires once the dialog's own event loop runs.
        QTimer::singleShot(0, &preview, [&] {
            // A failed check returns early: the preview closes all the same.
            const auto close = qScopeGuard([&] { preview.reject(); });
            QPrintPreviewWidget* widget = preview.preview();
            QVERIFY(widget->pageCount() > 1);
            QCOMPARE(widget->currentPage(), 1);
            // At 100% the page is taller than the window: it opens at the page's top,
            // where the text is, not at its empty middle.
            const int top = pageTopInView(widget, 1);
            // The allowance of 30 pixels leaves room for the gap above the page.
            QVERIFY2(top >= 0 && top < 30, qPrintable(QString::number(top)));
            QVERIFY(!preview.firstPageButton()->isEnabled());
            QVERIFY(preview.lastPageButton()->isEnabled());
            preview.lastPageButton()->trigger();
            QCOMPARE(widget->currentPage(), widget->pageCount());
            QVERIFY(preview.firstPageButton()->isEnabled());
            QVERIFY(!preview.nextPageButton()->isEnabled());
            // The tooltip carries the name of the default printer from colour_.
            QCOMPARE(preview.printButton()->toolTip(), QStringLiteral("Print [Ink]"));
            preview.stepZoom(true);
            // Zooming must keep the last page current and its top in view, so the same limit is
            // checked for that page.
            const int zoomedTop = pageTopInView(widget, widget->pageCount());
            QVERIFY2(zoomedTop >= 0 && zoomedTop < 30, qPrintable(QString::number(zoomedTop)));
            QCOMPARE(preview.scaleBox()->currentIndex(), 5);
            // The setting follows each zoom step at once, not only when the preview closes.
            QCOMPARE(organizer::organizerSettings().PrintPreviewScale, 5);
            preview.stepZoom(false);
            preview.stepZoom(false);
            QCOMPARE(preview.scaleBox()->currentIndex(), 3);
            checked = true;
        });
        commands.mnPrintPreviewClick();
        QVERIFY(checked);
        // The zoom chosen is the one the next showing starts with.
        QCOMPARE(organizer::organizerSettings().PrintPreviewScale, 3);
    }

    void onePageDisablesEveryPageButton() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        // One short line fits on a single page, which is both first and last, so no button has
        // anywhere to go.
        prepare(form, QStringLiteral("connect 'one'"));
        bool checked = false;
        QTimer::singleShot(0, &preview, [&] {
            // A failed check returns early: the preview closes all the same.
            const auto close = qScopeGuard([&] { preview.reject(); });
            QCOMPARE(preview.preview()->pageCount(), 1);
            QVERIFY(!preview.firstPageButton()->isEnabled());
            QVERIFY(!preview.previousPageButton()->isEnabled());
            QVERIFY(!preview.nextPageButton()->isEnabled());
            QVERIFY(!preview.lastPageButton()->isEnabled());
            checked = true;
        });
        commands.mnPrintPreviewClick();
        QVERIFY(checked);
    }
};

// Without a printer queue the PDF printer takes the job: Print ... shows the print dialog
// aimed at a PDF beside the connection file, the toolbar's and the preview's Print ask
// for the file's name.
class PdfPrinterCommandsTest : public QObject {
    Q_OBJECT
    const platform::QueuePrinters noQueue_{{}};

    // Puts a single leaf under the root and brings the first page to the front, the state in which
    // the print items are expected to be enabled.
    void prepare(TMainForm& form, const QString& memo) {
        organizer::ConnectionTree& tree = form.tree();
        const organizer::NodeId leaf = tree.addChild(tree.root(), node("leaf", ""));
        tree.setSelected(leaf, true);
        tree.setFocusedNode(leaf);
        form.CurrentNode = leaf;
        form.macroEditor()->setText(memo);
        form.nodePages()->setCurrentIndex(0);
    }
    // Reads just the first five bytes, enough for the "%PDF-" mark a PDF file starts with. A file
    // that cannot be opened gives an empty array, so a missing file simply compares unequal.
    static QByteArray head(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }

private slots:
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        organizer::organizerSettings().PrintBranch = false;
        // This backend has an empty queue list, yet the commands stay enabled, unlike with none_
        // in the other class, where printing is off.
        platform::setPrinterBackend(&noQueue_);
    }
    void cleanup() { platform::setPrinterBackend(nullptr); }

    void commandsAreThere() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("connect 'x'"));
        commands.UpdatePrintCommands();
        QVERIFY(commands.printPreviewItem()->isEnabled());
        QVERIFY(commands.printItem()->isEnabled());
        QCOMPARE(commands.printItem()->toolTip(), QStringLiteral("Print"));
        // popup() opens the menu without blocking, so the setup item can be checked as the user
        // would see it and the menu closed afterwards.
        form.menu(organizer::MenuId::File)->popup(QPoint(0, 0));
        QVERIFY(commands.printerSetupItem()->isEnabled());
        form.menu(organizer::MenuId::File)->close();
    }

    // The dialog opens on the PDF printer with the file it will write; the name the user
    // types there is the file written.
    void printDialogNamesTheFile() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("sendln 'to paper'"));
        QTemporaryDir dir;
        const QString typed = dir.filePath(QStringLiteral("typed.pdf"));
        QString offered;
        // Takes the place of the dialog: it notes the offered file, changes the name as a user
        // would and accepts with true. For any format but PDF it notes an empty name, which fails
        // the comparison below.
        commands.printDialog = [&](QPrinter& printer) {
            offered = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                    : QString();
            printer.setOutputFileName(typed);
            return true;
        };
        bool asked = false;
        // On this path the file name comes from the print dialog, so a second question would be
        // wrong. The hook only records that it was called.
        commands.pdfFileDialog = [&](const QString&) {
            asked = true;
            return QString();
        };
        commands.mnPrintClick();
        // No connection file was opened, so the offer falls back to Noname.pdf in the home folder.
        QCOMPARE(offered, QDir::home().filePath(QStringLiteral("Noname.pdf")));
        QVERIFY(!asked);
        QCOMPARE(head(typed), QByteArray("%PDF-"));
        QVERIFY(box_test::records().isEmpty());
    }

    void printButtonAsksForTheFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("boxes");
        QTest::newRow("named") << "out.pdf" << true << 0;
        QTest::newRow("cancelled") << QString() << false << 0;
        // The folder does not exist, so the file cannot be created: nothing is written and one box
        // tells the user. A cancelled question, by contrast, ends without a box.
        QTest::newRow("folder missing") << "missing/out.pdf" << false << 1;
    }
    void printButtonAsksForTheFile() {
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QFETCH(int, boxes);
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("sendln 'to paper'"));
        QTemporaryDir dir;
        // A cancelled dialog must hand back an empty name. Passing the empty answer to filePath()
        // would give the path of the folder itself.
        QString file = answer.isEmpty() ? QString() : dir.filePath(answer);
        QStringList offered;
        commands.pdfFileDialog = [&](const QString& suggested) {
            offered << suggested;
            return file;
        };
        commands.btnPrintClick();
        // Comparing the whole list checks the suggested name and also that the question was asked
        // exactly once.
        QCOMPARE(offered, QStringList{QDir::home().filePath(QStringLiteral("Noname.pdf"))});
        // When the question is cancelled the name is empty, head() returns nothing and the left
        // side is false, as the row expects.
        QCOMPARE(head(file) == "%PDF-", written);
        QCOMPARE(box_test::records().size(), boxes);
        if (boxes)
            QVERIFY(box_test::last().text.startsWith(QStringLiteral("The PDF file \"")));
    }

    void previewShowsPagesAndPrintsToTheFile() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, longText(150));
        QTemporaryDir dir;
        QString file = dir.filePath(QStringLiteral("preview.pdf"));
        commands.pdfFileDialog = [&](const QString&) { return file; };
        // Filled in while the preview is open and compared after it has closed. Staying 0 would
        // show that the queued checks never ran.
        int pages = 0;
        QTimer::singleShot(0, &preview, [&] {
            // A failed check returns early: the preview closes all the same.
            const auto close = qScopeGuard([&] { preview.reject(); });
            pages = preview.preview()->pageCount();
            QCOMPARE(preview.printButton()->toolTip(), QStringLiteral("Print [Print to PDF file]"));
            // Prints while the preview is still open; the guard closes it only when the lambda
            // ends.
            preview.printButton()->trigger();
        });
        commands.mnPrintPreviewClick();
        QVERIFY(pages > 1);
        QCOMPARE(head(file), QByteArray("%PDF-"));
        // The PDF must have as many pages as the preview showed, so both have to lay out the text
        // alike.
        QCOMPARE(commands.printer().pageCount(), pages);
    }
};

WAYFOLD_TEST(PrintCommandsTest)
WAYFOLD_TEST(PdfPrinterCommandsTest)
#include "tst_print_commands.moc"
