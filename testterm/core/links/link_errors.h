#pragma once
// Texts of the network tabs' failures: the pane line of a socket error and the reading
// of a port box.
#include <QString>

#include <optional>

namespace kestrum {

// The red pane line of a TCP connection's error (a Windows socket error number):
// 10053 "Connection refused by remote host", 10060 "TCP connection timeout", any other
// "TCP connection error :" and the number.
QString tcpErrorLine(int winsockError);

// A port box's text as a port number (decimal, 0-65535, blanks around it allowed). On
// failure returns std::nullopt and the text of the conversion error: "'x' is not a valid
// integer value" for no number, a range message for a number above 65535.
std::optional<quint16> parsePortNumber(const QString& text, QString* errorText = nullptr);

} // namespace kestrum
