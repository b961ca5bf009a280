#include "editor/print/paged_preview.h"

#include "organizer/shared-ui/macro_printer.h"

#include <Qsci/qsciscintillabase.h>

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zysedit {

using organizer::MacroPrinter;

namespace {

using Sci = QsciScintillaBase;

// Pages kept drawn: those on the screen and a few around them.
constexpr int kKeptPages = 24;
// Time the layout takes before the events that came meanwhile are served, and the time
// it leaves them before it goes on: input, paints and a screen reader's questions, one
// after another, get at least as much time as the layout.
constexpr int kSliceMs = 8;
constexpr int kPauseMs = 8;
// Points of background around each page.
constexpr double kGap = 12;

// A page of the job's printer: text measured and laid out on it takes the sizes it takes
// on paper at the printer's resolution, and what is drawn on it is recorded to be shown.
class PrinterPage : public QPicture {
public:
    PrinterPage(QSize size, int dpi) : size_(size), dpi_(dpi) {}

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / dpi_);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        default:
            return QPicture::metric(metric);
        }
    }

private:
    QSize size_;
    int dpi_;
};

class PageItem : public QGraphicsItem {
public:
    PageItem(PagedPreview* preview, int page, QSizeF paper)
        : preview_(preview), page_(page), paper_(paper) {}
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), paper_); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->fillRect(boundingRect(), Qt::white);
        preview_->paintPage(painter, page_);
    }

private:
    PagedPreview* preview_;
    int page_;
    QSizeF paper_;
};

} // namespace

PagedPreview::PagedPreview(MacroPrinter* printer, QsciScintillaBase* editor, QWidget* parent)
    : QWidget(parent), printer_(printer), editor_(editor) {
    // The view comes first among the children: it is what the mouse and the wheel meet.
    view_ = new QGraphicsView(this);
    view_->setObjectName(QStringLiteral("previewPages"));
    scene_ = new QGraphicsScene(this);
    view_->setScene(scene_);
    view_->setBackgroundBrush(QColor(0x40, 0x40, 0x40));
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_->setRenderHint(QPainter::SmoothPixmapTransform);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    slice_.setInterval(kPauseMs);
    connect(&slice_, &QTimer::timeout, this, &PagedPreview::layOutSome);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PagedPreview::followScroll);
}

PagedPreview::~PagedPreview() {
    scene_->clear(); // the pages' items before the pictures they ask for
}

void PagedPreview::preparePrinting() const {
    editor_->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, long(printer_->magnification()));
    editor_->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, long(printer_->wrapMode()));
}

void PagedPreview::updatePreview() {
    slice_.stop();
    scene_->clear();
    drawn_.clear();
    drawnOrder_.clear();
    starts_.clear();
    current_ = 0;
    const QPageLayout layout = printer_->pageLayout();
    paper_ = layout.fullRectPoints().size();
    printable_ = layout.paintRectPoints().topLeft();
    deviceScale_ = 72.0 / std::max(1, printer_->resolution());
    next_ = 0;
    end_ = editor_->SendScintilla(Sci::SCI_GETLENGTH);
    printer_->setPageCount(0);
    if (end_ == 0)
        addPage(0); // an empty document prints one empty page
    else
        layOutSome(); // the first pages at once, the rest between events
    if (next_ < end_) {
        slice_.start();
        // A screen reader hears that the count still grows.
        setAccessibleDescription(QStringLiteral("Laying out the pages"));
    } else {
        printer_->setPageCount(pageCount());
        setAccessibleDescription(QString());
    }
    current_ = pageCount() > 0 ? 1 : 0;
    applyZoom();
    emit previewChanged();
}

void PagedPreview::layOutSome() {
    QElapsedTimer time;
    time.start();
    preparePrinting();
    const QSize printable(printer_->width(), printer_->height());
    PrinterPage device(printable, printer_->resolution());
    QPainter painter(&device);
    const int before = pageCount();
    while (next_ < end_) {
        QRect area(QPoint(0, 0), printable);
        printer_->formatPage(painter, false, area, pageCount() + 1);
        const long after =
            editor_->SendScintilla(Sci::SCI_FORMATRANGE, 0UL, &painter, area, next_, end_);
        addPage(next_);
        // A page that takes nothing (an area too small for a line) would never end.
        next_ = after > next_ ? after : end_;
        if (time.elapsed() >= kSliceMs)
            break;
    }
    painter.end();
    if (next_ >= end_ && slice_.isActive()) {
        slice_.stop();
        // The footers count the pages: the pages drawn so far are drawn again.
        printer_->setPageCount(pageCount());
        drawn_.clear();
        drawnOrder_.clear();
        scene_->update();
        setAccessibleDescription(QString());
    }
    if (pageCount() != before)
        emit previewChanged();
}

void PagedPreview::addPage(long start) {
    starts_.append(start);
    const int page = int(starts_.size());
    auto* item = new PageItem(this, page, paper_);
    item->setPos(pageRect(page).topLeft());
    scene_->addItem(item);
    scene_->setSceneRect(
        QRectF(0, 0, paper_.width() + 2 * kGap, page * (paper_.height() + kGap) + kGap));
}

