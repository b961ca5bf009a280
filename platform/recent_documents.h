#pragma once
// The desktop's list of recently used documents: the bookmark file
// "recently-used.xbel" under $XDG_DATA_HOME (else ~/.local/share) that file choosers
// and desktop launchers read.
#include "platform/outcome.h"

#include <QString>

namespace platform {

struct RecentDocument {
    QString path; // absolute path of the document
    QString mimeType;
    QString applicationName;
    QString exec; // the application's command line, "%f" for the document
};

QString recentDocumentsPath();

// Adds the document to the list, or refreshes its entry (keeping the time it was first
// added). Every other entry stays as it was. Fails, with the file left untouched, when
// the list is not a bookmark file or cannot be read or written.
Outcome<> addRecentDocument(const RecentDocument& document);

} // namespace platform
