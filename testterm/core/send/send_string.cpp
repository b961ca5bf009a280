/*
 * Encodes the text of a send line into bytes, either as rows of hex digits or as text with
 * escapes. The text form runs a state machine: each character gets a class, the class and the
 * current state select an action from one table and the following state from another. Characters
 * of an unfinished escape gather in a buffer that is emptied when the escape ends. Failures come
 * back as a message and a caption, and bytes encoded before the error are dropped.
 */
#include "testterm/core/send/send_string.h"

#include "testterm/core/send/byte_text.h"
#include "testterm/core/send/control_names.h"

namespace kestrum {

namespace {

// Digits and hex letters are separate classes because a letter may continue "$" but not "#". The
// order of these values is the row order of both tables.
enum CharClass { Digit, HexLetter, Hash, Dollar, Less, Greater, Other };
// The order is the column order of both tables. Dec1 and Dec2 mean one or two decimal digits read,
// Hex1 one hex digit; a text may end only in Plain.
enum State { Plain, AfterHash, Dec1, Dec2, AfterDollar, Hex1, AfterLess, InName };
enum Action { None, Emit, Collect, EndDecimal, EndHex, EndName, FormatError = 10 };

// Rows: character class; columns: state.
constexpr State kNextState[7][8] = {
    {Plain, Dec1, Dec2, Plain, Hex1, Plain, InName, InName},        // digit
    {Plain, Plain, Plain, Plain, Hex1, Plain, InName, InName},      // hex letter
    {AfterHash, Plain, Plain, Plain, Plain, Plain, Plain, Plain},   // '#'
    {AfterDollar, Plain, Plain, Plain, Plain, Plain, Plain, Plain}, // '$'
    {AfterLess, Plain, Plain, Plain, Plain, Plain, Plain, Plain},   // '<'
    {Plain, Plain, Plain, Plain, Plain, Plain, Plain, Plain},       // '>'
    {Plain, Plain, Plain, Plain, Plain, Plain, InName, InName},     // other
};

// Same layout as kNextState, and the two must be changed together. For "$6F" the actions are None,
// Collect and EndHex while the state goes AfterDollar, Hex1, Plain. A doubled "#", "$" or "<"
// emits its second character. A lone '>' is ordinary text, but directly after '<' it is a format
// error, so a name has at least one character.
constexpr Action kAction[7][8] = {
    {Emit, Collect, Collect, EndDecimal, Collect, EndHex, Collect, Collect},
    {Emit, FormatError, FormatError, FormatError, Collect, EndHex, Collect, Collect},
    {None, Emit, FormatError, FormatError, FormatError, FormatError, FormatError, FormatError},
    {None, FormatError, FormatError, FormatError, Emit, FormatError, FormatError, FormatError},
    {None, FormatError, FormatError, FormatError, FormatError, FormatError, Emit, FormatError},
    {Emit, FormatError, FormatError, FormatError, FormatError, FormatError, FormatError, EndName},
    {Emit, FormatError, FormatError, FormatError, FormatError, FormatError, Collect, Collect},
};

CharClass classOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return Digit;
    if ((u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f'))
        return HexLetter;
    switch (u) {
    case '#':
        return Hash;
    case '$':
        return Dollar;
    case '<':
        return Less;
    case '>':
        return Greater;
    default:
        return Other;
    }
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The position in kControlNames is the code itself, so "lf" gives 10. XON and XOFF are not in that
// table and are first renamed to DC1 and DC3, codes 17 and 19.
std::optional<unsigned char> controlCode(const QString& name) {
    QString upper = name.toUpper();
    if (upper == QLatin1String("XON"))
        upper = QStringLiteral("DC1");
    else if (upper == QLatin1String("XOFF"))
        upper = QStringLiteral("DC3");
    for (size_t i = 0; i < kControlNames.size(); ++i) {
        if (upper == QLatin1String(kControlNames[i].data(), qsizetype(kControlNames[i].size())))
            return static_cast<unsigned char>(i);
    }
    return std::nullopt;
}

SendStringResult failure(QString text, QString caption) {
    return platform::fail(std::move(text), std::move(caption));
}

SendStringResult formatError() {
    return failure(sendStringUsageText(), QStringLiteral("Macro string format error"));
}

SendStringResult parseHex(const QString& text) {
    // Every digit of the edit counts: a full edit of 1024 digits is a valid 512-byte row.
    QString digits = text;
    // Blanks go before the digits are paired, so "4 8" is the single byte 0x48. Other white space
    // stays and fails as a bad digit.
    digits.remove(QLatin1Char(' '));
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const int high = hexValue(digits[i]);
        const int low = hexValue(digits[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    // One test catches an odd digit count and a bad digit, since both leave digits unused: "48 65
    // 7" gives two bytes from five digits, and 4 is not 5. An empty edit is refused too, whereas
    // parseText accepts an empty text and returns no bytes.
    if (bytes.isEmpty() || bytes.size() * 2 != digits.size())
        return failure(sendStringUsageText(), QStringLiteral("Hexadecimal data format error"));
    return bytes;
}

SendStringResult parseText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    QString collected;
    State state = Plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond 16 bits (a surrogate pair) is one character, as typed keys
        // and clipboard text count it: one '?' on the wire.
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // A high surrogate falls into Other, so the first half decides for the whole pair.
        const CharClass cls = classOf(c);
        switch (kAction[cls][state]) {
        case None:
            break;
        case Emit:
            bytes.append(pair ? '?' : byteFromChar(c.unicode()));
            break;
        // Both halves are kept, so that the message about an unknown name can show the character
        // intact.
        case Collect:
            collected.append(c);
            if (pair)
                collected.append(text[i + 1]);
            break;
        case EndDecimal: {
            collected.append(c);
            // The tables let exactly three ASCII digits get here, so the conversion cannot fail
            // and the value is 0 to 999: "#065" gives 65, while "#256" is refused below.
            const int value = collected.toInt();
            if (value >= 256)
                return failure(QStringLiteral("Decimal number ") + collected +
                                   QStringLiteral(" not valid value ASCII char!"),
                               QStringLiteral("Send"));
            bytes.append(char(value));
            collected.clear();
            break;
        }
        case EndHex:
            collected.append(c);
            // Both characters were classed as hex digits on the way here, so hexValue cannot
            // return -1: "$6F" gives 6 * 16 + 15 = 111.
            bytes.append(char(hexValue(collected[0]) * 16 + hexValue(collected[1])));
            collected.clear();
            break;
        case EndName: {
            const auto code = controlCode(collected);
            if (!code)
                return failure(QStringLiteral("ASCII name <") + collected +
                                   QStringLiteral("> not exists!"),
                               QStringLiteral("Send"));
            bytes.append(char(*code));
            collected.clear();
            break;
        }
        case FormatError:
            return formatError();
        }
        // Comes after the action, which has to be chosen by the state before this character.
        state = kNextState[cls][state];
        // The low half was handled together with the high one and must not be classified again.
        if (pair)
            ++i;
    }
    // The text ended inside an escape, as "AB#12" does in Dec2.
    if (state != Plain)
        return formatError();
    return bytes;
}

} // namespace

QString sendEditHint() {
    return QStringLiteral(
        "Add sending string. You may add any ASCII character by using #xxx, $xx or <ASCII "
        "name> format. You must use ##, $$ and <<. Hexadecimal data is in format  XXYYZZ .. "
        "or XX YY ZZ ...");
}

QString sendStringUsageText() {
    return QStringLiteral(
        "Use ASCII directly, to transmit chars \"#\",\"$\" and \"<\" you have to double them "
        "(to transmit \"T#B\" insert \"T##B\" e.g.) With checked \"HEX\" you can insert "
        "\"48 65 79 20 59 6F 75\" or without spaces \"48657920596F75\" to transmit \"Hey "
        "You\". You can also send HEXa characters with \"$\" prefix (\"Hey Y$6Fu\" e.g.) or "
        "DECIMAL numbers with \"#\" prefix (\"Hey Y#111u\" e.g.) Special ASCII sequences you "
        "can send as <LF>, <NUL>, <Xon>, and that's continue...");
}

SendStringResult parseSendString(const QString& text, bool hex) {
    return hex ? parseHex(text) : parseText(text);
}

} // namespace kestrum
