// Kestrum, the link test terminal.
#include "testterm/main_form.h"

#include "platform/message_box.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    kestrum::TForm1 form;
    form.show();
    try {
        app.exec();
    } catch (const std::exception& error) {
        platform::messageBox(nullptr, QString::fromLocal8Bit(error.what()),
                             QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    return 0;
}
