/*
 * Converts between 8-bit text and Unicode through one table for the whole process. The first call
 * that needs the table builds it with iconv, and later conversions only look characters up.
 * Decoding maps one byte to one 16-bit unit, so lengths stay equal; encoding goes through the
 * reverse hash and puts '?' for what it does not find.
 */
#include "platform/codec.h"

#include <QHash>

#include <array>
#include <iconv.h>

namespace platform {

namespace {

struct CodePageTable {
    QByteArray name;
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

// Decodes every byte once through iconv; conversions are then table look-ups.
bool buildTable(const QByteArray& name, CodePageTable& table) {
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv fails
        return false;
    table.name = name;
    table.fromUnicode.clear();
    bool singleByte = true;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the converter, so that a byte that failed leaves no state behind for the next
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // The byte's own number stands unless iconv yields exactly one unit; an undefined byte
        // such as 0x81 thus becomes U+0081.
        char16_t unit = static_cast<char16_t>(b);
        if (rc != static_cast<size_t>(-1) && inLeft == 0) {
            const size_t produced = sizeof out - outLeft;
            // Two bytes are one UTF-16 unit, low byte first: 0x80 in Windows-1252 gives AC 20,
            // which is joined to 0x20AC. A longer result does not fit a table entry and rejects
            // the code page.
            if (produced == 2)
                unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                             (static_cast<unsigned char>(out[1]) << 8));
            else if (produced != 0)
                singleByte = false;
        }
        table.toUnicode[b] = unit;
    }
    iconv_close(cd);
    if (!singleByte)
        return false;
    // Insert replaces an earlier entry, so going downwards lets the lowest byte win where two
    // bytes share a character.
    for (int b = 255; b >= 0; --b)
        table.fromUnicode.insert(table.toUnicode[b], static_cast<unsigned char>(b));
    return true;
}

const CodePageTable& currentTable() {
    // Built once, on first use; the language makes this initialization safe across threads, and
    // the table is constant afterwards.
    static const CodePageTable table = [] {
        CodePageTable t;
        if (!buildTable("WINDOWS-1252", t)) {
            // iconv without the Windows tables: Latin-1 is the closest identity mapping.
            t.name = "ISO-8859-1";
            for (int b = 0; b < 256; ++b) {
                t.toUnicode[b] = static_cast<char16_t>(b);
                t.fromUnicode.insert(static_cast<char16_t>(b), static_cast<unsigned char>(b));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray codePage() {
    return currentTable().name;
}

QString fromCodePage(const QByteArray& bytes) {
    QString text;
    appendFromCodePage(text, bytes.constData(), bytes.size());
    return text;
}

void appendFromCodePage(QString& text, const char* bytes, qsizetype size) {
    if (size <= 0)
        return;
    const CodePageTable& table = currentTable();
    const qsizetype old = text.size();
    // Grows the text once and fills the new part in place; what was there before is kept.
    text.resize(old + size);
    QChar* out = text.data() + old;
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(table.toUnicode[static_cast<unsigned char>(bytes[i])]);
}

QByteArray toCodePage(const QString& text) {
    const CodePageTable& table = currentTable();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the 16-bit range is one character: one '?'.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // For a surrogate pair the index now stands on the low half, which is not in the table, so
        // the pair gives a single '?'.
        bytes.append(static_cast<char>(table.fromUnicode.value(text[i].unicode(), '?')));
    }
    return bytes;
}

QString charactersOutsideCodePage(const QString& text) {
    const CodePageTable& table = currentTable();
    QString outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView character = QStringView(text).mid(i, length);
        // A pair is outside without a look-up, as the table holds single units only.
        if ((length == 2 || !table.fromUnicode.contains(text[i].unicode())) &&
            !outside.contains(character))
            outside.append(character);
        i += length - 1;
    }
    return outside;
}

QChar charFromCodePage(unsigned char byte) {
    return QChar(currentTable().toUnicode[byte]);
}

// Takes one 16-bit unit, so either half of a surrogate pair gives '?'.
char charToCodePage(QChar c) {
    return static_cast<char>(currentTable().fromUnicode.value(c.unicode(), '?'));
}

} // namespace platform
