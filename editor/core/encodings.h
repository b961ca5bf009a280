#pragma once
// The editor's five text encodings: detection from a file's first bytes, and reading and
// writing with their signatures. "ANSI" is US-ASCII (code page 20127), not the system's
// 8-bit code page.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zysedit {

// Numbered as stored in "DefaultEncoding" and listed in the settings dialog.
enum class Encoding { Ansi = 0, Utf7 = 1, Utf8 = 2, Ucs2BigEndian = 3, Ucs2LittleEndian = 4 };
inline constexpr int kEncodingCount = 5;

std::optional<Encoding> encodingFromNumber(int number);
// "ANSI", "UTF-7", "UTF-8", "UCS-2 Big Endian", "UCS-2 Little Endian".
QStringList encodingNames();
// The name of an encoding number; "Unknown" for any other number.
QString encodingName(int number);
inline QString encodingName(Encoding encoding) {
    return encodingName(int(encoding));
}

// The encoding the first bytes of a file announce: FF FE, FE FF, EF BB BF, 2B 2F 76 in
// this order; ANSI for anything else (and for fewer than two bytes).
Encoding detectEncodingOf(const QByteArray& head);
// DetectEncodingOf the file's first four bytes; fails with the reason when it cannot be read.
platform::Outcome<Encoding> DetectEncoding(const QString& path);

// The signature written before the text: none for ANSI and UTF-7.
QByteArray signature(Encoding encoding);

// The text of the bytes; a leading signature of the encoding is skipped. Bytes that the
// encoding cannot read become U+FFFD.
QString decodeText(const QByteArray& bytes, Encoding encoding);
// The bytes of the text with the encoding's signature. ANSI writes "?" for every
// character outside US-ASCII.
QByteArray encodeText(const QString& text, Encoding encoding);
// Whether the encoding keeps every character of the text.
bool encodingKeeps(const QString& text, Encoding encoding);

} // namespace zysedit
