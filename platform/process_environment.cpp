/*
 * Hands free heap memory back to the system and reads or extends this process's PATH.
 */
#include "platform/process_environment.h"

#include <QDir>

#include <malloc.h>

namespace platform {

void trimWorkingSet() {
    malloc_trim(0);
}

QByteArray searchPath() {
    return qgetenv("PATH");
}

bool appendToSearchPath(const QByteArray& folder) {
    const QByteArray path = searchPath();
    if (folder.isEmpty() || path.toUpper().contains(folder.toUpper()))
        return false;
    // Affects this process and the children it starts afterwards.
    return qputenv("PATH", path + QDir::listSeparator().toLatin1() + folder);
}

} // namespace platform
