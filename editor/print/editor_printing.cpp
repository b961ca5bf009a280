/*
 * Prints the editor's document directly, to a PDF file or through a preview that takes the
 * editor's place in the window. Ribbon commands are bound to handlers here, and they all work on
 * one lazily made printer, so page setup, preview and print job share the same settings. The zoom
 * list holds the zoom state: buttons and mouse clicks change its index, and its change signal
 * applies the zoom, stores it in the options and updates the buttons. Opening the preview saves
 * the ribbon tab and the status text, and closing it puts them back.
 */
#include "editor/print/editor_printing.h"

#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/core/print_rules.h"
#include "editor/core/ribbon_rules.h"
#include "editor/options/editor_options.h"
#include "editor/print/paged_preview.h"
#include "editor/ribbon/ribbon_bar.h"
#include "organizer/core/tree/print_job.h"
#include "organizer/shared-ui/pdf_output.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/printers.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QToolButton>

namespace zysedit {

using organizer::askPdfFileName;
using organizer::MacroPrinter;
using organizer::pdfFailureText;
using organizer::PdfOutcome;
using organizer::printToPdfFile;
using organizer::suggestedPdfName;

namespace {

const QString kPreviewTab = QStringLiteral("tabPrintPreview");
// Hidden while the preview is shown and all shown again on closing. The help tab is kept apart
// because its return depends on the ribbon style.
const QStringList kDocumentTabs = {QStringLiteral("tabHome"), QStringLiteral("tabParameters"),
                                   QStringLiteral("tabAppearance")};
const QString kHelpTab = QStringLiteral("tabHelp");

// Shows the preview at an entry of the zoom list ("Whole Page", "Page Width", "25%" ...
// "400%"); an index out of range is 100%.
void applyZoom(PagedPreview* preview, int zoomIndex) {
    const organizer::PreviewZoom zoom = organizer::zoomForIndex(zoomIndex);
    switch (zoom.mode) {
    case organizer::ZoomMode::WholePage:
        preview->fitInView();
        break;
    case organizer::ZoomMode::PageWidth:
        preview->fitToWidth();
        break;
    case organizer::ZoomMode::Percent:
        // The list works in percent and the preview in factors, so the 25% entry becomes 0.25.
        preview->setZoomFactor(zoom.percent / 100.0);
        break;
    }
    // Zooming keeps the middle of the view, on a page taller than the window the empty
    // middle of the page: the top of the current page is where its text starts.
    if (zoom.mode != organizer::ZoomMode::WholePage)
        preview->showCurrentPageTop();
}

} // namespace

// Binds the ribbon commands and the zoom list. Neither the printer nor the preview is made here;
// both wait for their first use.
EditorPrinting::EditorPrinting(QWidget* window, QsciScintilla* memo, RibbonBar* ribbon,
                               StatusPanels* status, EditorCommands& commands, Document& document,
                               EditorOptions& options, QComboBox* zoomList)
    : QObject(window), window_(window), memo_(memo), ribbon_(ribbon), status_(status),
      commands_(commands), document_(document), options_(options), zoom_(zoomList) {
    printerSetupDialog = [this](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, window_);
        return dialog.exec() == QDialog::Accepted;
    };
    pdfFileDialog = [this](const QString& suggested) { return askPdfFileName(window_, suggested); };

