#pragma once
// Printing of the editor's document: Quick Print without a dialog, Print Setup, and the
// print preview that takes the editor's place in the main window while the ribbon shows
// only its "Print Preview" tab. Pages carry the file, the page numbers and the date in
// their footer.
#include "editor/print/paged_preview.h"
#include "organizer/shared-ui/macro_printer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QsciScintilla;
class QWidget;

namespace zysedit {

class Document;
class EditorCommands;
class EditorOptions;
class RibbonBar;
class StatusPanels;

class EditorPrinting : public QObject {
    Q_OBJECT
public:
    EditorPrinting(QWidget* window, QsciScintilla* memo, RibbonBar* ribbon, StatusPanels* status,
                   EditorCommands& commands, Document& document, EditorOptions& options,
                   QComboBox* zoomList);
    ~EditorPrinting() override;

    // The job's printer and the preview control are made when first needed: making a
    // printer loads the print system, which the window's start does not wait for.
    organizer::MacroPrinter& printer();
    // The preview control, hidden until the preview opens; `previewCreated` lays it out
    // in the editor's place when it is made. It lays the pages out while the window goes
    // on answering, and shows the first as soon as it is found.
    PagedPreview* preview();
    bool hasPreview() const { return preview_ != nullptr; }
    bool previewShown() const { return shown_; }
    std::function<void(PagedPreview*)> previewCreated;

    // The printer-setup dialog (accepted or not); the system's unless a test says otherwise.
    std::function<bool(QPrinter&)> printerSetupDialog;
    // Runs after Print Setup so that the commands follow the chosen printer.
    std::function<void()> printersChanged;
    // Names the PDF file a job on the PDF printer goes to ("" cancels the print); the
    // file dialog unless a test says otherwise.
    std::function<QString(const QString& suggested)> pdfFileDialog;

    // Prepares the printer for the editor's text; false when no printer is available.
    bool SetupPrinting();
    void dxQuickPrintClick();
    void dxPrintPreviewClick();
    void dxPrintWithDialogClick();
    void btnClosePrintPreviewClick();
    // The zoom list's entry applied to the preview and kept as "PrintPreviewScale".
    void cbScaleChange();
    void UpdatePreviewButtons();
    // A mouse press in the preview: left steps the zoom forward, right back.
    void previewMousePressed(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Prints the prepared job: on the PDF printer into the file the user names.
    void printJob();
    void showPage(int page);
    void setButton(const char* name, bool enabled);
    void updatePageButtons();

    QWidget* window_;
    QsciScintilla* memo_;
    RibbonBar* ribbon_;
    StatusPanels* status_;
    EditorCommands& commands_;
    Document& document_;
    EditorOptions& options_;
    QComboBox* zoom_;
    std::unique_ptr<organizer::MacroPrinter> printer_;
    QPointer<PagedPreview> preview_;
    bool shown_ = false;
    QString returnTab_;
    QString savedPanelText_;
};

} // namespace zysedit
