#pragma once
// The print preview of the editor's document, laid out page by page while the window
// goes on answering: the pages are found a few at a time between events, each page is
// drawn (on the job's own printer's page size and resolution) only when it is shown, and
// only the pages seen last are kept drawn. The first page is seen as soon as it is found,
// whatever the length of the document.
#include <QHash>
#include <QList>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace organizer {
class MacroPrinter;
} // namespace organizer
class QGraphicsScene;
class QGraphicsView;
class QPainter;
class QPicture;
class QsciScintillaBase;

namespace zysedit {

class PagedPreview : public QWidget {
    Q_OBJECT
public:
    PagedPreview(organizer::MacroPrinter* printer, QsciScintillaBase* editor, QWidget* parent);
    ~PagedPreview() override;

    // Lays the document out again from its first page.
    void updatePreview();
    // Whether pages are still being found; pageCount() grows until they are all.
    bool layingOut() const { return slice_.isActive(); }
    int pageCount() const { return int(starts_.size()); }
    int currentPage() const { return current_; }
    void setCurrentPage(int page);

    void fitInView();
    void fitToWidth();
    void setZoomMode(QPrintPreviewWidget::ZoomMode mode);
    QPrintPreviewWidget::ZoomMode zoomMode() const { return mode_; }
    // 1.0 shows the page at its size on paper.
    void setZoomFactor(double factor);
    double zoomFactor() const;
    // Scrolls to the top of the current page.
    void showCurrentPageTop();

    // The drawing of a page (1 up), made now if it is not kept.
    const QPicture& pagePicture(int page);
    // Draws a page on a painter whose units are points from the paper's corner.
    void paintPage(QPainter* painter, int page);
    // The page's place in the view's scene (points).
    QRectF pageRect(int page) const;
    QGraphicsView* view() const { return view_; }

signals:
    // The page count or the current page changed.
    void previewChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A closed preview lays nothing out: the editor may change the text meanwhile, and
    // the preview starts again when it opens.
    void hideEvent(QHideEvent* event) override;

private:
    void layOutSome();
    void addPage(long start);
    void applyZoom();
    void followScroll();
    // Makes the editor's print settings those of the job.
    void preparePrinting() const;

    organizer::MacroPrinter* printer_;
    QsciScintillaBase* editor_;
    QGraphicsView* view_;
    QGraphicsScene* scene_;
    QTimer slice_;
    QList<long> starts_; // each page's first position in the text
    long next_ = 0;      // where the next page starts
    long end_ = 0;
    int current_ = 0;
    bool scrolling_ = false; // the preview moves the view itself
    QPrintPreviewWidget::ZoomMode mode_ = QPrintPreviewWidget::CustomZoom;
    double factor_ = 1.0;
    QSizeF paper_;             // points
    QPointF printable_;        // the printable area's corner on the paper, points
    double deviceScale_ = 1.0; // points per device pixel of the printer
    QHash<int, std::shared_ptr<QPicture>> drawn_;
    QList<int> drawnOrder_; // the pages drawn, the one seen last at the end
};

} // namespace zysedit
