#include "editor/program_block.h"

#include "editor/core/association.h"
#include "editor/core/editor_settings.h"
#include "editor/main_form.h"

#include <QApplication>

namespace zysedit {

int Uninstall() {
    // Only the interpreter's choice to open macro files survives.
    WriteAssociation(ReadAssociation() & OpenWithInterpreter);
    return DeleteSettingsKey() ? 0 : 1;
}

int RunEditor(const QStringList& arguments) {
    QApplication::setApplicationName(QStringLiteral("ZYSEdit"));
    TfrmMain frmMain;
    frmMain.show();
    frmMain.FinishStartup(arguments);
    return QApplication::exec();
}

} // namespace zysedit
