#pragma once
// File > Print preview, Print ... and Printer setup ...: the focused connection's macro
// (or its whole branch) printed with the file and the macro's path in the header. The
// printer and the preview window are made when a command first needs them: making a
// printer loads the print system, which the main window's start need not wait for.
#include "organizer/shared-ui/macro_printer.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace config {

class TMainForm;
class TPrintPreviewDlgForm;

class PrintCommands : public QObject {
    Q_OBJECT
public:
    // `preview` hands out the preview window, made on its first call.
    PrintCommands(TMainForm& form, std::function<TPrintPreviewDlgForm&()> preview);
    // A preview window that exists already.
    PrintCommands(TMainForm& form, TPrintPreviewDlgForm& preview);
    ~PrintCommands() override;

    QAction* printItem() const { return mnPrint_; }
    QAction* printPreviewItem() const { return mnPrintPreview_; }
    QAction* printerSetupItem() const { return mnPrinterSetup_; }
    // The job's printer, made on the first call.
    organizer::MacroPrinter& printer();

    // The print dialog (OK or not) and the printer setup dialog; the system's unless a
    // test says otherwise.
    std::function<bool(QPrinter&)> printDialog;
    std::function<bool(QPrinter&)> printerSetupDialog;
    // Names the PDF file a job on the PDF printer goes to when no print dialog asked
    // ("" cancels the print); the file dialog unless a test says otherwise.
    std::function<QString(const QString& suggested)> pdfFileDialog;

    void mnPrintClick();
    // The File toolbar's Print button: the same without the dialog.
    void btnPrintClick();
    void mnPrintPreviewClick();
    void mnPrinterSetupClick();
    void UpdatePrintCommands();

    // Builds the job: the source editor with its text, the header, the colours. False
    // when no printer is available.
    bool PreparePrintJob();
    QsciScintilla* printSource() const { return source_; }

private:
    // Prepares and prints the job; `pdfFile` names the file on the PDF printer, and
    // without one the user is asked for it.
    void print(QString pdfFile = {});
    QString suggestedPdfName() const;
    // The preview window, showing this job's printer from its first use on.
    TPrintPreviewDlgForm& preview();

    TMainForm& form_;
    std::function<TPrintPreviewDlgForm&()> preview_;
    bool previewAttached_ = false;
    std::unique_ptr<organizer::MacroPrinter> printer_;
    QAction* mnPrint_ = nullptr;
    QAction* mnPrintPreview_ = nullptr;
    QAction* mnPrinterSetup_ = nullptr;
    // The branch's text is printed from an editor of its own, with a copy of the macro
    // highlighter.
    std::unique_ptr<QsciScintilla> branchEditor_;
    std::unique_ptr<zymacro::TSynZYMacroSyn> branchHighlighter_;
    QsciScintilla* source_ = nullptr;
};

} // namespace config
