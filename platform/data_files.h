#pragma once
// Where the suite's data files lie (the key-word file, the completion list, the
// templates, the help): beside the programs in a build or a copied set, or in the
// installed layout's data folder, <prefix>/share/wayfold for programs in <prefix>/bin.
#include <QString>

namespace platform {

// The installed layout's data folder, found from the running program's folder.
QString installedDataFolder();
// The folder that holds the data file `name` (found without regard to case): the
// program's folder when the file lies there, else the installed data folder when it lies
// there, else the program's folder.
QString dataFileFolder(const QString& name);
// The data file's path: findFileNoCase(dataFileFolder(name), name).
QString findDataFile(const QString& name);

} // namespace platform
