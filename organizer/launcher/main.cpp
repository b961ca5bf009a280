// Wayfold, the connection organizer's tray launcher.
#include "organizer/launcher/program_block.h"
#include "platform/accessible_names.h"
#include "platform/icons.h"
#include "platform/menu_caption_style.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setApplicationIdentity(QStringLiteral("wayfold"), QStringLiteral("wayfold"));
    platform::InstallAccessibleNames();
    platform::InstallMenuCaptionStyle();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return launcher::RunLauncher(args);
}
