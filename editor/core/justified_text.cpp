#include "editor/core/justified_text.h"

namespace zysedit {

namespace {

// num / den taken to the nearest integer, halves to the even neighbour (den > 0).
long long roundHalfEven(long long num, long long den) {
    long long q = num / den;
    long long rem = num % den;
    if (rem < 0) { // floor division
        --q;
        rem += den;
    }
    if (2 * rem > den || (2 * rem == den && q % 2 != 0))
        ++q;
    return q;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

} // namespace

int TLineObj::GapExtra(int k) const {
    if (GapCount == 0)
        return 0;
    const int base = ExtraPixels / GapCount;
    if (k <= 0)
        return base;
    // The fraction f = ExtraPixels / GapCount - base is rest / GapCount exactly.
    const long long rest = ExtraPixels - static_cast<long long>(base) * GapCount;
    const bool extra = roundHalfEven(k * rest, GapCount) > roundHalfEven((k - 1) * rest, GapCount);
    return base + (extra ? 1 : 0);
}

QList<TLineObj> SplitLines(const QString& text, int width, const TextWidth& measure) {
    QString s = text; // working copy: TABs become blanks
    const qsizetype n = s.size();
    QList<TLineObj> lines;
    qsizetype start = 0;      // first character of the line being laid out
    qsizetype i = 0;          // next character to examine
    qsizetype lastBlank = -1; // position of the last blank met
    int blanks = -1;          // blanks met since the line start, less one
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\t') || c == QLatin1Char(' ')) {
            s[i] = QLatin1Char(' ');
            ++blanks;
            lastBlank = i;
            ++i;
        } else if (c == QLatin1Char('\r')) {
            lines.append(TLineObj(s.mid(start, i - start), 0, 0));
            start = i + 1;
            if (start < n && s.at(start) == QLatin1Char('\n'))
                ++start;
            i = start;
            blanks = -1;
            continue;
        } else {
            ++i;
        }
        // The examined characters s[start, i) must fit; a single character wider than
        // the label stays on its line.
        if (i - start == 1 || measure(s.mid(start, i - start)) <= width)
            continue;
        if (lastBlank <= start) {
            // No blank since the line start: cut the word before the character that did
            // not fit; that character begins the next line.
            lines.append(TLineObj(s.mid(start, i - 1 - start), 0, 0));
            blanks = -1;
            start = i - 1;
        } else {
            const QString front = s.mid(start, lastBlank - start);
            lines.append(TLineObj(front, width - measure(front), blanks));
            blanks = -1;
            start = lastBlank + 1;
            i = start;
        }
    }
    lines.append(TLineObj(s.mid(start), 0, 0));
    return lines;
}

QList<int> drawAdvances(const TLineObj& line, const QList<int>& extents, int width) {
    qsizetype fit = 0;
    const qsizetype count = qMin(extents.size(), line.Text.size());
    while (fit < count && extents.at(fit) <= width + 1)
        ++fit;
    QList<int> advances(fit);
    int k = 0; // blanks met so far, from the right
    for (qsizetype i = fit - 1; i >= 0; --i) {
        advances[i] = extents.at(i) - (i > 0 ? extents.at(i - 1) : 0);
        if (isBlank(line.Text.at(i)))
            advances[i] += line.GapExtra(k++);
    }
    return advances;
}

} // namespace zysedit
