#include "organizer/shared-ui/zymacro_highlighter.h"

#include "platform/codec.h"
#include "platform/registry.h"
#include "platform/system_colors.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace zymacro {

namespace {

constexpr quint32 kStoredNoColor = 0x1FFFFFFF;

struct AttributeDefault {
    const char* organizerName;
    const char* editorName;
    const char* editorDisplayName;
    QColor foreground;
    int style;
};

const AttributeDefault& attributeDefault(int index) {
    static const AttributeDefault defaults[TSynZYMacroSyn::AttributeCount] = {
        {"Comment", "Comment", "Comment", QColor(0, 128, 0), TSynZYMacroSyn::Italic},
        {"Macro", "Macro", "Macro", QColor(0, 128, 128), 0},
        {"Text", "Text", "Text", QColor(0, 0, 128), TSynZYMacroSyn::Bold},
        {"Labels", "Label", "Label", QColor(0, 0, 255), 0},
        {"WayfoldVars", "WayfoldVar", "Wayfold Variable", QColor(255, 0, 0), 0},
        {"Space", "Space", "Space", QColor(), 0},
        {"String", "String", "String", QColor(128, 0, 128), 0},
        {"Symbol", "Symbol", "Symbol", QColor(255, 0, 255), TSynZYMacroSyn::Bold},
        {"SysVars", "SystemVariable", "System Variable", QColor(128, 128, 0), 0},
    };
    return defaults[index];
}

// One line of the editor's bytes in the code page's 8-bit form, with the number of
// editor bytes behind each 8-bit character.
struct MappedLine {
    QByteArray text;
    QList<int> widths; // empty when every character is one editor byte
    // Editor bytes behind the characters from `from` up to `to`.
    int width(int from, int to) const {
        if (widths.isEmpty())
            return to - from;
        int sum = 0;
        for (int i = from; i < to; ++i)
            sum += widths[i];
        return sum;
    }
};

char codePageByte(char32_t cp) {
    if (cp < 0x80)
        return static_cast<char>(cp);
    if (cp > 0xFFFF)
        return '?';
    return platform::charToCodePage(QChar(static_cast<char16_t>(cp)));
}

// A run of one style at the end of the styles (the buffer was reserved for the pass).
void appendStyle(QByteArray& styles, int count, char style) {
    if (count <= 0)
        return;
    const qsizetype at = styles.size();
    styles.resize(at + count);
    std::memset(styles.data() + at, style, size_t(count));
}

// Where the tokens of a line can be read again from, for an edit at `edit`: the tokens
// before it keep their styles, and reading the line from its start up to the edit would
// cost as much as the line is long before it. A blank that a pass styled as white space
// and that a non-blank byte follows ends a white-space token there, and after such a token
// the tokenizer always starts afresh (no string, comment or label goes on across it): its
// tokens from that byte on are those a pass over the whole line gives. Both bytes come
// before the edit, so they are what that pass read. Near the line's start, or with no such
// blank close before the edit, the line is read from its start.
long tokensRestartAt(const char* line, long lineStart, long edit,
                     const std::function<int(long)>& styleAt) {
    constexpr long kNearStart = 256;
    constexpr long kLookBack = 4096;
    if (edit - lineStart <= kNearStart)
        return lineStart;
    for (long p = edit - 1; p > lineStart && edit - p <= kLookBack; --p) {
        if (line[p - 1 - lineStart] == ' ' &&
            static_cast<unsigned char>(line[p - lineStart]) > ' ' &&
            styleAt(p - 1) == TSynZYMacroSyn::SpaceAttri)
            return p;
    }
    return lineStart;
}

MappedLine mapLine(const QByteArray& bytes, bool utf8) {
    MappedLine out;
    // A line of ASCII alone, the usual case, is the same in both forms.
    if (std::all_of(bytes.cbegin(), bytes.cend(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.text = bytes;
        return out;
    }
    out.text.reserve(bytes.size());
    out.widths.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (!utf8) {
            out.text.append(b < 0x80 ? static_cast<char>(b)
                                     : codePageByte(QChar::fromLatin1(b).unicode()));
            out.widths.append(1);
            ++i;
            continue;
        }
        int len = 1;
        char32_t cp = b;
        if (b >= 0xC2 && b <= 0xF4) {
            len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            cp = b & (0x3F >> (len - 1));
            bool valid = i + len <= n;
            for (int k = 1; valid && k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            // Overlong, surrogate and out-of-range forms count as single invalid bytes,
            // as the editor shows them.
            if (valid && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                          (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
                valid = false;
            if (!valid) {
                len = 1;
                cp = 0xFFFD;
            }
        } else if (b >= 0x80) {
            cp = 0xFFFD;
        }
        out.text.append(codePageByte(cp));
        out.widths.append(len);
        i += len;
    }
    return out;
}

} // namespace

TSynZYMacroSyn::TSynZYMacroSyn(QObject* parent, Build build)
    : QsciLexerCustom(parent), build_(build),
      tokenizer_(build == Build::Editor ? zymacro::Dialect::Editor : zymacro::Dialect::Organizer,
                 &keywords_),
      baseFont_(QFontDatabase::systemFont(QFontDatabase::FixedFont)), filter_(defaultFilter()) {
    for (int i = 0; i < AttributeCount; ++i)
        attributes_[i] = defaultAttribute(build_, i);
    for (int i = 0; i < AttributeCount; ++i)
        refreshStyle(i);
}

TSynZYMacroSyn::Attribute TSynZYMacroSyn::defaultAttribute(Build build, int index) {
    const AttributeDefault& d = attributeDefault(index);
    Attribute a;
    a.storageName = QString::fromLatin1(build == Build::Editor ? d.editorName : d.organizerName);
    a.displayName =
        build == Build::Editor ? QString::fromLatin1(d.editorDisplayName) : a.storageName;
    a.foreground = d.foreground;
    a.style = d.style;
    return a;
}

bool TSynZYMacroSyn::LoadKeyFile(const QByteArray& text) {
    const bool ok =
        keywords_.LoadKeyFile(text, build_ == Build::Editor ? zymacro::KeyFileDialect::Editor
                                                            : zymacro::KeyFileDialect::Organizer);
    restyle();
    return ok;
}

bool TSynZYMacroSyn::loadKeyFileFrom(const QString& path) {
    const bool ok = keywords_.loadKeyFileFrom(path, build_ == Build::Editor
                                                        ? zymacro::KeyFileDialect::Editor
                                                        : zymacro::KeyFileDialect::Organizer);
    restyle();
    return ok;
}

void TSynZYMacroSyn::Assign(const TSynZYMacroSyn& other) {
    if (&other == this)
        return;
    for (int i = 0; i < AttributeCount; ++i) {
        Attribute a = other.attributes_[i];
        a.storageName = attributes_[i].storageName;
        a.displayName = attributes_[i].displayName;
        attributes_[i] = a;
    }
    filter_ = other.filter_;
    baseFont_ = other.baseFont_;
    // The table is copied whole: key words without their sections would classify
    // nothing, or by another file's line numbers.
    if (build_ == Build::Organizer)
        keywords_ = other.keywords_;
    for (int i = 0; i < AttributeCount; ++i)
        refreshStyle(i);
    restyle();
}

void TSynZYMacroSyn::setAttribute(int index, const Attribute& attribute) {
    if (index < 0 || index >= AttributeCount)
        return;
    attributes_[index] = attribute;
    refreshStyle(index);
}

void TSynZYMacroSyn::setAttributeForeground(int index, const QColor& color) {
    if (index < 0 || index >= AttributeCount)
        return;
    attributes_[index].foreground = color;
    refreshStyle(index);
}

void TSynZYMacroSyn::setAttributeBackground(int index, const QColor& color) {
    if (index < 0 || index >= AttributeCount)
        return;
    attributes_[index].background = color;
    refreshStyle(index);
}

void TSynZYMacroSyn::setAttributeStyle(int index, int style) {
    if (index < 0 || index >= AttributeCount)
        return;
    attributes_[index].style = style & (Bold | Italic | Underline);
    refreshStyle(index);
}

void TSynZYMacroSyn::resetAttributes() {
    for (int i = 0; i < AttributeCount; ++i) {
        attributes_[i] = defaultAttribute(build_, i);
        refreshStyle(i);
    }
}

int TSynZYMacroSyn::GetDefaultAttribute(int packIndex) const {
    switch (packIndex) {
    case 0:
        return CommentAttri;
    case 1:
        return IdentifierAttri;
    case 2:
        return KeyAttri;
    case 3:
        return StringAttri;
    case 4:
        return SpaceAttri;
    case 5:
        return SymbolAttri;
    default:
        return -1;
    }
}

int TSynZYMacroSyn::GetTokenAttribute(TokenKind kind) const {
    switch (kind) {
    case TokenKind::tkComment:
        return CommentAttri;
    case TokenKind::tkUnknown:
        return build_ == Build::Editor ? kNoAttributeStyle : IdentifierAttri;
    case TokenKind::tkIdentifier:
        return IdentifierAttri;
    case TokenKind::tkKey:
        return KeyAttri;
    case TokenKind::tkLabel:
        return LabelsAttri;
    case TokenKind::tkWayfoldVar:
        return WayfoldVarsAttri;
    case TokenKind::tkSpace:
        return SpaceAttri;
    case TokenKind::tkString:
        return StringAttri;
    case TokenKind::tkSymbol:
        return SymbolAttri;
    case TokenKind::tkSysVar:
        return SysVarsAttri;
    case TokenKind::tkNull:
    case TokenKind::tkNumber:
        break;
    }
    return kNoAttributeStyle;
}

void TSynZYMacroSyn::setBaseFont(const QFont& font) {
    baseFont_ = font;
    for (int i = 0; i < AttributeCount; ++i)
        refreshStyle(i);
}

QFont TSynZYMacroSyn::fontFor(int style) const {
    QFont f = baseFont_;
    if (style >= 0 && style < AttributeCount) {
        const int bits = attributes_[style].style;
        f.setBold(bits & Bold);
        f.setItalic(bits & Italic);
        f.setUnderline(bits & Underline);
    }
    return f;
}

void TSynZYMacroSyn::refreshStyle(int index) {
    const Attribute& a = attributes_[index];
    setColor(a.foreground.isValid() ? a.foreground : QsciLexer::defaultColor(), index);
    setPaper(a.background.isValid() ? a.background : QsciLexer::defaultPaper(), index);
    setFont(fontFor(index), index);
}

quint32 TSynZYMacroSyn::colorToStored(const QColor& color) {
    if (!color.isValid())
        return kStoredNoColor;
    return platform::colorRef(color);
}

QColor TSynZYMacroSyn::colorFromStored(quint32 value) {
    if (value & 0xFF000000u || value == kStoredNoColor)
        return QColor(); // no colour, or a system colour this build does not keep
    return platform::colorFromRef(value);
}

platform::Outcome<> TSynZYMacroSyn::saveAttributes(HighlighterAttributeStore& store) const {
    for (const Attribute& a : attributes_) {
        const std::pair<QString, quint32> values[] = {
            {QStringLiteral("Background"), colorToStored(a.background)},
            {QStringLiteral("Foreground"), colorToStored(a.foreground)},
            {QStringLiteral("Style"), quint32(a.style)},
        };
        for (const auto& [name, value] : values) {
            if (platform::Outcome<> written = store.writeValue(a.storageName, name, value);
                !written)
                return written;
        }
    }
    return {};
}

void TSynZYMacroSyn::loadAttributes(HighlighterAttributeStore& store) {
    for (int i = 0; i < AttributeCount; ++i) {
        Attribute& a = attributes_[i];
        if (const auto v = store.readValue(a.storageName, QStringLiteral("Background")))
            a.background = colorFromStored(*v);
        if (const auto v = store.readValue(a.storageName, QStringLiteral("Foreground")))
            a.foreground = colorFromStored(*v);
        if (const auto v = store.readValue(a.storageName, QStringLiteral("Style")))
            a.style = int(*v) & (Bold | Italic | Underline);
        refreshStyle(i);
    }
}

std::optional<quint32> RegistryAttributeStore::readValue(const QString& subKey,
                                                         const QString& name) {
    platform::RegistryKey key;
    if (!key.open(baseKey_ + QLatin1Char('\\') + subKey, false))
        return std::nullopt;
    const auto value = key.readInteger(name);
    return value ? std::optional<quint32>(static_cast<quint32>(*value)) : std::nullopt;
}

platform::Outcome<> RegistryAttributeStore::writeValue(const QString& subKey, const QString& name,
                                                       quint32 value) {
    platform::RegistryKey key;
    if (!key.open(baseKey_ + QLatin1Char('\\') + subKey, true))
        return platform::fail(key.lastError(), name);
    return key.writeInteger(name, static_cast<std::int32_t>(value));
}

platform::Outcome<> TSynZYMacroSyn::saveToRegistry(const QString& baseKey) const {
    RegistryAttributeStore store(baseKey);
    return saveAttributes(store);
}

void TSynZYMacroSyn::loadFromRegistry(const QString& baseKey) {
    RegistryAttributeStore store(baseKey);
    loadAttributes(store);
}

QString TSynZYMacroSyn::GetSampleSource() const {
    const QString first = build_ == Build::Editor
                              ? QStringLiteral("/* Sample source for the demo highlighter */")
                              : QStringLiteral("{ Sample source for the demo highlighter }");
    return first + QStringLiteral("\r\n"
                                  "; Telnet login to $connection$ as $user$\r\n"
                                  "connect 'host.example:23 /nossh'\r\n"
                                  "setsync 1\r\n"
                                  "settitle 'Login'\r\n"
                                  ":login\r\n"
                                  "wait 'login:'\r\n"
                                  "sendln '$user$'\r\n"
                                  "wait 'assword:'\r\n"
                                  "passwordbox 'Enter password' 'Login'\r\n"
                                  "sendln inputstr\r\n");
}

QString TSynZYMacroSyn::GetLanguageName() const {
    return QString::fromLatin1(language());
}

const char* TSynZYMacroSyn::language() const {
    return build_ == Build::Editor ? "Zentyr Macro" : "Zentyr Macro ";
}

QString TSynZYMacroSyn::description(int style) const {
    if (style < 0 || style >= AttributeCount)
        return QString();
    return attributes_[style].displayName;
}

QColor TSynZYMacroSyn::defaultColor(int style) const {
    const QColor c =
        style >= 0 && style < AttributeCount ? attributeDefault(style).foreground : QColor();
    return c.isValid() ? c : QsciLexer::defaultColor();
}

QFont TSynZYMacroSyn::defaultFont(int style) const {
    QFont f = baseFont_;
    if (style >= 0 && style < AttributeCount) {
        f.setBold(attributeDefault(style).style & Bold);
        f.setItalic(attributeDefault(style).style & Italic);
    }
    return f;
}

QColor TSynZYMacroSyn::defaultPaper(int /*style*/) const {
    return QsciLexer::defaultPaper();
}

void TSynZYMacroSyn::restyle() {
    if (QsciScintilla* ed = editor()) {
        const int length = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        fullPass_ = true;
        styleText(0, length);
        fullPass_ = false;
    }
}

void TSynZYMacroSyn::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    using Sci = QsciScintillaBase;
    const long docLength = ed->SendScintilla(Sci::SCI_GETLENGTH);
    const int lineCount = int(ed->SendScintilla(Sci::SCI_GETLINECOUNT));
    const bool utf8 = ed->isUtf8();
    int line = int(ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, qMax(0, start)));
    int range = line > 0 ? int(ed->SendScintilla(Sci::SCI_GETLINESTATE, line - 1)) : 0;
    long lineStart = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const int firstLine = line;
    const long firstLineEnd =
        line + 1 < lineCount ? ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1) : docLength;
    // After an edit the control asks for the edit's line from its start: the text before
    // the edit keeps its styles, and the text after it keeps them too once the new tokens
    // meet the old ones again. On a long line only the part around the edit is styled
    // again, not the whole line with every key. A whole pass (new key words) styles all.
    const long unstyled = ed->SendScintilla(Sci::SCI_GETENDSTYLED);
    const bool resume = !fullPass_ && unstyled > lineStart && unstyled < firstLineEnd;
    // Styles are written from the first token that reaches the edit (the one that ends
    // where it starts included: the edit may have made it longer); -1 until it is known.
    long emitFrom = resume ? -1 : lineStart;
    if (!resume)
        startStyling(int(lineStart));
    const auto styleAt = [ed](long position) {
        return int(ed->SendScintilla(Sci::SCI_GETSTYLEAT, position));
    };

    // The document's own bytes from the first line on: styling leaves the text alone, so
    // the pointer stays valid for the whole pass and no line is copied out of the control.
    // Asked for from that line on, the control moves its gap only out of this range (the
    // text between the line and the last edit), not past the whole rest of the document.
    const long firstStart = lineStart;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the control answers with the address
    const char* fromFirst = reinterpret_cast<const char*>(
        ed->SendScintilla(Sci::SCI_GETRANGEPOINTER, firstStart, docLength - firstStart));
    // Far into a long line its tokens are read from shortly before the edit, in the
    // range a white-space token leaves.
    const long tokensFrom =
        resume ? tokensRestartAt(fromFirst, lineStart, unstyled, styleAt) : lineStart;
    if (tokensFrom > lineStart)
        range = zymacro::rsNormal;
    // The style runs of every line go to the control in one message at the end: each
    // styling message is a change notification of its own.
    QByteArray styles;
    styles.reserve(qMax(0L, qMin(long(end), firstLineEnd) - (resume ? unstyled : lineStart)));
    const auto flush = [&] {
        if (!styles.isEmpty())
            ed->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                              styles.constData());
        styles.clear();
    };
    for (; line < lineCount; ++line) {
        const long lineEnd = line + 1 < lineCount
                                 ? ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1)
                                 : docLength;
        const long from = line == firstLine ? tokensFrom : lineStart;
        const QByteArray bytes =
            QByteArray::fromRawData(fromFirst + (from - firstStart), qsizetype(lineEnd - from));
        const MappedLine mapped = mapLine(bytes, utf8);

