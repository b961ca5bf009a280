#pragma once
// The macro-file association kept in the per-user store under "Software\Classes": which
// program opens ".zys" files (the interpreter or the editor) and whether the edit verb
// starts the editor. Each key's default is its unnamed value.
#include <QString>

#include <cstdint>

namespace zysedit {

enum AssociationChoice : std::uint8_t {
    OpenWithInterpreter = 1,
    OpenWithEditor = 2,
    EditWithEditor = 4,
};

struct AssociationPrograms {
    QString editor;      // empty: the running program
    QString interpreter; // empty: the stored "Path2Zentyr"
};

// The command text of a program: quoted when it holds a blank, then " \"%1\"".
QString AssociationCommand(const QString& program);

void WriteAssociation(std::uint8_t choice, const AssociationPrograms& programs = {});
std::uint8_t ReadAssociation(const AssociationPrograms& programs = {});

} // namespace zysedit
