#include "editor/core/measure_cache_rules.h"

namespace zysedit {

int measureCacheEntries(qint64 lineBytes) {
    // A word and the space after it: a piece seldom takes fewer than eight bytes, and the
    // cache finds a piece among two places only, so it is kept half empty or more.
    const qint64 pieces = lineBytes / 8;
    int entries = kDefaultMeasureCacheEntries;
    while (entries < kMaxMeasureCacheEntries && entries < pieces)
        entries *= 2;
    return entries;
}

} // namespace zysedit