        tokenizer_.SetRange(range);
        tokenizer_.SetLine(mapped.text, line);
        int styledChars = 0;
        long at = from; // the byte where the next token starts
        // The byte after a token that ended where an old one did, in the old one's style.
        long meeting = -1;
        bool met = false;
        const auto put = [&](int count, char style) {
            // Tokens before the edit keep the styles they have.
            if (emitFrom < 0 && at + count >= unstyled) {
                emitFrom = at;
                startStyling(int(at));
            }
            if (emitFrom >= 0)
                appendStyle(styles, count, style);
            at += count;
        };
        while (!tokenizer_.GetEol()) {
            const int from = tokenizer_.GetTokenPos();
            const int to = from + tokenizer_.tokenLength();
            const int width = mapped.width(from, to);
            const char style = static_cast<char>(GetTokenAttribute(tokenizer_.GetTokenKind()));
            const long tokenStart = at;
            put(width, style);
            styledChars = to;
            tokenizer_.Next();
            if (!resume || line != firstLine || at <= unstyled || at >= lineEnd)
                continue;
            const bool normal = tokenizer_.GetRange() == zymacro::rsNormal;
            // A second token in its old style after a first one ending at an old boundary:
            // from here on the old tokens come again.
            if (meeting == tokenStart && normal && styleAt(at) != styleAt(at - 1)) {
                bool same = true;
                for (long b = tokenStart; same && b < at; ++b)
                    same = styleAt(b) == style;
                if (same) {
                    met = true;
                    break;
                }
            }
            meeting = normal && styleAt(at - 1) == style && styleAt(at) != style ? at : -1;
        }
        if (met) {
            // The rest of the line and its carried range stay as they are.
            flush();
            startStyling(int(lineEnd));
            range = int(ed->SendScintilla(Sci::SCI_GETLINESTATE, line));
            lineStart = lineEnd;
            if (lineEnd >= end)
                break;
            continue;
        }
        put(mapped.width(styledChars, int(mapped.text.size())),
            static_cast<char>(kNoAttributeStyle));

        const int newRange = tokenizer_.GetRange();
        const int oldRange = int(ed->SendScintilla(Sci::SCI_GETLINESTATE, line));
        if (newRange != oldRange)
            ed->SendScintilla(Sci::SCI_SETLINESTATE, line, newRange);
        range = newRange;
        lineStart = lineEnd;
        // Past the asked-for text, go on only while the carried range still changes.
        if (lineEnd >= end && oldRange == newRange)
            break;
    }
    // The tokenizer must not keep pointing into the control's buffer.
    tokenizer_.SetLine(QByteArray(), 0);
    flush();
}

} // namespace zymacro
