#pragma once
// Prints a macro editor's text with a header (or footer) of two lines, each with a left
// and a right part, whose placeholders "$PAGENUM$", "$PAGECOUNT$", "$DATE$" and "$TIME$"
// are filled for every page. Page count comes from a counting pass over the same layout.
#include <Qsci/qsciprinter.h>

#include <QFont>
#include <QString>
#include <QStringList>

class QPrintPreviewWidget;
class QsciScintillaBase;

namespace organizer {

// Shows the preview at an entry of the zoom list ("Whole Page", "Page Width", "25%" ...
// "400%"); an index out of range is 100%.
void applyPreviewZoom(QPrintPreviewWidget* preview, int zoomIndex);

struct MacroPrintLines {
    QString line1Left, line1Right, line2Left, line2Right;
    bool isEmpty() const {
        return line1Left.isEmpty() && line1Right.isEmpty() && line2Left.isEmpty() &&
               line2Right.isEmpty();
    }
};

class MacroPrinter : public QsciPrinter {
public:
    explicit MacroPrinter(QPrinter::PrinterMode mode = QPrinter::ScreenResolution);

    void setHeader(const MacroPrintLines& lines) { header_ = lines; }
    void setFooter(const MacroPrintLines& lines) { footer_ = lines; }
    // Syntax colours on paper, or black on white.
    void setPrintColors(bool colors) { colors_ = colors; }
    bool printColors() const { return colors_; }
    // The font of header and footer (Arial 10 pt, black).
    void setHeaderFont(const QFont& font) { headerFont_ = font; }

    // Counts the pages, then prints the editor's whole text on this printer.
    bool printDocument(QsciScintillaBase* editor);
    // Pages of the editor's text on a printer with this one's page layout.
    int countPages(QsciScintillaBase* editor) const;
    int pageCount() const { return pageCount_; }
    // The count the pages' "$PAGECOUNT$" shows, for a preview that draws them one by one.
    void setPageCount(int count) { pageCount_ = count; }

    // The header and footer texts drawn on the pages of the last print, filled in.
    const QStringList& drawnTexts() const { return drawn_; }

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    int drawLines(QPainter& painter, bool drawing, const QRect& area, const MacroPrintLines& lines,
                  int pageNumber, bool atTop);

    MacroPrintLines header_;
    MacroPrintLines footer_;
    QFont headerFont_;
    bool colors_ = true;
    int pageCount_ = 0;
    int pagesSeen_ = 0;
    QStringList drawn_;
};

} // namespace organizer
