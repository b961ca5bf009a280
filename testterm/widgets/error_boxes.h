#pragma once
// The error boxes of the rules below the windows: each reads a control's text through its
// rule (testterm/core) and, when the rule refuses it, tells the user in a box titled as
// the rule says, owned by the tab's window.
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace kestrum {

// Shows a conversion or socket-layer error box titled with the program's name.
void showProgramErrorBox(QWidget* owner, const QString& text);

// A port box's text as a port number (ParsePortNumber), with the conversion error box
// (titled with the program's name) on failure.
std::optional<quint16> portNumberWithBox(QWidget* owner, const QString& text);

// A tab's answering steps with its own controls: the key from its four key edits, the
// answer to its code text. Shows the error box (owned by `owner`) and returns
// std::nullopt when a key edit is no hex number or the code fails its checksum.
std::optional<QByteArray>
answerAuthCodeWithBox(QWidget* owner, const std::array<QString, 4>& keyEdits, const QString& code);

// Encodes a send string; on error shows the error box, owned by `owner`, and returns no
// bytes. An empty plain text returns no bytes and shows nothing.
QByteArray EncodeSendString(QWidget* owner, const QString& text, bool hex);

// What a tab's Send button does with its send line: encode the text, show the bytes as
// sent data in the tab's pane (whatever the pane's local echo) and hand them to the
// tab's connection. A string in error or without bytes reaches neither. Returns the
// number of bytes sent.
using ByteSink = std::function<void(const QByteArray&)>;
int sendLineString(QWidget* owner, const QString& text, bool hex, const ByteSink& showSent,
                   const ByteSink& transmit);

} // namespace kestrum
