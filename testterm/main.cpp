// Kestrum, the link test terminal.
#include "platform/widgets/accessible_names.h"
#include "testterm/main_form.h"

#include "testterm/discovery/nvudps_internal.h"

#include "platform/widgets/icons.h"
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QHostAddress>

#include <exception>

namespace {

// Tests that start the program aim its device search at a loopback port:
// KESTRUM_SEARCH_TARGET=127.0.0.1:9. Nothing else is taken.
void aimSearchFromEnvironment() {
    const QString target = qEnvironmentVariable("KESTRUM_SEARCH_TARGET");
    const qsizetype colon = target.lastIndexOf(u':');
    if (colon < 0)
        return;
    const QHostAddress address(target.left(colon));
    bool ok = false;
    const uint port = target.mid(colon + 1).toUInt(&ok);
    // The IPv4 test refuses ::1, which is loopback too. The range test must precede the cast,
    // which would turn 65545 into 9.
    if (!address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol || !ok ||
        port > 65535)
        return;
    nvudps_internal::set_broadcast_target(address.toString().toLatin1().constData(),
                                          static_cast<uint16_t>(port));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    platform::setApplicationIdentity(QStringLiteral("kestrum"), QStringLiteral("kestrum"));
    platform::installAccessibleNames();
    // Comes before the form, whose constructor calls nvudps_init and whose start-up can lead to a
    // device search.
    aimSearchFromEnvironment();
    kestrum::TForm1 form(nullptr, kestrum::PageBuild::ShownPageFirst);
    // Drops the program name. The arguments must be in place before the start-up's UM_COMMAND_LINE
    // is handled, or an upload would be missed.
    form.setCommandLine(app.arguments().mid(1));
    form.show();
    try {
        app.exec();
    } catch (const std::exception& error) {
        platform::messageBox(nullptr, QString::fromLocal8Bit(error.what()),
                             QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    // The status comes from the serial tab, not from exec; the form outlives its closing, so the
    // tab can still be read.
    return form.serialTab().uploadExitStatus;
}
