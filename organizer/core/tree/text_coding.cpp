/*
 * Converts node names and macro texts between their stored and their plain form, and offers the
 * ASCII-only search, removal and trimming that go with it. Names escape just three characters,
 * while texts are URL-encoded byte by byte. Both decoders of URL text share escapedByte, so they
 * must treat damaged escapes alike. All of it works on bytes, without regard to locale or code
 * page.
 */
#include "organizer/core/tree/text_coding.h"

#include <cstring>

namespace organizer {

QByteArray EscapeNodeName(const QByteArray& name) {
    QByteArray s = name;
    s.replace('\\', "%5C");
    s.replace('\'', "%27");
    s.replace('"', "%22");
    return s;
}

QByteArray UnescapeNodeName(const QByteArray& name) {
    if (!name.contains('%'))
        return name;
    // One pass does what replacing "%5C" (any case), then "%27", then "%22" does: no
    // two of them overlap, and no replacement makes a new one.
    const qsizetype size = name.size();
    const char* in = name.constData();
    QByteArray s(size, Qt::Uninitialized);
    char* out = s.data();
    for (qsizetype i = 0; i < size; ++i) {
        char c = in[i];
        // An escape needs two more characters after the "%"; a cut one at the end is copied
        // unchanged.
        if (c == '%' && i + 2 < size) {
            const char a = in[i + 1];
            const char b = in[i + 2];
            if (a == '5' && (b == 'C' || b == 'c'))
                c = '\\';
            else if (a == '2' && b == '7')
                c = '\'';
            else if (a == '2' && b == '2')
                c = '"';
            // None of the three replacements is a "%", so a changed c means that an escape matched
            // and its two digits are to be skipped.
            if (c != '%')
                i += 2;
        }
        *out++ = c;
    }
    s.truncate(out - s.constData());
    return s;
}

QByteArray percentEncode(const QByteArray& text, bool (*keep)(unsigned char byte)) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Bytes from 0x80 up would be negative in a signed char, and the shift below would then
        // index outside the hex table.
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

// Everything but ASCII letters and digits is encoded, a literal "+" too, as "%2B". That is what
// lets "+" stand for a blank without ambiguity: "a b+" becomes "a+b%2B".
QByteArray UrlEncodeText(const QByteArray& text, bool blanksAsPlus) {
    const auto alphanumeric = [](unsigned char b) {
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    };
    QByteArray out = percentEncode(text, alphanumeric);
    // Only a blank encodes as "%20", so the plus form replaces exactly those.
    if (blanksAsPlus)
        out.replace("%20", "+");
    return out;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// HexToInt of the two characters after a "%", without building the text: a trailing
// "H" (either case) is dropped, any other character makes the value 0.
char escapedByte(char first, char second) {
    const int high = hexDigit(first);
    // The "H" leaves a single digit, so "%4H" gives 4, not 64.
    if (second == 'H' || second == 'h')
        return static_cast<char>(high < 0 ? 0 : high);
    const int low = hexDigit(second);
    return static_cast<char>(high < 0 || low < 0 ? 0 : high * 16 + low);
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Position of `what` in `text` from `from` on, letter case not counted; -1 when absent.
qsizetype indexOfNoCase(const QByteArray& text, const QByteArray& what, qsizetype from) {
    const qsizetype n = what.size();
    const char* t = text.constData();
    const char* w = what.constData();
    const char first = upperAscii(w[0]);
    // A first byte without letter case is found by memchr, the rest compared there.
    const bool caseless = first < 'A' || first > 'Z';
    // Needs a non-empty `what`, since its first byte is read up front; both callers deal with the
    // empty case before they get here.
    for (qsizetype i = from; i + n <= text.size(); ++i) {
        if (caseless) {
            // The length covers just the positions where a whole match still fits, so the
            // comparison below cannot run past the end of the text.
            const void* at = std::memchr(t + i, first, size_t(text.size() - n + 1 - i));
            if (!at)
                return -1;
            // Jumps to the byte found; if the rest differs there, the loop goes on one position
            // further.
            i = static_cast<const char*>(at) - t;
        } else if (upperAscii(t[i]) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < n && upperAscii(t[i + k]) == upperAscii(w[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

} // namespace

QByteArray UrlDecodeText(const QByteArray& text) {
    const qsizetype size = text.size();
    const char* in = text.constData();
    QByteArray out(size, Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = in[i];
        // A "%" with fewer than two characters behind it is kept as text: "50%" stays "50%". With
        // two, it is always consumed, and invalid digits yield a zero byte.
        if (c == '%' && i + 2 < size) {
            *o++ = escapedByte(in[i + 1], in[i + 2]);
            i += 2;
        } else {
            *o++ = c == '+' ? ' ' : c;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

void urlDecodeInPlace(QByteArray& text) {
    const qsizetype size = text.size();
    const char* in = text.constData();
    // Looks for the first byte that decoding would change. A text without one returns before any
    // non-const access, so shared data is not copied.
    qsizetype first = 0;
    while (first < size && in[first] != '%' && in[first] != '+')
        ++first;
    if (first == size)
        return;
    char* o = text.data() + first; // detaches a shared text once
    // Taken after data() above, because a detach moves the bytes to a new place. Reading and
    // writing then share one buffer, which works since the output never grows past the input
    // position.
    const char* i = text.constData() + first;
    const char* end = text.constData() + size;
    for (; i < end; ++i) {
        const char c = *i;
        if (c == '%' && end - i > 2) {
            *o++ = escapedByte(i[1], i[2]);
            i += 2;
        } else {
            *o++ = c == '+' ? ' ' : c;
        }
    }
    text.truncate(o - text.constData());
}

int HexToInt(const QByteArray& text) {
    // Upper-casing first lets one test handle "h" and "H", and one range the letter digits: "1fh"
    // becomes "1F" and gives 31.
    QByteArray s = text.toUpper();
    if (s.endsWith('H'))
        s.chop(1);
    // Unsigned, so that more than eight digits wrap around and keep the low 32 bits instead of
    // overflowing a signed value; "FFFFFFFF" comes back as -1.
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

bool containsNoCase(const QByteArray& text, const QByteArray& what) {
    return what.isEmpty() || indexOfNoCase(text, what, 0) >= 0;
}

QByteArray removeNoCase(const QByteArray& text, const QByteArray& what) {
    if (what.isEmpty())
        return text;
    // Without a match the text is returned as it is, with no new buffer built.
    qsizetype at = indexOfNoCase(text, what, 0);
    if (at < 0)
        return text;
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Copies the stretch before each match and resumes behind it. The search runs on the original
    // text, so a marker that only forms when its two sides join is not removed.
    for (; at >= 0; from = at + what.size(), at = indexOfNoCase(text, what, from))
        out.append(text.constData() + from, at - from);
    out.append(text.constData() + from, text.size() - from);
    return out;
}

bool isBlankText(const QByteArray& text) {
    // Control characters count as blank too, as in trimText; the cast keeps bytes from 0x80 up
    // from comparing as negative and passing for blanks.
    for (const char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

QByteArray trimText(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    // Stops at begin, so a text of blanks alone ends as an empty range.
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace organizer
