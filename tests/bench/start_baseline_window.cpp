// The first baseline of bench_start: the least a Qt program shows, an empty window of
// the editor's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("baseline"));
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.resize(900, 600);
    window.show();
    return QApplication::exec();
}
