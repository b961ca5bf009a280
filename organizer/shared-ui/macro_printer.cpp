/*
 * Prints a Scintilla editor through QsciPrinter, adding header and footer lines and keeping their
 * room free on the page. printDocument first runs countPages, which prints the text to a temporary
 * PDF on a second printer, because the total must be known before the first page is drawn. In both
 * passes QsciPrinter calls formatPage, which counts the page and shrinks the text area.
 * applyPreviewZoom stands apart and sets only the zoom and scroll position of a preview.
 */
#include "organizer/shared-ui/macro_printer.h"

#include "organizer/core/tree/print_job.h"

#include <Qsci/qsciscintillabase.h>

#include <QDate>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLocale>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTemporaryFile>

#include <algorithm>

namespace organizer {

namespace {

// Millimetres between the header (footer) text and the printed text.
constexpr double kHeaderGapMm = 2.0;

// Zooming keeps the middle of the view where it was, which on a page taller than the
// window is the empty middle of the page. Scrolls to the top of the current page instead,
// where its text starts.
void showCurrentPageTop(QPrintPreviewWidget* preview) {
    // The scroll bar belongs to the graphics view inside the preview widget, so that view is
    // looked up; without it the position stays as it is.
    auto* view = preview->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return;
    QList<QGraphicsItem*> pages;
    // Items without a parent are taken as the pages; child items are parts of a page.
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem())
            pages.append(item);
    const int current = preview->currentPage();
    if (current < 1 || current > pages.size())
        return;
    // The scene lists its items in stacking order, so they are sorted into reading order, top to
    // bottom and then left to right, before the page number can serve as an index.
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y()
                                            : a->pos().x() < b->pos().x();
    });
    const QRectF page = pages.at(current - 1)->sceneBoundingRect();
    // The page's top edge with a little of the grey around it, as a page change shows it.
    constexpr int kAbovePage = 10;
    const QPoint top = view->mapFromScene(page.topLeft());
    QScrollBar* vertical = view->verticalScrollBar();
    // The mapped point is relative to the visible part: scrolled to 300 with the page top at 50,
    // the new value is 340.
    vertical->setValue(vertical->value() + top.y() - kAbovePage);
}

} // namespace

void applyPreviewZoom(QPrintPreviewWidget* preview, int zoomIndex) {
    const organizer::PreviewZoom zoom = organizer::zoomForIndex(zoomIndex);
    switch (zoom.mode) {
    case organizer::ZoomMode::WholePage:
        preview->fitInView();
        break;
    case organizer::ZoomMode::PageWidth:
        preview->fitToWidth();
        break;
    case organizer::ZoomMode::Percent:
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(zoom.percent / 100.0);
        break;
    }
    if (zoom.mode != organizer::ZoomMode::WholePage)
        showCurrentPageTop(preview);
}

MacroPrinter::MacroPrinter(QPrinter::PrinterMode mode)
    : QsciPrinter(mode), headerFont_(QStringLiteral("Arial"), 10) {
    // Margins: left 20 mm, top 20, right 10, bottom 20.
    setPageMargins(QMarginsF(20, 20, 10, 20), QPageLayout::Millimeter);
    setWrapMode(QsciScintilla::WrapWord);
}

// Counts the formatPage calls of a complete print into a temporary PDF, which is deleted when
// `file` goes out of scope. The result is at least 1, also for an empty text or when the file
// cannot be opened.
int MacroPrinter::countPages(QsciScintillaBase* editor) const {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/wayfold-count-XXXXXX.pdf"));
    if (!file.open())
        return 1;
    MacroPrinter counter(QPrinter::ScreenResolution);
    counter.setOutputFormat(QPrinter::PdfFormat);
    // Lines break into pages at the job's own resolution: text laid out at another one
    // takes another height, and the pages would count wrong.
    counter.setResolution(resolution());
    counter.setOutputFileName(file.fileName());
    counter.setPageLayout(pageLayout());
    // The texts only decide whether room is reserved; its height comes from the font, so the
    // counter's own pageCount_ of 0 does not change the layout.
    counter.setHeader(header_);
    counter.setFooter(footer_);
    counter.setHeaderFont(headerFont_);
    counter.setMagnification(magnification());
    counter.pagesSeen_ = 0;
    // This must be the base class's print: printDocument would start another count, and so on
    // without end.
    counter.QsciPrinter::printRange(editor);
    return std::max(1, counter.pagesSeen_);
}

bool MacroPrinter::printDocument(QsciScintillaBase* editor) {
    // The count comes before drawing, since the pages fill in "$PAGECOUNT$" from pageCount_.
    pageCount_ = countPages(editor);
    pagesSeen_ = 0;
    drawn_.clear();
    // The colour mode belongs to the editor, so its old value is kept and put back after the job.
    const long mode = editor->SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE);
    editor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                          colors_ ? QsciScintillaBase::SC_PRINT_COLOURONWHITE
                                  : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
    const bool printed = QsciPrinter::printRange(editor);
    editor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, mode);
    return printed;
}

// Also called with `drawing` false for pages that are only measured; the room must be reserved
// then too, or the text would break at other places.
void MacroPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) {
    ++pagesSeen_;
    const int top = drawLines(painter, drawing, area, header_, pageNumber, true);
    const int bottom = drawLines(painter, drawing, area, footer_, pageNumber, false);
    area.setTop(area.top() + top);
    area.setBottom(area.bottom() - bottom);
}

int MacroPrinter::drawLines(QPainter& painter, bool drawing, const QRect& area,
                            const MacroPrintLines& lines, int pageNumber, bool atTop) {
    if (lines.isEmpty())
        return 0;
    painter.save();
    painter.setFont(QFont(headerFont_, painter.device()));
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.height();
    const int gap = qRound(kHeaderGapMm / 25.4 * painter.device()->logicalDpiY());
    const int height = 2 * lineHeight + gap;
    const QLocale locale;
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString time = locale.toString(QTime::currentTime(), QLocale::LongFormat);
    const auto fill = [&](const QString& text) {
        return organizer::fillHeaderPlaceholders(text, pageNumber, pageCount_, date, time);
    };
    // The footer's gap lies above its lines: with bottom 1000, height 38 and gap 8 the rows start
    // at 970 and 985, and the text area ends at 962.
    const int y0 = atTop ? area.top() : area.bottom() - height + gap;
    const QString pairs[2][2] = {{lines.line1Left, lines.line1Right},
                                 {lines.line2Left, lines.line2Right}};
    for (int row = 0; row < 2; ++row) {
        const QRect band(area.left(), y0 + row * lineHeight, area.width(), lineHeight);
        const QString left = fill(pairs[row][0]);
        const QString right = fill(pairs[row][1]);
        if (drawing) {
            painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, left);
            painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, right);
            if (!left.isEmpty())
                drawn_ << left;
            if (!right.isEmpty())
                drawn_ << right;
        }
    }
    painter.restore();
    return height;
}

} // namespace organizer
