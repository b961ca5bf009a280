#include "editor/program_block.h"

#include "editor/core/association.h"
#include "editor/core/editor_settings.h"
#include "editor/main_form.h"

#include <QApplication>

#include <cstdio>

namespace zysedit {

int uninstall() {
    // Only the interpreter's choice to open macro files survives. A failure is told on
    // the error stream; the settings still go.
    const AssociationResult association = WriteAssociation(ReadAssociation() & OpenWithInterpreter);
    if (!association.ok())
        std::fprintf(stderr, "ZYSEdit: %s\n", qPrintable(association.error()));
    const SettingsWriteResult deleted = DeleteSettingsKey();
    if (!deleted)
        std::fprintf(stderr, "ZYSEdit: %s\n", qPrintable(deleted.error()));
    return deleted.ok() && association.ok() ? 0 : 1;
}

int runEditor(const QStringList& arguments) {
    QApplication::setApplicationName(QStringLiteral("ZYSEdit"));
    TfrmMain frmMain;
    frmMain.start(arguments);
    return QApplication::exec();
}

} // namespace zysedit
