#include "editor/core/encodings.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <iconv.h>

namespace zysedit {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kByteOrderMark = u'\uFEFF';

// Converts with glibc iconv. A byte sequence the source cannot read becomes U+FFFD in
// UTF-16LE output; the converter is only used between UTF-16LE and UTF-7.
QByteArray iconvConvert(const char* to, const char* from, const QByteArray& input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) // NOLINT(performance-no-int-to-ptr): iconv_open's failure value
        return {};
    QByteArray output;
    char buffer[4096];
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    const bool toUtf16 = qstrcmp(to, "UTF-16LE") == 0;
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, qsizetype(out - buffer));
        if (done != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // Unreadable or cut-off input: mark it and go on after the byte (or unit).
        if (toUtf16)
            output.append("\xFD\xFF", 2);
        const size_t skip = toUtf16 ? 1 : 2;
        if (inLeft <= skip)
            break;
        in += skip;
        inLeft -= skip;
    }
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &out, &outLeft); // close an open UTF-7 shift sequence
    output.append(buffer, qsizetype(out - buffer));
    iconv_close(cd);
    return output;
}

QByteArray utf16le(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The caller has already skipped the one signature a file may begin with: a second one is
// text (U+FEFF), so the decoder must not swallow it as well.
QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray encodeWith(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

} // namespace

std::optional<Encoding> encodingFromNumber(int number) {
    if (number < 0 || number >= kEncodingCount)
        return std::nullopt;
    return Encoding(number);
}

QStringList encodingNames() {
    return {QStringLiteral("ANSI"), QStringLiteral("UTF-7"), QStringLiteral("UTF-8"),
            QStringLiteral("UCS-2 Big Endian"), QStringLiteral("UCS-2 Little Endian")};
}

QString encodingName(int number) {
    if (!encodingFromNumber(number))
        return QStringLiteral("Unknown");
    return encodingNames().at(number);
}

Encoding detectEncodingOf(const QByteArray& head) {
    if (head.startsWith("\xFF\xFE"))
        return Encoding::Ucs2LittleEndian;
    if (head.startsWith("\xFE\xFF"))
        return Encoding::Ucs2BigEndian;
    if (head.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (head.startsWith("+/v"))
        return Encoding::Utf7;
    return Encoding::Ansi;
}

platform::Outcome<Encoding> DetectEncoding(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::fail(file.errorString(), path);
    return detectEncodingOf(file.read(4));
}

QByteArray signature(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case Encoding::Ucs2BigEndian:
        return QByteArrayLiteral("\xFE\xFF");
    case Encoding::Ucs2LittleEndian:
        return QByteArrayLiteral("\xFF\xFE");
    case Encoding::Ansi:
    case Encoding::Utf7:
        break;
    }
    return {};
}

QString decodeText(const QByteArray& bytes, Encoding encoding) {
    const QByteArray mark = signature(encoding);
    const QByteArray body =
        !mark.isEmpty() && bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes;
    switch (encoding) {
    case Encoding::Ansi: {
        QString text(body.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < body.size(); ++i) {
            const auto byte = static_cast<unsigned char>(body.at(i));
            text[i] = byte < 0x80 ? QChar(byte) : QChar(kReplacement);
        }
        return text;
    }
    case Encoding::Utf7: {
        const QByteArray units = iconvConvert("UTF-16LE", "UTF-7", body);
        // Taken unit by unit: QString::fromUtf16 would drop a leading byte-order mark of
        // its own, on top of the signature skipped below.
        QString text(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
        // The UTF-7 signature decodes to a byte-order mark.
        if (text.startsWith(QChar(kByteOrderMark)))
            text.remove(0, 1);
        return text;
    }
    case Encoding::Utf8:
        return decodeWith(QStringConverter::Utf8, body);
    case Encoding::Ucs2BigEndian:
        return decodeWith(QStringConverter::Utf16BE, body);
    case Encoding::Ucs2LittleEndian:
        return decodeWith(QStringConverter::Utf16LE, body);
    }
    return {};
}

QByteArray encodeText(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Ansi: {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i; // one character, one replacement
            bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
        }
        return bytes;
    }
    case Encoding::Utf7:
        return iconvConvert("UTF-7", "UTF-16LE", utf16le(text));
    case Encoding::Utf8:
        return signature(encoding) + encodeWith(QStringConverter::Utf8, text);
    case Encoding::Ucs2BigEndian:
        return signature(encoding) + encodeWith(QStringConverter::Utf16BE, text);
    case Encoding::Ucs2LittleEndian:
        return signature(encoding) + encodeWith(QStringConverter::Utf16LE, text);
    }
    return {};
}

bool encodingKeeps(const QString& text, Encoding encoding) {
    if (encoding != Encoding::Ansi)
        return true; // the Unicode encodings hold every character
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace zysedit
