#pragma once
// File > Print preview, Print ... and Printer setup ...: the focused connection's macro
// (or its whole branch) printed with the file and the macro's path in the header.
#include "organizer/shared-ui/macro_printer.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QsciScintilla;
class TSynZYMacroSyn;

namespace config {

class TMainForm;
class TPrintPreviewDlgForm;

class PrintCommands : public QObject {
    Q_OBJECT
public:
    PrintCommands(TMainForm& form, TPrintPreviewDlgForm& preview);
    ~PrintCommands() override;

    QAction* printItem() const { return mnPrint_; }
    QAction* printPreviewItem() const { return mnPrintPreview_; }
    QAction* printerSetupItem() const { return mnPrinterSetup_; }
    MacroPrinter& printer() { return printer_; }

    // The print dialog (OK or not) and the printer setup dialog; the system's unless a
    // test says otherwise.
    std::function<bool(QPrinter&)> printDialog;
    std::function<bool(QPrinter&)> printerSetupDialog;
    // Names the PDF file a job on the PDF printer goes to when no print dialog asked
    // ("" cancels the print); the file dialog unless a test says otherwise.
    std::function<QString(const QString& suggested)> pdfFileDialog;

    void MnPrintClick();
    // The File toolbar's Print button: the same without the dialog.
    void BtnPrintClick();
    void MnPrintPreviewClick();
    void MnPrinterSetupClick();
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

    TMainForm& form_;
    TPrintPreviewDlgForm& preview_;
    MacroPrinter printer_;
    QAction* mnPrint_ = nullptr;
    QAction* mnPrintPreview_ = nullptr;
    QAction* mnPrinterSetup_ = nullptr;
    // The branch's text is printed from an editor of its own, with a copy of the macro
    // highlighter.
    std::unique_ptr<QsciScintilla> branchEditor_;
    std::unique_ptr<TSynZYMacroSyn> branchHighlighter_;
    QsciScintilla* source_ = nullptr;
};

} // namespace config
