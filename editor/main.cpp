// ZYSEdit, the editor for ZYS macro files.
#include "editor/core/editor_settings.h"
#include "editor/program_block.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/icons.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv) {
    // "-uninstall" needs no display: no window is created.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == zysedit::kUninstallSwitch) {
        QCoreApplication app(argc, argv);
        return zysedit::uninstall();
    }
    QApplication app(argc, argv);
    platform::setApplicationIdentity(QStringLiteral("zysedit"), QStringLiteral("zysedit"));
    platform::installAccessibleNames();
    return zysedit::runEditor(QApplication::arguments().mid(1));
}
