#pragma once
// What the information window tells about the open connection file and its tree.
#include "organizer/core/tree/connection_tree.h"

#include <QLocale>
#include <QString>

namespace organizer {

struct TreeStatistics {
    int nodes = 0;        // every node below RootNode
    int macroScripts = 0; // connections (not separators) with a non-empty decoded macro
    int scheduled = 0;
    int snippets = 0;
    int orphans = 0;
    int separators = 0; // names beginning with "-"
    int popups = 0;     // non-empty decoded pop-up texts, separators included
    qint64 totalMacroBytes = 0;
    qint64 longestMacro = 0;
    qint64 shortestMacro = 0;
};

TreeStatistics computeTreeStatistics(const ConnectionTree& tree);

// "<n> bytes".
QString bytesText(qint64 bytes);
// Total over scripts, rounded half to even, as BytesText; "0 bytes" without scripts.
QString averageMacroText(const TreeStatistics& statistics);

struct FileInfoTexts {
    QString name;
    QString location;
    QString locationHint; // the full folder; empty for an unsaved tree
    QString size;
    QString lastUpdated;
};
// The file group of the window. An empty path is an unsaved tree ("Noname.WFX", "Not
// saved yet", "0 bytes", "Never"); a file that cannot be read any more keeps its name
// and folder and shows "0 bytes" and "Unknown".
FileInfoTexts fileInfoFor(const QString& currentFile, const QLocale& locale);

} // namespace organizer
