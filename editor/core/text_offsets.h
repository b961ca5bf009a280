#pragma once
// Offsets into the editor's text as an assistive technology counts them (UTF-16 code
// units, as QString indexes text) against the control's byte positions (UTF-8). The
// control keeps the UTF-16 offset of every line start; these rules convert within one
// line, so that no conversion reads more than the line it falls in.
//
// A byte that does not start a well-formed UTF-8 sequence counts as one unit on its own;
// a character outside the Basic Multilingual Plane (four bytes) counts as two units.
#include <QByteArrayView>

namespace zysedit {

// The UTF-16 units of the UTF-8 bytes.
int utf16Length(QByteArrayView utf8);
// The UTF-16 units before byte `index` of a line; an index inside a character counts to
// that character's start, one past the end counts the whole line.
int utf16UnitsBefore(QByteArrayView line, int index);
// The byte index of UTF-16 offset `units` in a line: the start of the character it falls
// in (the second half of a surrogate pair belongs to its character), the line's length for
// an offset at or beyond its end, 0 for a negative one.
int utf8IndexOfUnits(QByteArrayView line, int units);

} // namespace zysedit
