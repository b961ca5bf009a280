/*
 * Puts three print commands into the File menu and runs them against one shared printer.
 * PreparePrintJob picks the editor to print from and sets the header and colours; it must succeed
 * before source_ is used for a new job. Print then goes through print(), to a queue or a PDF file,
 * while the preview gets the printer and a callback that prints source_. UpdatePrintCommands
 * gathers the tree and page state that decides whether preview and print are enabled.
 */
#include "organizer/config/print/print_commands.h"

#include "organizer/config/dialogs/print_preview_form.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/print_job.h"
#include "organizer/shared-ui/pdf_output.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/printers.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTabWidget>

namespace config {

using organizer::askPdfFileName;
using organizer::MacroPrinter;
using organizer::pdfFailureText;
using organizer::PdfOutcome;
using organizer::printToPdfFile;
using organizer::suggestedPdfName;
using zymacro::TSynZYMacroSyn;

PrintCommands::PrintCommands(TMainForm& form, std::function<TPrintPreviewDlgForm&()> preview)
    : QObject(&form), form_(form), preview_(std::move(preview)) {
    QMenu* file = form_.menu(organizer::MenuId::File);
    QMenu* zentyr = form_.menu(organizer::MenuId::ZentyrConfig);
    const auto add = [&](organizer::Command command, const char* name, const QString& text) {
        auto* action = new QAction(text, file);
        action->setObjectName(QString::fromLatin1(name));
        // Insertion before the submenu's entry makes the order of the add calls the order in the
        // menu.
        file->insertAction(zentyr->menuAction(), action);
        form_.commands().add(command, action);
        return action;
    };
    mnPrinterSetup_ = add(organizer::Command::PrinterSetup, "MnPrinterSetup",
                          QStringLiteral("Printer setup ..."));
    mnPrintPreview_ =
        add(organizer::Command::PrintPreview, "MnPrintPreview", QStringLiteral("Print preview"));
    mnPrint_ = add(organizer::Command::Print, "MnPrint", QStringLiteral("Print ..."));
    mnPrint_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnPrint_, &QAction::triggered, this, &PrintCommands::mnPrintClick);
    connect(mnPrintPreview_, &QAction::triggered, this, &PrintCommands::mnPrintPreviewClick);
    connect(mnPrinterSetup_, &QAction::triggered, this, &PrintCommands::mnPrinterSetupClick);
    // Printers, selection and page may have changed since the menu was last open, so the items are
    // checked again on each opening.
    connect(file, &QMenu::aboutToShow, this, [this] {
        mnPrinterSetup_->setEnabled(!platform::printerBackend().printerNames().isEmpty());
        UpdatePrintCommands();
    });

    printDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, &form_);
        dialog.setWindowTitle(QStringLiteral("Print Macro"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    };
    printerSetupDialog = [this](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, &form_);
        return dialog.exec() == QDialog::Accepted;
    };
    pdfFileDialog = [this](const QString& suggested) { return askPdfFileName(&form_, suggested); };
    UpdatePrintCommands();
}

// The lambda keeps a reference, so the given window must outlive this object.
PrintCommands::PrintCommands(TMainForm& form, TPrintPreviewDlgForm& preview)
    : PrintCommands(form, [&preview]() -> TPrintPreviewDlgForm& { return preview; }) {}

// Defined here because the header only forward-declares the editor and highlighter types, and
// their unique_ptr members need the full types to delete them.
PrintCommands::~PrintCommands() = default;

MacroPrinter& PrintCommands::printer() {
    // One printer object serves dialogs, preview and printing, so what the setup dialog sets on it
    // still holds for a later job.
    if (!printer_)
        printer_ = std::make_unique<MacroPrinter>(QPrinter::HighResolution);
    return *printer_;
}

TPrintPreviewDlgForm& PrintCommands::preview() {
    TPrintPreviewDlgForm& window = preview_();
    // Attached once: the callback looks up source_ when it runs, so it prints whatever
    // PreparePrintJob chose last, and nothing while source_ is null.
    if (!previewAttached_) {
        window.setJob(&printer(), [this] {
            if (source_)
                printer().printDocument(source_);
        });
        // The preview prints the prepared job as the toolbar's Print button does, so that
        // the PDF printer asks for its file there too.
        window.printRequested = [this] { btnPrintClick(); };
        previewAttached_ = true;
    }
    return window;
}

bool PrintCommands::PreparePrintJob() {
    if (!platform::PrinterAvailable())
        return false;
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    QsciScintilla* memo = form_.macroEditor();
    const organizer::NodeId node = form_.CurrentNode;
    source_ = memo;
    // In branch mode the text is assembled in a separate editor, which leaves the user's own
    // editor and its undo history untouched. Otherwise the macro editor itself is the source.
    if (settings.PrintBranch) {
        if (!branchEditor_) {
            branchEditor_ = std::make_unique<QsciScintilla>();
            branchEditor_->setUtf8(true);
            branchHighlighter_ = std::make_unique<TSynZYMacroSyn>();
        }
        // The highlighter is copied for each branch job, so that later changes to the macro
        // editor's highlighter are picked up.
        if (form_.macroHighlighter()) {
            branchHighlighter_->Assign(*form_.macroHighlighter());
            branchEditor_->setLexer(branchHighlighter_.get());
        }
        branchEditor_->setFont(memo->font());
        branchEditor_->setText(platform::fromCodePage(
            organizer::branchPrintText(form_.tree(), node, platform::toCodePage(memo->text()))));
        source_ = branchEditor_.get();
    }
    const organizer::PrintHeader header = organizer::printHeaderTexts(
        form_.currentFileName(), organizer::GetBranchPath(form_.tree(), node));
    printer().setHeader(
        {platform::fromCodePage(header.line1Left), platform::fromCodePage(header.line1Right),
         platform::fromCodePage(header.line2Left), platform::fromCodePage(header.line2Right)});
    printer().setPrintColors(platform::PrinterSupportsColor());
    return true;
}

