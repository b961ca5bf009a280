#pragma once
// Line layout of the fully justified label: its caption is word-wrapped to the label's
// width and every wrapped line is stretched to both edges by widening its blanks. The
// text width comes from the caller (the label's font), so the rules run without widgets.
#include <QList>
#include <QString>

#include <functional>

namespace zysedit {

// One laid-out line.
class TLineObj {
public:
    TLineObj() = default;
    TLineObj(QString text, int extraPixels, int gapCount)
        : Text(std::move(text)), ExtraPixels(extraPixels), GapCount(gapCount) {}

    // The extra pixels of the k-th blank counted from the right, from 0. The pixels are
    // spread evenly; the fractions are rounded half to even, so the rightmost blank never
    // gets the extra pixel.
    int GapExtra(int k) const;

    // The line's characters, blanks included, without the blank at which it was broken.
    QString Text;
    // The pixels missing to the full width; 0 for a line that is not justified.
    int ExtraPixels = 0;
    // The blanks over which ExtraPixels is spread; 0 for a line that is not justified.
    int GapCount = 0;
};

using TextWidth = std::function<int(const QString&)>;

// Wraps `text` to `width` pixels. A line breaks at its last blank when the next
// character would not fit, and is then justified; a word longer than the width is cut
// where it stops fitting and its next character begins the next line. A CR (with an LF
// after it) ends an unjustified line, as does the end of the text. TABs count as blanks.
QList<TLineObj> SplitLines(const QString& text, int width, const TextWidth& measure);

// The advances of the characters of `line` that fit into `width` + 1 pixels, given the
// cumulative extents of its text (extents[i] = width of its first i + 1 characters).
// Each blank gets its share of the line's extra pixels.
QList<int> drawAdvances(const TLineObj& line, const QList<int>& extents, int width);

} // namespace zysedit
