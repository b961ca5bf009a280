/*
 * Works out the texts, zoom steps and enabled states behind printing a macro, keeping nothing
 * between calls. Header lines are built with tags in them, and fillHeaderPlaceholders swaps the
 * tags for the values of one page. The zoom functions share one index into the list of
 * previewZoomItems, so its order binds them together.
 */
#include "organizer/core/tree/print_job.h"

#include "organizer/core/tree/text_coding.h"

namespace organizer {

QByteArray branchPrintText(const ConnectionTree& tree, NodeId focused, const QByteArray& memoText) {
    QByteArray text = memoText;
    if (tree.data(focused).Flags & nfOrphan)
        return text;
    // Climbing from the parent and prepending puts the topmost macro first: for A above B above
    // the focused node the result is A, B, then the memo text. Stored macros are URL-encoded and
    // need decoding; the memo text is taken as it is.
    for (NodeId up = tree.parent(focused); up != kNoNode && !tree.isRoot(up);
         up = tree.parent(up)) {
        text.prepend(UrlDecodeText(tree.data(up).Macro) + "\r\n");
        // Tested after the prepend, so an orphan ancestor's own macro still gets in before the
        // climb stops.
        if (tree.data(up).Flags & nfOrphan)
            break;
    }
    return text;
}

PrintHeader printHeaderTexts(const QByteArray& currentFile, const QByteArray& branchPath) {
    return {"File: " + currentFile, QByteArray("Page ") + kPageNumberTag + " of " + kPageCountTag,
            "Macro: " + branchPath, QByteArray(kDateTag) + ' ' + kTimeTag};
}

QString fillHeaderPlaceholders(const QString& text, int page, int pageCount, const QString& date,
                               const QString& time) {
    QString out = text;
    out.replace(QLatin1String(kPageNumberTag), QString::number(page));
    out.replace(QLatin1String(kPageCountTag), QString::number(pageCount));
    out.replace(QLatin1String(kDateTag), date);
    out.replace(QLatin1String(kTimeTag), time);
    return out;
}

QStringList previewZoomItems() {
    return {QStringLiteral("Whole Page"), QStringLiteral("Page Width"), QStringLiteral("25%"),
            QStringLiteral("50%"),        QStringLiteral("100%"),       QStringLiteral("150%"),
            QStringLiteral("200%"),       QStringLiteral("300%"),       QStringLiteral("400%")};
}

PreviewZoom zoomForIndex(int index) {
    // Entry n belongs to list index n + 2: index 2 gives 25, index 8 gives 400. A new zoom entry
    // must go into both lists and the range check below.
    static constexpr int kPercents[] = {25, 50, 100, 150, 200, 300, 400};
    if (index == 0)
        return {ZoomMode::WholePage, 0};
    if (index == 1)
        return {ZoomMode::PageWidth, 0};
    if (index >= 2 && index <= 8)
        return {ZoomMode::Percent, kPercents[index - 2]};
    return {ZoomMode::Percent, 100};
}

int clickedZoomIndex(int index, bool leftClick) {
    const int last = static_cast<int>(previewZoomItems().size()) - 1;
    if (leftClick)
        return index < last ? index + 1 : index;
    return index > 0 ? index - 1 : index;
}

PageButtons previewPageButtons(bool printerAvailable, int page, int pageCount) {
    PageButtons buttons;
    // Page 1 of 3 leaves first and previous off and turns last and next on.
    if (printerAvailable && pageCount != 1) {
        buttons.first = page > 1;
        buttons.last = page < pageCount;
    }
    buttons.previous = buttons.first;
    buttons.next = buttons.last;
    return buttons;
}

QString previewPageText(int page, int pageCount) {
    return QStringLiteral(" Page %1 of %2").arg(page).arg(pageCount);
}

PrintCommandState UpdatePrintCommands(const PrintCommandInput& input) {
    PrintCommandState state;
    // Trimming makes a macro of nothing but blanks and line breaks count as empty.
    state.previewEnabled = !trimText(input.memoText).isEmpty() && input.selectedCount == 1 &&
                           !input.selectedIsRoot && input.pagesVisible && input.macroPageActive &&
                           input.printerAvailable;
    state.printHint =
        input.printerAvailable ? QStringLiteral("Print") : QStringLiteral("No default printer.");
    return state;
}

} // namespace organizer