QString PrintCommands::suggestedPdfName() const {
    return organizer::suggestedPdfName(organizer::nativePath(form_.currentFileName()));
}

// Prepares the job again on each call, then takes one of two ways. With no file name and an
// ordinary printer it prints to the queue; otherwise it needs a file name, from the argument or
// from pdfFileDialog.
void PrintCommands::print(QString pdfFile) {
    if (!PreparePrintJob())
        return;
    const QByteArray file = form_.currentFileName();
    printer().setDocName(file.isEmpty() ? QStringLiteral("Noname.WFX")
                                        : platform::fromCodePage(organizer::FileDisplayName(file)));
    if (pdfFile.isEmpty() && !platform::printsToPdfFile()) {
        printer().printDocument(source_);
        return;
    }
    if (pdfFile.isEmpty() && pdfFileDialog)
        pdfFile = pdfFileDialog(suggestedPdfName());
    // A cancelled dialog, or an unset pdfFileDialog, leaves the name empty and ends the print
    // without a message.
    if (pdfFile.isEmpty())
        return;
    const PdfOutcome outcome =
        printToPdfFile(printer(), pdfFile, [this] { return printer().printDocument(source_); });
    if (!outcome.ok())
        platform::messageBox(&form_, pdfFailureText(pdfFile, outcome.error()), form_.windowTitle(),
                             platform::BoxKind::Error);
}

void PrintCommands::mnPrintClick() {
    if (!platform::PrinterAvailable())
        return;
    // On the PDF printer the dialog shows the file it will write.
    MacroPrinter& job = printer();
    if (platform::printsToPdfFile() && job.outputFileName().isEmpty()) {
        job.setOutputFormat(QPrinter::PdfFormat);
        job.setOutputFileName(suggestedPdfName());
    }
    // The dialog changes job, the same printer that print() uses, so the chosen queue, pages and
    // copies carry over.
    if (!printDialog || !printDialog(job))
        return;
    // The dialog may have chosen a PDF file instead of a queue.
    if (job.outputFormat() == QPrinter::PdfFormat && !job.outputFileName().isEmpty())
        print(job.outputFileName());
    else
        print();
}

void PrintCommands::btnPrintClick() {
    // Without a dialog no file name is passed, so on a PDF printer print() asks for one.
    if (platform::PrinterAvailable())
        print();
}

void PrintCommands::mnPrintPreviewClick() {
    if (!PreparePrintJob())
        return;
    // The job must be prepared before the window opens, since the window's callback prints from
    // source_.
    TPrintPreviewDlgForm& window = preview();
    window.showMaximized();
    window.exec();
}

void PrintCommands::mnPrinterSetupClick() {
    // The error comes only when no printer is available and none is listed. With a list but no
    // available printer the setup dialog still opens.
    if (!platform::PrinterAvailable() && platform::printerBackend().printerNames().isEmpty()) {
        organizer::showMessage(&form_, platform::BoxKind::Error,
                               "ERROR: Default printer not set. Failed to open Printer setup "
                               "window.");
        return;
    }
    if (printerSetupDialog)
        printerSetupDialog(printer());
    UpdatePrintCommands();
}

void PrintCommands::UpdatePrintCommands() {
    organizer::PrintCommandInput input;
    const organizer::ConnectionTree& tree = form_.tree();
    const QList<organizer::NodeId> selected = tree.selectedNodes();
    input.selectedCount = static_cast<int>(selected.size());
    // The size test also guards first(), which must not be called on an empty list.
    input.selectedIsRoot = selected.size() == 1 && tree.isRoot(selected.first());
    // Pages not made yet are hidden and empty.
    if (form_.nodePagesPanel().isBuilt()) {
        input.memoText = platform::toCodePage(form_.macroEditor()->text());
        // isHidden tests just the pages' own flag; isVisible would also be false while the main
        // window is not shown.
        input.pagesVisible = !form_.nodePages()->isHidden();
        input.macroPageActive =
            form_.nodePages()->currentWidget() == form_.nodePagesPanel().macroPage();
    } else {
        input.pagesVisible = false;
        input.macroPageActive = false;
    }
    input.printerAvailable = platform::PrinterAvailable();
    const organizer::PrintCommandState state = organizer::UpdatePrintCommands(input);
    mnPrintPreview_->setEnabled(state.previewEnabled);
    mnPrint_->setEnabled(state.previewEnabled);
    mnPrint_->setToolTip(state.printHint);
}

} // namespace config
