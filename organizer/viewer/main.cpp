// Wayfoldv, the connection organizer's version viewer.
#include "organizer/viewer/program_block.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The launcher's desktop entry stands for the organizer's three programs.
    platform::setApplicationIdentity(QStringLiteral("wayfoldv"), QStringLiteral("wayfold"));
    platform::installAccessibleNames();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return viewer::runViewer(args);
}
