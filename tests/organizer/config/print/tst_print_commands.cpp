// Printing a connection's macro and its branch, and the print preview, with the printer
// list and its colour support injected.
#include "organizer/config/dialogs/print_preview_form.h"
#include "organizer/config/main_form.h"
#include "organizer/config/print/print_commands.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/text_coding.h"
#include "platform/message_box.h"
#include "platform/printers.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace config;
namespace box_test = platform::box_test;

namespace {

organizer::rVTNodeData Node(const QByteArray& name, const QByteArray& macro) {
    organizer::rVTNodeData data;
    data.Name = name;
    data.Macro = organizer::UrlEncodeText(macro, true);
    return data;
}

QString LongText(int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("sendln 'line %1'").arg(i);
    return text.join(QStringLiteral("\r\n"));
}

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
    const platform::FixedPrinters colour_{{QStringLiteral("Ink")}, QStringLiteral("Ink"), true};
    const platform::FixedPrinters none_{{}, {}, false};

    // A window with "top" > "leaf", the leaf focused with `memo` in the macro editor.
    void prepare(TMainForm& form, const QString& memo) {
        organizer::ConnectionTree& tree = form.tree();
        const organizer::NodeId top = tree.addChild(tree.root(), Node("top", "connect 'top'"));
        const organizer::NodeId leaf = tree.addChild(top, Node("leaf", ""));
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
        organizer::organizerSettings().PrintBranch = false;
        platform::setPrinterBackend(&colour_);
    }
    void cleanup() { platform::setPrinterBackend(nullptr); }

    void printsBranchWithHeadersToPdf() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, LongText(150));
        organizer::organizerSettings().PrintBranch = true;

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("macro.pdf"));
        commands.printer().setOutputFormat(QPrinter::PdfFormat);
        commands.printer().setOutputFileName(pdf);
        commands.BtnPrintClick();

        QVERIFY(QFile(pdf).size() > 0);
        QVERIFY(commands.printSource() != form.macroEditor());
        QVERIFY(commands.printSource()->text().startsWith(QStringLiteral("connect 'top'\r\n")));
        const int pages = commands.printer().pageCount();
        QVERIFY(pages > 1);
        const QStringList drawn = commands.printer().drawnTexts();
        QVERIFY(drawn.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QVERIFY(drawn.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(drawn.contains(QStringLiteral("File: ")));
        QVERIFY(drawn.contains(QStringLiteral("Macro: \\top\\leaf")));
    }

    void commandsFollowPrinterAndEditor() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("connect 'x'"));
        form.nodePages()->setCurrentIndex(0);
        commands.UpdatePrintCommands();
        QVERIFY(commands.printPreviewItem()->isEnabled());
        QVERIFY(commands.printItem()->isEnabled());
        QCOMPARE(commands.printItem()->toolTip(), QStringLiteral("Print"));

        form.macroEditor()->setText(QStringLiteral("   "));
        commands.UpdatePrintCommands();
        QVERIFY(!commands.printPreviewItem()->isEnabled());

        form.macroEditor()->setText(QStringLiteral("connect 'x'"));
        platform::setPrinterBackend(&none_);
        commands.UpdatePrintCommands();
        QVERIFY(!commands.printPreviewItem()->isEnabled());
        QVERIFY(!commands.printItem()->isEnabled());
        QCOMPARE(commands.printItem()->toolTip(), QStringLiteral("No default printer."));
        QVERIFY(!commands.PreparePrintJob());
        commands.MnPrinterSetupClick();
        QCOMPARE(box_test::last().text,
                 QStringLiteral("ERROR: Default printer not set. Failed to open Printer setup "
                                "window."));
    }

    void previewPagesAndZoom() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, LongText(150));
        organizer::organizerSettings().PrintPreviewScale = 4;

        bool checked = false;
        QTimer::singleShot(0, &preview, [&] {
            QPrintPreviewWidget* widget = preview.preview();
            QVERIFY(widget->pageCount() > 1);
            QCOMPARE(widget->currentPage(), 1);
            QVERIFY(!preview.firstPageButton()->isEnabled());
            QVERIFY(preview.lastPageButton()->isEnabled());
            preview.lastPageButton()->trigger();
            QCOMPARE(widget->currentPage(), widget->pageCount());
            QVERIFY(preview.firstPageButton()->isEnabled());
            QVERIFY(!preview.nextPageButton()->isEnabled());
            QCOMPARE(preview.printButton()->toolTip(), QStringLiteral("Print [Ink]"));
            preview.stepZoom(true);
            QCOMPARE(preview.scaleBox()->currentIndex(), 5);
            QCOMPARE(organizer::organizerSettings().PrintPreviewScale, 5);
            preview.stepZoom(false);
            preview.stepZoom(false);
            QCOMPARE(preview.scaleBox()->currentIndex(), 3);
            checked = true;
            preview.reject();
        });
        commands.MnPrintPreviewClick();
        QVERIFY(checked);
        // The zoom chosen is the one the next showing starts with.
        QCOMPARE(organizer::organizerSettings().PrintPreviewScale, 3);
    }

    void onePageDisablesEveryPageButton() {
        TMainForm form(nullptr);
        TPrintPreviewDlgForm preview(&form);
        PrintCommands commands(form, preview);
        prepare(form, QStringLiteral("connect 'one'"));
        bool checked = false;
        QTimer::singleShot(0, &preview, [&] {
            QCOMPARE(preview.preview()->pageCount(), 1);
            QVERIFY(!preview.firstPageButton()->isEnabled());
            QVERIFY(!preview.previousPageButton()->isEnabled());
            QVERIFY(!preview.nextPageButton()->isEnabled());
            QVERIFY(!preview.lastPageButton()->isEnabled());
            checked = true;
            preview.reject();
        });
        commands.MnPrintPreviewClick();
        QVERIFY(checked);
    }
};

WAYFOLD_TEST(PrintCommandsTest)
#include "tst_print_commands.moc"
