#pragma once
// Send strings: what the user types in a tab's send line, turned into the bytes to
// transmit. Plain text may carry any byte as "#ddd" (three decimal digits), "$hh" (two
// hex digits) or "<NAME>" (a control-character name, any case, XON/XOFF as aliases);
// "##", "$$" and "<<" stand for the characters themselves. With "HEX" ticked the text is
// a row of hexadecimal byte values, blanks allowed anywhere.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

#include <optional>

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
SendStringResult parseSendString(const QString& text, bool hex);

} // namespace kestrum
