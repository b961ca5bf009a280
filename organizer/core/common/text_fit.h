#pragma once
// Fitting a line of text into a width without cutting a word: what a narrow panel shows.
#include <QString>

#include <functional>

namespace organizer {

// The longest start of `text` that ends at a word's end and is at most `width` wide as
// `widthOf` measures it (trailing blanks dropped); the whole text when it fits, empty when
// not even its first word does. Leading blanks are kept: they are the text's own margin.
QString wholeWordsThatFit(const QString& text, int width,
                          const std::function<int(const QString&)>& widthOf);

} // namespace organizer