    // Checkable so that they can show which zoom is in force; UpdatePreviewButtons sets the marks
    // from the list's index.
    for (const char* name : {"dxZoom100", "dxZoomPageWidth", "dxZoomWholePage"})
        commands_.action(QString::fromLatin1(name))->setCheckable(true);
    commands_.setHandler("dxQuickPrint", [this] { dxQuickPrintClick(); });
    commands_.setHandler("dxPrintPreview", [this] { dxPrintPreviewClick(); });
    commands_.setHandler("dxPrintWithDialog", [this] { dxPrintWithDialogClick(); });
    commands_.setHandler("dxClosePreview", [this] { btnClosePrintPreviewClick(); });
    commands_.setHandler("dxFirstPage", [this] { showPage(1); });
    commands_.setHandler("dxPreviousPage", [this] { showPage(preview()->currentPage() - 1); });
    commands_.setHandler("dxNextPage", [this] { showPage(preview()->currentPage() + 1); });
    commands_.setHandler("dxLastPage", [this] { showPage(preview()->pageCount()); });
    // Setting the index a combo box already has emits no signal, so cbScaleChange is called
    // directly in that case. Without it, clicking the button of the current zoom would toggle its
    // check mark off and nothing would set it again.
    const auto select = [this](int index) {
        if (zoom_->currentIndex() == index)
            cbScaleChange();
        else
            zoom_->setCurrentIndex(index);
    };
    // These are positions in the zoom list: 0 is the whole page, 1 the page width and 4 the 100%
    // entry.
    commands_.setHandler("dxZoom100", [select] { select(4); });
    commands_.setHandler("dxZoomPageWidth", [select] { select(1); });
    commands_.setHandler("dxZoomWholePage", [select] { select(0); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, &EditorPrinting::cbScaleChange);
}

EditorPrinting::~EditorPrinting() {
    delete preview_; // before the printer it shows
}

// Makes the printer on first call and returns the same one afterwards. The preview keeps a pointer
// to it, so it must not be replaced while the preview exists.
MacroPrinter& EditorPrinting::printer() {
    if (!printer_)
        printer_ = std::make_unique<MacroPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Makes the preview on first call, hidden, and keeps it for later openings. Callers that may run
// before it exists and should not create it test preview_ instead.
PagedPreview* EditorPrinting::preview() {
    if (preview_)
        return preview_;
    // The preview lays the pages out on the job's own printer, so it shows what prints.
    preview_ = new PagedPreview(&printer(), memo_, window_);
    preview_->setObjectName(QStringLiteral("SynEditPrintPreview"));
    preview_->setAccessibleName(QStringLiteral("Print preview"));
    preview_->hide();
    applyZoom(preview_, zoom_->currentIndex());
    // Mouse presses arrive at the inner widgets of the preview, so the filter goes on each of them
    // rather than on the preview itself. Widgets added later would not be covered.
    for (QWidget* child : preview_->findChildren<QWidget*>())
        child->installEventFilter(this);
    // The count grows while the pages are laid out: the panel and the page buttons follow.
    connect(preview_, &PagedPreview::previewChanged, this, [this] {
        if (!shown_)
            return;
        status_->setCaretText(
            organizer::previewPageText(preview_->currentPage(), preview_->pageCount()));
        // Only the page buttons: this comes with every few pages laid out, and the
        // ribbon is not to be repainted each time.
        updatePageButtons();
    });
    // Runs once, after the zoom, the filter and the signal are in place, so the receiver gets a
    // finished preview.
    if (previewCreated)
        previewCreated(preview_);
    return preview_;
}

// Sets what depends on the current file and printer, and so runs before each quick print and each
// opening of the preview. Returns false with nothing changed when there is no printer. The job's
// title is left to the caller.
bool EditorPrinting::SetupPrinting() {
    if (!platform::PrinterAvailable())
        return false;
    const PrintFooter footer = printFooterTexts(document_.currentFile());
    printer().setHeader({});
    printer().setFooter({footer.line1Left, footer.line1Right, footer.line2Left, footer.line2Right});
    // The text prints in black where the printer has no colours; the syntax colours
    // otherwise.
    printer().setPrintColors(platform::PrinterSupportsColor());
    return true;
}

void EditorPrinting::dxQuickPrintClick() {
    if (!SetupPrinting())
        return;
    printer().setDocName(printJobTitle(document_.currentFile()));
    printJob();
}

// Prints straight to the printer unless the platform's choice is a PDF file, in which case a file
// name is asked for first. Expects SetupPrinting and the title to be done.
void EditorPrinting::printJob() {
    if (!platform::printsToPdfFile()) {
        printer().printDocument(memo_);
        return;
    }
    const QString file =
        pdfFileDialog ? pdfFileDialog(suggestedPdfName(document_.currentFile())) : QString();
    // An empty name means the dialog was cancelled or none is set; the job is dropped without a
    // message.
    if (file.isEmpty())
        return;
    const PdfOutcome outcome =
        printToPdfFile(printer(), file, [this] { return printer().printDocument(memo_); });
    if (!outcome.ok())
        platform::messageBox(window_, pdfFailureText(file, outcome.error()), window_->windowTitle(),
                             platform::BoxKind::Error);
}

// Swaps the editor for the preview. The shown_ test matters beyond saving work: a second run would
// save the preview's own tab and page text as the state to return to.
void EditorPrinting::dxPrintPreviewClick() {
    if (shown_ || !platform::PrinterAvailable())
        return;
    returnTab_ = ribbon_->currentTab();
    savedPanelText_ = status_->caretText();
    status_->encodingButton()->hide();
    SetupPrinting();
    printer().setDocName(printJobTitle(document_.currentFile()));

    // Painting is held back so that the tabs change in one step instead of one by one.
    ribbon_->setUpdatesEnabled(false);
    for (const QString& tab : kDocumentTabs)
        ribbon_->setTabVisible(tab, false);
    ribbon_->setTabVisible(kHelpTab, false);
    ribbon_->setTabVisible(kPreviewTab, true);
    QCoreApplication::processEvents();
    ribbon_->setCurrentTab(kPreviewTab);
    ribbon_->setUpdatesEnabled(true);

    // Set before the pages are laid out, because the previewChanged handler ignores signals while
    // shown_ is false and the page count would not follow.
    shown_ = true;
    memo_->hide();
    preview()->show();
    // The preview object is reused between openings, so it must be laid out again to show the text
    // as it is now.
    preview_->updatePreview();
    cbScaleChange();
    showPage(1);
    commands_.action("dxQuickPrint")
        ->setToolTip(platform::PrinterAvailable()
                         ? QStringLiteral("Print [%1]").arg(platform::selectedPrinterName())
                         : QStringLiteral("No default printer"));
    UpdatePreviewButtons();
}

void EditorPrinting::btnClosePrintPreviewClick() {
    if (!shown_)
        return;
    ribbon_->setUpdatesEnabled(false);
    for (const QString& tab : kDocumentTabs)
        ribbon_->setTabVisible(tab, true);
    // Not simply shown again: the ribbon style in the settings decides whether there is a help
    // tab, and the setting is read now rather than remembered from opening.
    ribbon_->setTabVisible(kHelpTab,
                           styleTraits(decodeRibbonStyle(options_.settings().OfficeStyle)).helpTab);
    ribbon_->setTabVisible(kPreviewTab, false);
    // Comes after the document tabs are visible again, since the tab to return to may be one of
    // them.
    ribbon_->setCurrentTab(returnTab_);
    ribbon_->setUpdatesEnabled(true);

    shown_ = false;
    preview_->hide();
    memo_->show();
    status_->setCaretText(savedPanelText_);
    status_->encodingButton()->show();
}

// Opens the page setup for the shared printer and starts no job. The dialog's answer is not used,
// so printersChanged runs after a cancel too.
void EditorPrinting::dxPrintWithDialogClick() {
    if (platform::printerBackend().printerNames().isEmpty())
        return;
    if (printerSetupDialog)
        printerSetupDialog(printer());
    if (printersChanged)
        printersChanged();
}

// Reached from the list's signal and from a zoom button whose entry is already selected.
void EditorPrinting::cbScaleChange() {
    const int index = zoom_->currentIndex();
    if (preview_) // else the preview takes the zoom when it is made
        applyZoom(preview_, index);
    // An index of -1 means nothing is selected, which is not stored as the preferred scale.
    if (index >= 0)
        options_.settings().PrintPreviewScale = index;
    UpdatePreviewButtons();
}

// Takes a page number counted from 1. The status text is built from the page the preview reports
// afterwards, not from the argument, so it shows where the preview really is.
void EditorPrinting::showPage(int page) {
    preview()->setCurrentPage(page);
    status_->setCaretText(
        organizer::previewPageText(preview_->currentPage(), preview_->pageCount()));
    UpdatePreviewButtons();
}

// Touches the action only when its state differs, as this runs repeatedly while pages are being
// laid out.
void EditorPrinting::setButton(const char* name, bool enabled) {
    QAction* action = commands_.action(QString::fromLatin1(name));
    if (action->isEnabled() != enabled)
        action->setEnabled(enabled);
}

void EditorPrinting::updatePageButtons() {
    // A preview not made yet has no pages, as one made and not shown.
    const organizer::PageButtons pages = organizer::previewPageButtons(
        true, preview_ ? preview_->currentPage() : 0, preview_ ? preview_->pageCount() : 0);
    setButton("dxFirstPage", pages.first);
    setButton("dxPreviousPage", pages.previous);
    setButton("dxNextPage", pages.next);
    setButton("dxLastPage", pages.last);
}

void EditorPrinting::UpdatePreviewButtons() {
    // A printer gone while the preview is shown leaves the buttons as they were.
    if (!platform::PrinterAvailable())
        return;
    ribbon_->setUpdatesEnabled(false);
    updatePageButtons();
    const ZoomButtons zoom = previewZoomButtons(zoom_->currentIndex());
    commands_.action("dxZoomWholePage")->setChecked(zoom.wholePage);
    commands_.action("dxZoomPageWidth")->setChecked(zoom.pageWidth);
    commands_.action("dxZoom100")->setChecked(zoom.percent100);
    ribbon_->setUpdatesEnabled(true);
}

// Left and right clicks step the zoom in opposite ways. Only the list's index is set; its signal
// leads to cbScaleChange, which does the zooming. If the index stays the same, nothing happens.
void EditorPrinting::previewMousePressed(Qt::MouseButton button) {
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    zoom_->setCurrentIndex(
        organizer::clickedZoomIndex(zoom_->currentIndex(), button == Qt::LeftButton));
}

bool EditorPrinting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        previewMousePressed(static_cast<QMouseEvent*>(event)->button());
        // The press is consumed whatever the button, so the preview's inner widgets never act on
        // it themselves.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zysedit
