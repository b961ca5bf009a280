/*
 * Shows a print job page by page, with zooming and printing from a toolbar. A caller sets the job
 * with setJob and then shows the dialog; showing it makes the preview widget request painting,
 * which runs the job's paint callback. The widget's change signal then refreshes the page text and
 * the page buttons. Zoom changes from the list, from clicks in the preview and from showing the
 * window all go through applyZoom, which also stores the chosen index.
 */
#include "organizer/config/dialogs/print_preview_form.h"

#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/print_job.h"
#include "organizer/shared-ui/macro_printer.h"
#include "platform/widgets/printers.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace config {

using organizer::applyPreviewZoom;
using organizer::MacroPrinter;

TPrintPreviewDlgForm::TPrintPreviewDlgForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintPreviewDlgForm"));
    setWindowTitle(QStringLiteral("Wayfold Macro Print Preview"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setMinimumSize(620, 400);

    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setAccessibleName(QStringLiteral("Preview commands"));
    // The hint serves as both the action's text and its tooltip.
    const auto button = [bar](const char* name, const QString& hint) {
        QAction* action = bar->addAction(hint);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        return action;
    };
    first_ = button("FirstPage", QStringLiteral("First page"));
    previous_ = button("PrevPage", QStringLiteral("Previous page"));
    next_ = button("NextPage", QStringLiteral("Next page"));
    last_ = button("LastPage", QStringLiteral("Last page"));
    cbScale_ = new QComboBox;
    cbScale_->setObjectName(QStringLiteral("cbScale"));
    cbScale_->setFixedWidth(120);
    cbScale_->setMaxVisibleItems(10);
    cbScale_->addItems(organizer::previewZoomItems());
    bar->addWidget(cbScale_);
    print_ = button("btnPrint", QStringLiteral("Print"));
    QAction* close = button("btnClose", QStringLiteral(" Close "));
    close->setToolTip(QStringLiteral("Close print preview"));

    // A preview without a job, so that preview_ is usable from the start; setJob replaces it.
    preview_ = new QPrintPreviewWidget(this);
    attachPreview();

    auto* status = new QStatusBar;
    pagePanel_ = new QLabel;
    pagePanel_->setObjectName(QStringLiteral("StatusPanel1"));
    pagePanel_->setMinimumWidth(400);
    pagePanel_->setMaximumWidth(500);
    status->addWidget(pagePanel_, 1);
    status->addPermanentWidget(new QLabel(QStringLiteral("Page")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);
    layout->addWidget(status);
    resize(612, 447);

    connect(first_, &QAction::triggered, this, [this] {
        // Page numbers start at 1, so the first page is 1 and the last equals pageCount.
        preview_->setCurrentPage(1);
        updatePageButtons();
    });
    connect(previous_, &QAction::triggered, this, [this] {
        preview_->setCurrentPage(preview_->currentPage() - 1);
        updatePageButtons();
    });
    connect(next_, &QAction::triggered, this, [this] {
        preview_->setCurrentPage(preview_->currentPage() + 1);
        updatePageButtons();
    });
    connect(last_, &QAction::triggered, this, [this] {
        preview_->setCurrentPage(preview_->pageCount());
        updatePageButtons();
    });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call
    // inside applyZoom doesn't lead back here.
    connect(cbScale_, &QComboBox::activated, this, &TPrintPreviewDlgForm::applyZoom);
    connect(print_, &QAction::triggered, this, [this] {
        // Printing needs a job with its paint callback and an available printer; if one is
        // missing, the click does nothing.
        if (!printer_ || !paint_ || !platform::PrinterAvailable())
            return;
        if (printRequested)
            printRequested();
        else
            preview_->print();
    });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    const int stored = organizer::organizerSettings().PrintPreviewScale;
    // A stored index outside the list, such as -1, falls back to entry 4. This only selects the
    // entry; the zoom itself is applied when the window is shown.
    cbScale_->setCurrentIndex(stored >= 0 && stored < cbScale_->count() ? stored : 4);
}

// Takes a new job by building a new preview widget, because a QPrintPreviewWidget is given its
// printer at construction. The printer isn't owned here and must stay alive while the preview uses
// it.
void TPrintPreviewDlgForm::setJob(MacroPrinter* printer, std::function<void()> paint) {
    printer_ = printer;
    paint_ = std::move(paint);
    // The preview paints on the job's own printer, so its layout is the one printed.
    auto* fresh = new QPrintPreviewWidget(printer, this);
    // The layout hands back the old preview's item, which is ours to delete.
    delete layout()->replaceWidget(preview_, fresh);
    // Replacing the widget in the layout doesn't delete it, so the old preview is removed here,
    // before its pointer is overwritten.
    delete preview_;
    preview_ = fresh;
    attachPreview();
}

// Must run for each new preview widget, since the event filters and signal connections belong to
// the widget and vanish with it.
void TPrintPreviewDlgForm::attachPreview() {
    preview_->setObjectName(QStringLiteral("SynEditPrintPreview"));
    preview_->setAccessibleName(QStringLiteral("Print preview"));
    // Clicks land on the preview's viewport.
    for (QWidget* child : preview_->findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] {
        pagePanel_->setText(
            organizer::previewPageText(preview_->currentPage(), preview_->pageCount()));
        updatePageButtons();
    });
    // The printer argument is ignored because the paint callback already knows its target, the
    // printer the preview was built on.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter*) {
        if (paint_)
            paint_();
    });
}

// The pages are rebuilt before the zoom and the buttons are set, because the button states depend
// on the new page count. With no printer the rebuild is skipped and the tooltip of Print says why.
void TPrintPreviewDlgForm::showEvent(QShowEvent* event) {
    if (platform::PrinterAvailable()) {
        print_->setToolTip(QStringLiteral("Print [") + platform::selectedPrinterName() +
                           QLatin1Char(']'));
        rebuild();
    } else {
        print_->setToolTip(QStringLiteral("No default printer"));
    }
    applyZoom(cbScale_->currentIndex());
    updatePageButtons();
    QDialog::showEvent(event);
}

// updatePreview makes the widget emit paintRequested, which runs the job's paint callback again;
// the view then returns to page 1.
void TPrintPreviewDlgForm::rebuild() {
    preview_->updatePreview();
    preview_->setCurrentPage(1);
}

void TPrintPreviewDlgForm::applyZoom(int index) {
    // Brings the list into line when the index came from a click in the preview, as stepZoom takes
    // its next step from the list's current entry.
    if (cbScale_->currentIndex() != index)
        cbScale_->setCurrentIndex(index);
    applyPreviewZoom(preview_, index);
    organizer::organizerSettings().PrintPreviewScale = index;
}

void TPrintPreviewDlgForm::stepZoom(bool leftClick) {
    applyZoom(organizer::clickedZoomIndex(cbScale_->currentIndex(), leftClick));
}

// Called after each page change made here and whenever the preview reports a change, so the
// buttons follow the current page and page count.
void TPrintPreviewDlgForm::updatePageButtons() {
    const organizer::PageButtons buttons = organizer::previewPageButtons(
        platform::PrinterAvailable(), preview_->currentPage(), preview_->pageCount());
    first_->setEnabled(buttons.first);
    previous_->setEnabled(buttons.previous);
    next_->setEnabled(buttons.next);
    last_->setEnabled(buttons.last);
}

// Receives the events of the preview's child widgets. A left or right release steps the zoom and
// is consumed; other buttons and events take their normal course. The cast to QMouseEvent is valid
// only after the type check.
bool TPrintPreviewDlgForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            stepZoom(mouse->button() == Qt::LeftButton);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace config
