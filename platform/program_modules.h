#pragma once
// Where a program finds a module of the suite that it loads while it runs (a shared
// library it does not link): in the folder WAYFOLD_MODULE_DIR names, else beside the
// program (how the build lays them out), else in the installed modules folder.
#include <QString>

namespace platform {

QString installedModuleFolder();
// The module's path; empty when none of the folders holds it.
QString findProgramModule(const QString& fileName);

} // namespace platform
