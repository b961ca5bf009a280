/*
 * Gathers the figures for a file information display: counts and macro lengths from one pass over
 * the tree, and name, place, size and date from the file on disk. The two halves are independent,
 * so the tree figures include unsaved changes while the file figures show what was last written.
 */
#include "organizer/core/tree/file_statistics.h"

#include "organizer/core/tree/text_coding.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace organizer {

TreeStatistics computeTreeStatistics(const ConnectionTree& tree) {
    TreeStatistics s;
    for (const NodeId id : tree.preOrder()) {
        if (tree.isRoot(id))
            continue;
        const rVTNodeData& node = tree.data(id);
        ++s.nodes;
        if (node.Flags & nfSnippet)
            ++s.snippets;
        if (node.Flags & nfOrphan)
            ++s.orphans;
        if (node.Flags & nfScheduled)
            ++s.scheduled;
        // A separator's macro is left out of the macro figures, but its popup text is still
        // counted below.
        if (node.Name.startsWith('-')) {
            ++s.separators;
        } else {
            // The length is that of the decoded text, not of the stored, encoded form.
            const qint64 length = UrlDecodeText(node.Macro).size();
            if (length > 0) {
                // The first script sets both extremes, so the initial values never take part.
                // Lengths 5 and then 2 give longest 5, shortest 2 and total 7. Empty macros are
                // skipped, so they cannot pull the shortest down to 0.
                s.longestMacro = s.macroScripts == 0 ? length : std::max(s.longestMacro, length);
                s.shortestMacro = s.macroScripts == 0 ? length : std::min(s.shortestMacro, length);
                ++s.macroScripts;
                s.totalMacroBytes += length;
            }
        }
        if (!UrlDecodeText(node.PopupText).isEmpty())
            ++s.popups;
    }
    return s;
}

QString bytesText(qint64 bytes) {
    return QString::number(bytes) + QStringLiteral(" bytes");
}

QString averageMacroText(const TreeStatistics& statistics) {
    if (statistics.macroScripts == 0)
        return bytesText(0);
    // std::nearbyint rounds half to even under the default rounding mode.
    const double average =
        static_cast<double>(statistics.totalMacroBytes) / statistics.macroScripts;
    // A total of 5 over 2 scripts is 2.5 and shows as 2 bytes, while 7 over 2 is 3.5 and shows as
    // 4.
    return bytesText(static_cast<qint64>(std::nearbyint(average)));
}

FileInfoTexts fileInfoFor(const QString& currentFile, const QLocale& locale) {
    if (currentFile.isEmpty())
        return {QStringLiteral("Noname.WFX"), QStringLiteral("Not saved yet"), QString(),
                bytesText(0), QStringLiteral("Never")};
    const QFileInfo info(currentFile);
    FileInfoTexts texts;
    texts.name = info.fileName();
    texts.location = QDir::toNativeSeparators(info.absolutePath());
    texts.locationHint = texts.location;
    // A path that is missing or names a folder still gets its name and location, but 0 bytes and
    // no date.
    if (info.isFile()) {
        texts.size = bytesText(info.size());
        texts.lastUpdated = locale.toString(info.lastModified().date(), QLocale::ShortFormat) +
                            QLatin1Char(' ') +
                            locale.toString(info.lastModified().time(), QLocale::LongFormat);
    } else {
        texts.size = bytesText(0);
        texts.lastUpdated = QStringLiteral("Unknown");
    }
    return texts;
}

} // namespace organizer
