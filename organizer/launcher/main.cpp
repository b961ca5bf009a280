// Wayfold, the connection organizer's tray launcher.
#include "organizer/launcher/program_block.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/menu_caption_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The application object must exist before the widget helpers below are installed, and it
    // lives until runLauncher returns.
    QApplication app(argc, argv);
    platform::setApplicationIdentity(QStringLiteral("wayfold"), QStringLiteral("wayfold"));
    platform::installAccessibleNames();
    platform::installMenuCaptionStyle();
    QStringList args = QApplication::arguments();
    // Drops the program's own name, so runLauncher sees only real arguments.
    args.removeFirst();
    return launcher::runLauncher(args);
}
