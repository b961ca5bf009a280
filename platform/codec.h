#pragma once
// 8-bit text of a Windows code page. Organizer strings stay byte strings end to end and
// become QString only at a widget, through this one codec.
#include <QByteArray>
#include <QString>

namespace platform {

// Selects the process-wide single-byte code page by its iconv name (default
// "WINDOWS-1252"). Returns false, keeping the current one, when iconv does not know it
// or it is not a single-byte code page.
bool setCodePage(const QByteArray& iconvName);
QByteArray codePage();

// Bytes of the code page to text. Bytes the code page leaves undefined map to the
// Unicode character of the same number, as Windows does for Windows-1252.
QString fromCodePage(const QByteArray& bytes);
// Text to bytes of the code page; a character the code page lacks becomes '?'.
QByteArray toCodePage(const QString& text);
// One byte to its character and back ('?' when the character is not in the code page).
QChar charFromCodePage(unsigned char byte);
char charToCodePage(QChar c);

} // namespace platform
