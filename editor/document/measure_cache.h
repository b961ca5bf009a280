#pragma once
// Keeps the editor control's cache of measured text large enough for the longest line the
// editor has held (see MeasureCacheEntries): after each change it looks at the lines the
// change wrote, so a key looks at its own line only and opening a file at each line once.
// The cache only grows: a long line typed into once is likely typed into again.
#include <QObject>

class QsciScintilla;

namespace zysedit {

class MemoChanges;

class MeasureCache : public QObject {
    Q_OBJECT
public:
    MeasureCache(QsciScintilla* memo, MemoChanges* changes);

    // The number of pieces the control keeps now.
    int entries() const { return entries_; }

private:
    void edited(long from, long to);

    QsciScintilla* memo_;
    int entries_;
};

} // namespace zysedit
