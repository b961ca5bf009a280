// Wayfoldv, the connection organizer's version viewer.
#include "organizer/viewer/program_block.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return viewer::RunViewer(args);
}
