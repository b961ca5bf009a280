#pragma once
// The rules of the editor's printing: the footer of every page, the job's title and the
// down states of the print preview's zoom buttons.
#include <QString>

namespace zysedit {

// The footer: "File: " + path on the left of line 1, the page numbers on its right, the
// date and time on the right of line 2. The placeholders are the printer's own.
struct PrintFooter {
    QString line1Left;
    QString line1Right;
    QString line2Left;
    QString line2Right;
};
PrintFooter printFooterTexts(const QString& currentFile);

// The desktop's name of the current file, or "Noname.ZYS" for an unnamed document.
QString printJobTitle(const QString& currentFile);

// The zoom buttons of the preview: each is down exactly in its mode; "100%" only when no
// other is down.
struct ZoomButtons {
    bool wholePage = false;
    bool pageWidth = false;
    bool percent100 = false;
    bool operator==(const ZoomButtons&) const = default;
};
ZoomButtons previewZoomButtons(int zoomIndex);

} // namespace zysedit
