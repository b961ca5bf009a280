#pragma once
// The one mapping between the terminal's bytes and the characters it shows or reads:
// received and sent data, typed keys and clipboard text all go through the program's
// single-byte code page (Windows-1252, platform/codec.h).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kestrum {

// Every byte becomes exactly one character (bytes the code page leaves undefined keep
// their own number, so nothing is lost on the way back).
QString textFromBytes(QByteArrayView bytes);
// The same, appended to `text`.
void appendTextFromBytes(QString& text, QByteArrayView bytes);

// One character to its byte. A character outside the code page (including one beyond the
// 16-bit range) becomes '?' (0x3F).
char byteFromChar(char32_t c);

} // namespace kestrum
