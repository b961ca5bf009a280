#pragma once
// The rules of printing a connection's macro: which text, the header lines, the preview's
// zoom list and page buttons, and when the print commands are enabled.
#include "organizer/core/tree/connection_tree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace organizer {

// The focused node's macro (the editor's current text) with its ancestors' decoded
// macros in front, nearest last, each followed by CR LF. An orphan prints its own text
// only; an orphan ancestor is the last one added.
QByteArray branchPrintText(const ConnectionTree& tree, NodeId focused, const QByteArray& memoText);

// Placeholders the printer fills in for each page.
inline constexpr char kPageNumberTag[] = "$PAGENUM$";
inline constexpr char kPageCountTag[] = "$PAGECOUNT$";
inline constexpr char kDateTag[] = "$DATE$";
inline constexpr char kTimeTag[] = "$TIME$";

struct PrintHeader {
    QByteArray line1Left;  // "File: " + the current file ("" for none)
    QByteArray line1Right; // "Page $PAGENUM$ of $PAGECOUNT$"
    QByteArray line2Left;  // "Macro: " + the branch path
    QByteArray line2Right; // "$DATE$ $TIME$"
};
PrintHeader printHeaderTexts(const QByteArray& currentFile, const QByteArray& branchPath);
// A header text with its placeholders replaced.
QString fillHeaderPlaceholders(const QString& text, int page, int pageCount, const QString& date,
                               const QString& time);

// "Whole Page", "Page Width", "25%" ... "400%": index 0 to 8 of "PrintPreviewScale".
QStringList previewZoomItems();
enum class ZoomMode { WholePage, PageWidth, Percent };
struct PreviewZoom {
    ZoomMode mode = ZoomMode::Percent;
    int percent = 100;
};
// An index out of range counts as the default 100%.
PreviewZoom zoomForIndex(int index);
// A left click in the preview steps to the next entry, a right click to the previous,
// never past either end.
int clickedZoomIndex(int index, bool leftClick);

struct PageButtons {
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;
};
PageButtons previewPageButtons(bool printerAvailable, int page, int pageCount);
// " Page " + page + " of " + count.
QString previewPageText(int page, int pageCount);

struct PrintCommandInput {
    QByteArray memoText;
    int selectedCount = 0;
    bool selectedIsRoot = false;
    bool pagesVisible = true;
    bool macroPageActive = true;
    bool printerAvailable = false;
};
struct PrintCommandState {
    bool previewEnabled = false; // Print follows it
    QString printHint;           // "Print" or "No default printer."
};
PrintCommandState UpdatePrintCommands(const PrintCommandInput& input);

} // namespace organizer
