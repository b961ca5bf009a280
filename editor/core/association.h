#pragma once
// The macro-file association kept in the per-user store under "Software\Classes": which
// program opens ".zys" files (the interpreter or the editor) and whether the edit verb
// starts the editor. Each key's default is its unnamed value. The same choice is mirrored
// into the desktop's own mechanisms: a shared-mime-info package for "*.zys", a .desktop
// entry for the interpreter's open verb, one for the editor (its open verb and the "Edit"
// action) and the default handler in mimeapps.list.
#include "platform/outcome.h"

#include <QString>

#include <cstdint>

namespace zysedit {

enum AssociationChoice : std::uint8_t {
    OpenWithInterpreter = 1,
    OpenWithEditor = 2,
    EditWithEditor = 4,
};

struct AssociationPrograms {
    QString editor;      // empty: "ZYSEdit" in the program's folder
    QString interpreter; // empty: the stored "Path2Zentyr" unless told otherwise
    // The settings dialog clears it: its edit holds the path, even when that is empty.
    bool emptyMeansStored = true;
};

// The command text of a program: quoted when it holds a blank, then " \"%1\"".
QString associationCommand(const QString& program);

// The outcome of WriteAssociation: its error names the first part that failed.
using AssociationResult = platform::Outcome<>;

// Desktop names of the mirrored association.
inline constexpr const char* kMacroMimeType = "application/x-zentyr-macro";
inline constexpr const char* kMacroMimePackage = "zysedit-zys";
inline constexpr const char* kInterpreterDesktopFile = "zysedit-zys-run.desktop";
inline constexpr const char* kEditorDesktopFile = "zysedit-zys-edit.desktop";

// Writes the choice (0 removes the association) into the store and the desktop's files;
// every part is attempted even after one failed.
AssociationResult WriteAssociation(std::uint8_t choice, const AssociationPrograms& programs = {});
// Reads the store only and never changes it; the desktop's files follow it and are
// never consulted.
std::uint8_t ReadAssociation(const AssociationPrograms& programs = {});

} // namespace zysedit
