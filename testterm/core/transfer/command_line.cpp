/*
 * Sorts the arguments into a firmware file, a port and a quit flag in one pass, where a later file
 * or port replaces an earlier one.
 */
#include "testterm/core/transfer/command_line.h"

#include <QRegularExpression>

namespace kestrum {

UploadCommandLine parseUploadCommandLine(const QStringList& arguments) {
    static const QRegularExpression comPort(QStringLiteral("^COM[0-9]+$"));
    UploadCommandLine line;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            line.firmwareFile = argument;
        } else if (argument.size() >= 2 && argument[1].toLower() == QLatin1Char('c')) {
            // "-ccom3" gives COM3, which is valid; a bare "-c" leaves the name empty and the port
            // invalid.
            line.portName = argument.mid(2).toUpper();
            line.portValid = comPort.match(line.portName).hasMatch();
        } else if (argument.compare(QLatin1String("-q"), Qt::CaseInsensitive) == 0) {
            line.quitAfterUpload = true;
        }
    }
    return line;
}

} // namespace kestrum
