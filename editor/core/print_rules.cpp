/*
 * Builds the texts of a printout and translates a zoom index into button states, leaving the tags
 * and the zoom table to the organizer's print code.
 */
#include "editor/core/print_rules.h"

#include "editor/core/document.h"
#include "organizer/core/tree/print_job.h"

namespace zysedit {

PrintFooter printFooterTexts(const QString& currentFile) {
    PrintFooter footer;
    footer.line1Left = QStringLiteral("File: ") + currentFile;
    // The path is appended, not passed through arg(), so a "%1" in it stays as it is. The
    // two-argument arg() fills both places in one pass. line2Left stays empty.
    footer.line1Right =
        QStringLiteral("Page %1 of %2")
            .arg(QLatin1String(organizer::kPageNumberTag), QLatin1String(organizer::kPageCountTag));
    footer.line2Right = QStringLiteral("%1 %2").arg(QLatin1String(organizer::kDateTag),
                                                    QLatin1String(organizer::kTimeTag));
    return footer;
}

QString printJobTitle(const QString& currentFile) {
    return currentFile.isEmpty() ? QString::fromLatin1(kNoname) : FileDisplayName(currentFile);
}

ZoomButtons previewZoomButtons(int zoomIndex) {
    const organizer::PreviewZoom zoom = organizer::zoomForIndex(zoomIndex);
    ZoomButtons buttons;
    buttons.wholePage = zoom.mode == organizer::ZoomMode::WholePage;
    buttons.pageWidth = zoom.mode == organizer::ZoomMode::PageWidth;
    // Another percentage, such as 75, leaves all three buttons up.
    buttons.percent100 = zoom.mode == organizer::ZoomMode::Percent && zoom.percent == 100;
    return buttons;
}

} // namespace zysedit
