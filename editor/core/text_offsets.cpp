/*
 * Converts between byte and UTF-16 positions by stepping through a line one character at a time
 * from its start. Both directions use the same decoder, so they agree on where characters begin.
 */
#include "editor/core/text_offsets.h"

namespace zysedit {

namespace {

bool isContinuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

// The bytes of the character starting at `at` and its UTF-16 units.
struct Character {
    int bytes = 1;
    int units = 1;
};

// A broken or cut-off sequence gives the default of one byte and one unit, so the callers' loops
// move on by at least a byte.
Character characterAt(QByteArrayView text, qsizetype at) {
    const uchar lead = uchar(text[at]);
    int length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (at + length > text.size())
        return {};
    for (int i = 1; i < length; ++i)
        if (!isContinuation(text[at + i]))
            return {};
    return {length, length == 4 ? 2 : 1};
}

} // namespace

int utf16Length(QByteArrayView utf8) {
    return utf16UnitsBefore(utf8, int(utf8.size()));
}

int utf16UnitsBefore(QByteArrayView line, int index) {
    int units = 0;
    qsizetype at = 0;
    const qsizetype end = qMin(qsizetype(index), line.size());
    while (at < end) {
        const Character c = characterAt(line, at);
        if (at + c.bytes > end)
            break; // `index` lies inside this character
        units += c.units;
        at += c.bytes;
    }
    return units;
}

int utf8IndexOfUnits(QByteArrayView line, int units) {
    qsizetype at = 0;
    int counted = 0;
    while (at < line.size()) {
        const Character c = characterAt(line, at);
        // With "a" and a four-byte character, offset 2 stops here (1 + 2 > 2) and gives byte 1.
        if (counted + c.units > units)
            break;
        counted += c.units;
        at += c.bytes;
    }
    return int(at);
}

} // namespace zysedit
