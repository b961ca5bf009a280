#pragma once
// How many measured pieces of text the editor control keeps. The control measures a line
// piece by piece (a word, a run of one style) and keeps each piece's width by its text and
// style, so that laying out a line again after a key measures only pieces it has not seen.
// A long line of many different words overflows the control's usual cache: every key then
// measures every word of the line again through the font, which in a 1 MB line is a third
// of a second. The cache grows with the longest line the editor has held, up to a bound.
#include <QtGlobal>

namespace zysedit {

// The control's own number of kept pieces, enough for lines of usual lengths.
constexpr int kDefaultMeasureCacheEntries = 1024;
// No line makes the cache larger than this (a table of 4 MB, each kept piece a few dozen
// bytes more).
constexpr int kMaxMeasureCacheEntries = 1 << 18;

// The pieces to keep for a line of `lineBytes` bytes: room for a piece every eight bytes,
// a power of two, never below the control's own number nor above the bound.
int measureCacheEntries(qint64 lineBytes);

} // namespace zysedit
