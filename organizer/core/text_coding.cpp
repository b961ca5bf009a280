/*
 * Converts byte strings between plain and encoded forms and offers comparison, removal and
 * trimming helpers. UrlEncodeText builds on PercentEncode, and UrlDecodeText uses HexToInt for its
 * digit pairs. The functions keep no state and leave their arguments unchanged.
 */
#include "organizer/core/text_coding.h"

namespace organizer {

// The three replacements contain no backslash or quote themselves, so their order does not matter.
QByteArray EscapeNodeName(const QByteArray& name) {
    QByteArray s = name;
    s.replace('\\', "%5C");
    s.replace('\'', "%27");
    s.replace('"', "%22");
    return s;
}

// "%5C" is matched by hand to accept a lower-case "c" too: "a%5cb" becomes "a\b".
QByteArray UnescapeNodeName(const QByteArray& name) {
    QByteArray s;
    s.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && name[i + 1] == '5' &&
            (name[i + 2] == 'C' || name[i + 2] == 'c')) {
            s.append('\\');
            i += 2;
        } else {
            s.append(name[i]);
        }
    }
    s.replace("%27", "'");
    s.replace("%22", "\"");
    return s;
}

// The caller's keep function decides which bytes pass unchanged. A slash, 0x2F, becomes "%2F". The
// reserve covers the worst case, three characters per byte.
QByteArray PercentEncode(const QByteArray& text, bool (*keep)(unsigned char byte)) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (keep(b)) {
            out.append(c);
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return out;
}

// A literal plus sign is encoded as "%2B", so it can't be confused with a blank: "a b+c" gives
// "a+b%2Bc".
QByteArray UrlEncodeText(const QByteArray& text, bool blanksAsPlus) {
    const auto alphanumeric = [](unsigned char b) {
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    };
    QByteArray out = PercentEncode(text, alphanumeric);
    // Only a blank encodes as "%20", so the plus form replaces exactly those.
    if (blanksAsPlus)
        out.replace("%20", "+");
    return out;
}

QByteArray UrlDecodeText(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Two characters must follow the percent sign; otherwise it is copied as it is.
        if (c == '%' && i + 2 < text.size()) {
            out.append(static_cast<char>(HexToInt(text.mid(i + 1, 2))));
            i += 2;
        } else if (c == '+') {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return out;
}

// A trailing H in either case is allowed, so "1Fh" gives 31. Empty text and any other character
// give 0. Past eight digits the unsigned value wraps and keeps its low 32 bits.
int HexToInt(const QByteArray& text) {
    QByteArray s = text.toUpper();
    if (s.endsWith('H'))
        s.chop(1);
    quint32 value = 0;
    for (const char c : s) {
        quint32 digit;
        if (c >= '0' && c <= '9')
            digit = quint32(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = quint32(c - 'A' + 10);
        else
            return 0;
        value = value * 16 + digit;
    }
    return static_cast<int>(value);
}

bool ContainsNoCase(const QByteArray& text, const QByteArray& what) {
    return text.toUpper().contains(what.toUpper());
}

QByteArray RemoveNoCase(const QByteArray& text, const QByteArray& what) {
    // An empty search text would match at the same position forever.
    if (what.isEmpty())
        return text;
    // Matches are found in the upper-case copy but cut from the original, which works because both
    // have the same length.
    const QByteArray upperText = text.toUpper();
    const QByteArray upperWhat = what.toUpper();
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at; (at = upperText.indexOf(upperWhat, from)) >= 0; from = at + what.size())
        out.append(text.constData() + from, at - from);
    out.append(text.constData() + from, text.size() - from);
    return out;
}

// Drops blanks and control bytes at both ends. Without the unsigned cast, bytes from 0x80 up could
// compare as negative and be trimmed too.
QByteArray TrimText(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace organizer
