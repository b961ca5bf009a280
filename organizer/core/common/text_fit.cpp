#include "organizer/core/common/text_fit.h"

namespace organizer {

QString wholeWordsThatFit(const QString& text, int width,
                          const std::function<int(const QString&)>& widthOf) {
    if (widthOf(text) <= width)
        return text;
    // Every place where a word ends, longest first; the first that fits is shown.
    for (qsizetype end = text.size(); end > 0; --end) {
        const bool wordEnds =
            !text.at(end - 1).isSpace() && (end == text.size() || text.at(end).isSpace());
        if (wordEnds && end < text.size() && widthOf(text.left(end)) <= width)
            return text.left(end);
    }
    return {};
}

} // namespace organizer
