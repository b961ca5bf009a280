#pragma once
// The program's command line: a firmware file, "-c" with the serial port in the same
// argument ("-cCOM3") and "-q" to end the program once the upload has ended.
#include <QString>
#include <QStringList>

namespace kestrum {

struct UploadCommandLine {
    QString firmwareFile;   // the last argument not beginning with "-"
    QString portName;       // upper-cased text after "-c"
    bool portValid = false; // "COM" followed by a decimal number
    bool quitAfterUpload = false;
    // An upload starts only with a file and a valid port.
    bool startsUpload() const { return !firmwareFile.isEmpty() && portValid; }
};

// `arguments` without the program name. Unknown "-" arguments are ignored.
UploadCommandLine parseUploadCommandLine(const QStringList& arguments);

} // namespace kestrum
