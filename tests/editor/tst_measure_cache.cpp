/*
 * Checks that a text control's position cache is sized for its longest line, first as a table over
 * measureCacheEntries, then on a live QsciScintilla. Each live test builds a Memo, whose
 * MemoChanges reports what was edited; MeasureCache takes both, and its entry count is compared
 * with what the sizing function gives for the expected line. Reports go out once control returns
 * to the event loop, so the tests let events run after an edit before they compare. One test
 * covers the reported range on its own, since a range that misses written text would hide a long
 * line from the cache.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/measure_cache_rules.h"
#include "editor/document/measure_cache.h"
#include "editor/document/memo_changes.h"

#include <QSignalSpy>

#include <Qsci/qsciscintilla.h>

#include <memory>

using namespace zysedit;

namespace {

using Sci = QsciScintillaBase;

struct Memo {
    std::unique_ptr<QsciScintilla> memo = std::make_unique<QsciScintilla>();
    // Declared after memo because members are initialized in declaration order and this one is
    // built from memo's pointer.
    MemoChanges* changes = new MemoChanges(memo.get());
    Memo() { memo->setUtf8(true); }
    // Counted in bytes, as are the positions the other helpers take.
    long length() const { return memo->SendScintilla(Sci::SCI_GETLENGTH); }
    // Scintilla reads the text up to a terminating zero, so bytes must not contain one.
    void insert(long at, const QByteArray& bytes) const {
        memo->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(at), bytes.constData());
    }
    // Asked of the control itself, so a test can tell that the number MeasureCache holds has also
    // reached Scintilla.
    int cacheSize() const { return int(memo->SendScintilla(Sci::SCI_GETPOSITIONCACHE)); }
};

// A line of `bytes` bytes of words and spaces.
QByteArray lineOf(qsizetype bytes) {
    QByteArray line;
    // Whole words are added until the size is reached or passed, then the surplus is cut: 10 bytes
    // grow to 14 and end as "sendln sen". The text is ASCII, so bytes and characters count the
    // same.
    while (line.size() < bytes)
        line += "sendln ";
    line.truncate(bytes);
    return line;
}

} // namespace

class TestMeasureCache : public QObject {
    Q_OBJECT
private slots:
    void entriesForLine_data() {
        QTest::addColumn<qint64>("lineBytes");
        QTest::addColumn<int>("entries");
        QTest::newRow("empty line") << qint64(0) << kDefaultMeasureCacheEntries;
        QTest::newRow("usual line") << qint64(120) << kDefaultMeasureCacheEntries;
        // One entry serves 8 bytes: 8192 bytes need 1024 entries. The next row needs 1025, which
        // is rounded up to the next power of two, 2048.
        QTest::newRow("largest the default holds") << qint64(8 * 1024) << 1024;
        QTest::newRow("one piece more") << qint64(8 * 1024 + 8) << 2048;
        QTest::newRow("1 MB") << qint64(1 << 20) << (1 << 17);
        QTest::newRow("2 MB, the bound") << qint64(2 << 20) << kMaxMeasureCacheEntries;
        QTest::newRow("100 MB stays at the bound")
            << qint64(100) * (1 << 20) << kMaxMeasureCacheEntries;
        QTest::newRow("negative") << qint64(-5) << kDefaultMeasureCacheEntries;
    }
    void entriesForLine() {
        QFETCH(qint64, lineBytes);
        QFETCH(int, entries);
        QCOMPARE(measureCacheEntries(lineBytes), entries);
    }

    // The part reported as written holds everything the changes of one turn inserted,
    // however later changes of the turn moved it.
    void editedHoldsWhatWasWritten_data() {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<long>("writtenFrom"); // where the text written ends up
        QTest::addColumn<long>("writtenTo");
        // The text is "0123456789" before the edits.
        QTest::newRow("one key") << "i5:x" << 5L << 6L;
        // "ab" is written at 8..10, then "cd" at 2 pushes it to 10..12, so the range must span
        // 2..12. In the next row, removing 3 bytes at 1 pulls "ab" back to 5..7.
        QTest::newRow("second insertion before the first") << "i8:ab,i2:cd" << 2L << 12L;
        QTest::newRow("removal before an insertion") << "i8:ab,d1:3" << 1L << 7L;
        QTest::newRow("removal of part of an insertion") << "i4:abcd,d5:2" << 4L << 6L;
        // A removal writes nothing, so the expected range is empty, at the place of the removal.
        QTest::newRow("removal only") << "d3:4" << 3L << 3L;
        QTest::newRow("insertion after one far before") << "i1:a,i9:b" << 1L << 10L;
    }
    void editedHoldsWhatWasWritten() {
        QFETCH(QString, edits);
        QFETCH(long, writtenFrom);
        QFETCH(long, writtenTo);
        Memo m;
        m.memo->setText(QStringLiteral("0123456789"));
        QCoreApplication::processEvents(); // the load's own report
        // Attached only after the load's report has gone out, so the count starts at zero for the
        // edits.
        QSignalSpy edited(m.changes, &MemoChanges::edited);
        for (const QString& edit : edits.split(QLatin1Char(','))) {
            // An edit is a letter, a position, a colon and an argument: "i8:ab" inserts "ab" at 8,
            // "d1:3" removes 3 bytes at 1. Inserted text therefore cannot hold a comma or a colon.
            const QStringList parts = edit.mid(1).split(QLatin1Char(':'));
            const long at = parts[0].toLong();
            if (edit.startsWith(QLatin1Char('i')))
                m.insert(at, parts[1].toUtf8());
            else
                m.memo->SendScintilla(Sci::SCI_DELETERANGE, static_cast<uintptr_t>(at),
                                      parts[1].toLong());
        }
        QTRY_COMPARE(edited.count(), 1);
        const long from = edited.at(0).at(0).value<long>();
        const long to = edited.at(0).at(1).value<long>();
        // The report may be wider than the text written but must not miss any of it; the next
        // check keeps it inside the text.
        QVERIFY2(from <= writtenFrom && to >= writtenTo,
                 qPrintable(QStringLiteral("%1..%2").arg(from).arg(to)));
        QVERIFY(to <= m.length());
        QCoreApplication::processEvents();
        QCOMPARE(edited.count(), 1); // once for the turn
    }

    // The cache grows for a long line loaded or typed, at once, and never shrinks.
    void growsWithTheLongestLine() {
        Memo m;
        auto* cache = new MeasureCache(m.memo.get(), m.changes);
        QCOMPARE(cache->entries(), kDefaultMeasureCacheEntries);
        QCOMPARE(m.cacheSize(), kDefaultMeasureCacheEntries);

        // Loaded: a short line, a long one, a short one.
        const QByteArray longLine = lineOf(300 * 1024);
        m.memo->setText(QString::fromLatin1("wait\r\n" + longLine + "\r\nend"));
        // The 2 extra bytes are the line's own "\r\n", which counts towards its length.
        const int forLongLine = measureCacheEntries(longLine.size() + 2);
        QTRY_COMPARE(cache->entries(), forLongLine);
        QCOMPARE(m.cacheSize(), forLongLine);

        // Typed into: the line the key wrote in decides.
        m.insert(m.length(), lineOf(600 * 1024));
        QTRY_COMPARE(cache->entries(), measureCacheEntries(600 * 1024 + 3));
        m.memo->setText(QStringLiteral("short"));
        // Without this the report of the short text would still be waiting, and the check would
        // not show that the cache refuses to shrink.
        QCoreApplication::processEvents();
        QCOMPARE(cache->entries(), measureCacheEntries(600 * 1024 + 3));
    }

    // Text the control held before the cache came counts too.
    void countsTextAlreadyThere() {
        Memo m;
        m.memo->setText(QString::fromLatin1(lineOf(100 * 1024)));
        // No event runs between this line and the check, so the constructor itself has to measure
        // the text.
        const MeasureCache cache(m.memo.get(), m.changes);
        QCOMPARE(cache.entries(), measureCacheEntries(100 * 1024));
    }
};

WAYFOLD_TEST(TestMeasureCache)
#include "tst_measure_cache.moc"
