// The second baseline of bench_start: a window of the editor's size holding one
// QScintilla editor with a line of text, the least an editor program shows.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("baseline"));
    window.setWindowTitle(QStringLiteral("Baseline"));
    auto* editor = new QsciScintilla;
    editor->setText(QStringLiteral("connect 'host'"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    window.resize(900, 600);
    window.show();
    return QApplication::exec();
}