QRectF PagedPreview::pageRect(int page) const {
    return QRectF(QPointF(kGap, kGap + (page - 1) * (paper_.height() + kGap)), paper_);
}

void PagedPreview::paintPage(QPainter* painter, int page) {
    painter->save();
    painter->translate(printable_);
    painter->scale(deviceScale_, deviceScale_);
    painter->drawPicture(0, 0, pagePicture(page));
    painter->restore();
}

const QPicture& PagedPreview::pagePicture(int page) {
    if (const auto kept = drawn_.constFind(page); kept != drawn_.constEnd()) {
        drawnOrder_.removeOne(page);
        drawnOrder_.append(page);
        return **kept;
    }
    preparePrinting();
    const QSize printable(printer_->width(), printer_->height());
    auto picture = std::make_shared<PrinterPage>(printable, printer_->resolution());
    if (page >= 1 && page <= pageCount()) {
        const long mode = editor_->SendScintilla(Sci::SCI_GETPRINTCOLOURMODE);
        editor_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, printer_->printColors()
                                                                ? Sci::SC_PRINT_COLOURONWHITE
                                                                : Sci::SC_PRINT_BLACKONWHITE);
        QPainter painter(picture.get());
        QRect area(QPoint(0, 0), printable);
        // While pages are still being found, the footers count those found so far.
        if (layingOut())
            printer_->setPageCount(pageCount());
        printer_->formatPage(painter, true, area, page);
        const long from = starts_.at(page - 1);
        const long to = page < pageCount() ? starts_.at(page) : next_;
        if (to > from)
            editor_->SendScintilla(Sci::SCI_FORMATRANGE, 1UL, &painter, area, from, to);
        painter.end();
        editor_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, mode);
    }
    drawn_.insert(page, picture);
    drawnOrder_.append(page);
    while (drawnOrder_.size() > kKeptPages)
        drawn_.remove(drawnOrder_.takeFirst());
    return *picture;
}

void PagedPreview::setCurrentPage(int page) {
    if (pageCount() == 0)
        return;
    current_ = std::clamp(page, 1, pageCount());
    scrolling_ = true;
    if (mode_ == QPrintPreviewWidget::FitInView)
        view_->centerOn(pageRect(current_).center());
    else
        showCurrentPageTop();
    scrolling_ = false;
    emit previewChanged();
}

void PagedPreview::showCurrentPageTop() {
    if (current_ < 1)
        return;
    const double scale = view_->transform().m22();
    // The page's top edge with a little of the background above it.
    const QPoint top = view_->mapFromScene(
        QPointF(pageRect(current_).left(), pageRect(current_).top() - 10 / scale));
    QScrollBar* vertical = view_->verticalScrollBar();
    vertical->setValue(vertical->value() + top.y());
}

void PagedPreview::followScroll() {
    if (scrolling_ || pageCount() == 0)
        return;
    const QPointF middle = view_->mapToScene(view_->viewport()->rect().center());
    const int page = std::clamp(
        int(std::floor((middle.y() - kGap / 2) / (paper_.height() + kGap))) + 1, 1, pageCount());
    if (page != current_) {
        current_ = page;
        emit previewChanged();
    }
}

void PagedPreview::fitInView() {
    setZoomMode(QPrintPreviewWidget::FitInView);
}

void PagedPreview::fitToWidth() {
    setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void PagedPreview::setZoomMode(QPrintPreviewWidget::ZoomMode mode) {
    mode_ = mode;
    applyZoom();
}

void PagedPreview::setZoomFactor(double factor) {
    factor_ = factor;
    mode_ = QPrintPreviewWidget::CustomZoom;
    applyZoom();
}

double PagedPreview::zoomFactor() const {
    return view_->transform().m11() * 72.0 / std::max(1, logicalDpiX());
}

void PagedPreview::applyZoom() {
    if (paper_.isEmpty())
        return;
    const QSize room = view_->viewport()->size();
    const double wide = paper_.width() + 2 * kGap;
    const double high = paper_.height() + 2 * kGap;
    double scale = factor_ * logicalDpiX() / 72.0;
    if (mode_ == QPrintPreviewWidget::FitToWidth)
        scale = room.width() / wide;
    else if (mode_ == QPrintPreviewWidget::FitInView)
        scale = std::min(room.width() / wide, room.height() / high);
    scrolling_ = true;
    view_->setTransform(QTransform::fromScale(scale, scale));
    if (mode_ == QPrintPreviewWidget::FitInView && current_ > 0)
        view_->centerOn(pageRect(current_).center());
    scrolling_ = false;
}

void PagedPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mode_ != QPrintPreviewWidget::CustomZoom)
        applyZoom();
}

void PagedPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyZoom();
}

void PagedPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (slice_.isActive()) {
        slice_.stop();
        setAccessibleDescription(QString());
    }
}

} // namespace zysedit
