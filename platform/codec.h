#pragma once
// 8-bit text of a Windows code page. Organizer strings stay byte strings end to end and
// become QString only at a widget, through this one codec.
#include <QByteArray>
#include <QString>

namespace platform {

// The iconv name of the process-wide single-byte code page: "WINDOWS-1252", or
// "ISO-8859-1" where iconv lacks the Windows tables.
QByteArray codePage();

// Bytes of the code page to text. Bytes the code page leaves undefined map to the
// Unicode character of the same number, as Windows does for Windows-1252.
QString fromCodePage(const QByteArray& bytes);
// Appends the text of bytes of the code page to `text`, without a copy of the bytes.
void appendFromCodePage(QString& text, const char* bytes, qsizetype size);
// Text to bytes of the code page; a character the code page lacks becomes '?'.
QByteArray toCodePage(const QString& text);
// The characters of `text` that the code page cannot hold, each once, in the order they
// first appear (a character beyond the 16-bit range stays whole). Empty when toCodePage
// keeps the whole text.
QString charactersOutsideCodePage(const QString& text);
// One byte to its character and back ('?' when the character is not in the code page).
QChar charFromCodePage(unsigned char byte);
char charToCodePage(QChar c);

} // namespace platform
