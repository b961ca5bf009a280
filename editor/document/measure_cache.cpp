#include "editor/document/measure_cache.h"

#include "editor/core/measure_cache_rules.h"
#include "editor/document/memo_changes.h"

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using Sci = QsciScintillaBase;

MeasureCache::MeasureCache(QsciScintilla* memo, MemoChanges* changes)
    : QObject(memo), memo_(memo), entries_(kDefaultMeasureCacheEntries) {
    setObjectName(QStringLiteral("measureCache"));
    memo_->SendScintilla(Sci::SCI_SETPOSITIONCACHE, entries_);
    connect(changes, &MemoChanges::edited, this, &MeasureCache::edited);
    // Text the control held before the watcher came.
    edited(0, memo_->SendScintilla(Sci::SCI_GETLENGTH));
}

void MeasureCache::edited(long from, long to) {
    const long first = memo_->SendScintilla(Sci::SCI_LINEFROMPOSITION, from);
    const long last = memo_->SendScintilla(Sci::SCI_LINEFROMPOSITION, to);
    long longest = 0;
    for (long line = first; line <= last; ++line)
        longest = qMax(longest, memo_->SendScintilla(Sci::SCI_LINELENGTH, line));
    const int wanted = measureCacheEntries(longest);
    if (wanted <= entries_)
        return;
    // A new size empties the cache: the next layout measures each piece once again.
    entries_ = wanted;
    memo_->SendScintilla(Sci::SCI_SETPOSITIONCACHE, entries_);
}

} // namespace zysedit
