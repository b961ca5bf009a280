#pragma once
// Send strings: what the user types in a tab's send line, turned into the bytes to
// transmit. Plain text may carry any byte as "#ddd" (three decimal digits), "$hh" (two
// hex digits) or "<NAME>" (a control-character name, any case, XON/XOFF as aliases);
// "##", "$$" and "<<" stand for the characters themselves. With "HEX" ticked the text is
// a row of hexadecimal byte values, blanks allowed anywhere.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrum {

// Length limit of every send edit box.
inline constexpr int kSendEditMaxLength = 1024;

// The hint of every send edit box.
QString sendEditHint();
// The text of both format-error boxes.
QString sendStringUsageText();

// The encoded bytes, or the box that tells the user why not: its text as the failure's
// error, its caption as the subject.
using SendStringResult = platform::Outcome<QByteArray>;

// Encodes a send string without any user interface.
SendStringResult ParseSendString(const QString& text, bool hex);

// Encodes a send string; on error shows the error box, owned by `owner`, and returns no
// bytes. An empty plain text returns no bytes and shows nothing.
QByteArray EncodeSendString(QWidget* owner, const QString& text, bool hex);

// What a tab's Send button does with its send line: encode the text, show the bytes as
// sent data in the tab's pane (whatever the pane's local echo) and hand them to the
// tab's connection. A string in error or without bytes reaches neither. Returns the
// number of bytes sent.
using ByteSink = std::function<void(const QByteArray&)>;
int SendLineString(QWidget* owner, const QString& text, bool hex, const ByteSink& showSent,
                   const ByteSink& transmit);

} // namespace kestrum
