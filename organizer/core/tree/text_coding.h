#pragma once
// The text codings inside a connection node record. They are kept exactly as stored
// files expect them, lossy corners included (a name holding the text %27 reads back
// as a quote).
#include <QByteArray>

namespace organizer {

// "\" -> "%5C", then "'" -> "%27", then '"' -> "%22". "%" itself is not escaped.
QByteArray EscapeNodeName(const QByteArray& name);
// "%5C" in any letter case -> "\", then "%27" -> "'" and "%22" -> '"' (exact).
QByteArray UnescapeNodeName(const QByteArray& name);

// Keeps blanks, digits and ASCII letters; a blank becomes "+" when blanksAsPlus is set,
// else "%20"; every other byte becomes "%" and two upper-case hexadecimal digits.
QByteArray UrlEncodeText(const QByteArray& text, bool blanksAsPlus);
// "%" and the next two characters -> the byte HexToInt gives for them; "+" -> blank;
// everything else (a "%" near the end too) is copied.
QByteArray UrlDecodeText(const QByteArray& text);
// UrlDecodeText in the text's own bytes (decoding never lengthens a text); a text with
// nothing to decode is left untouched, sharing its bytes as before.
void urlDecodeInPlace(QByteArray& text);

// Upper-cases, drops one trailing "H" and reads hexadecimal digits; any other
// character makes the result 0. Overlong values wrap as 32-bit numbers.
int HexToInt(const QByteArray& text);

// Replaces every occurrence of `what`, matched without regard to ASCII letter case,
// in one pass from the left.
QByteArray removeNoCase(const QByteArray& text, const QByteArray& what);
bool containsNoCase(const QByteArray& text, const QByteArray& what);
// Writes every byte that `keep` refuses as "%" and two upper-case hex digits.
QByteArray percentEncode(const QByteArray& text, bool (*keep)(unsigned char byte));

// Trims every byte up to and including the blank from both ends (control characters
// count, as in the organizer's own Trim).
QByteArray trimText(const QByteArray& text);
// True when TrimText would leave nothing.
bool isBlankText(const QByteArray& text);

} // namespace organizer
