#pragma once
// The ZYS macro-language highlighter for QScintilla editors. Its styling runs the
// widget-free tokenizer over the 8-bit form of each line, so positions are mapped between
// the editor's UTF-8 bytes and the code page's single bytes.
#include "organizer/core/macro/keyword_file.h"
#include "organizer/core/macro/macro_tokenizer.h"
#include "platform/outcome.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>

class QsciScintilla;

namespace zymacro {

// Where attributes are saved and loaded: one sub-key per attribute (its storage name),
// each with the 32-bit values "Foreground", "Background" and "Style".
class HighlighterAttributeStore {
public:
    virtual ~HighlighterAttributeStore() = default;
    virtual std::optional<quint32> readValue(const QString& subKey, const QString& name) = 0;
    virtual platform::Outcome<> writeValue(const QString& subKey, const QString& name,
                                           quint32 value) = 0;
};

// The attribute store in the per-user registry, below a key such as "Software\Wayfold".
class RegistryAttributeStore : public HighlighterAttributeStore {
public:
    explicit RegistryAttributeStore(const QString& baseKey) : baseKey_(baseKey) {}
    std::optional<quint32> readValue(const QString& subKey, const QString& name) override;
    platform::Outcome<> writeValue(const QString& subKey, const QString& name,
                                   quint32 value) override;

private:
    QString baseKey_;
};

class TSynZYMacroSyn : public QsciLexerCustom {
    Q_OBJECT
public:
    // The organizer's build and the macro editor's newer one differ in a few rules and in
    // three attribute names.
    enum class Build { Organizer, Editor };

    // Attributes in creation order; the index is also the QScintilla style number.
    enum AttributeIndex {
        CommentAttri,
        IdentifierAttri,
        KeyAttri,
        LabelsAttri,
        WayfoldVarsAttri, // the editor's WayfoldVarAttri
        SpaceAttri,
        StringAttri,
        SymbolAttri,
        SysVarsAttri, // the editor's SysVarAttri
        AttributeCount
    };
    // The style of text painted without an attribute (end of line, and in the editor's
    // build unknown characters and words of no section).
    static constexpr int kNoAttributeStyle = AttributeCount;

    // Style bits of an attribute, as stored.
    enum StyleBit { Bold = 1, Italic = 2, Underline = 4 };

    struct Attribute {
        QString storageName;
        QString displayName;
        QColor foreground; // invalid: no colour of its own
        QColor background; // invalid: no colour of its own
        int style = 0;     // StyleBit flags
        bool operator==(const Attribute&) const = default;
    };

    explicit TSynZYMacroSyn(QObject* parent = nullptr, Build build = Build::Organizer);

    Build build() const { return build_; }

    // Key words. The organizer hands over the file's text; the editor loads the file.
    bool LoadKeyFile(const QByteArray& text);
    bool loadKeyFileFrom(const QString& path);
    int GetKeywordHelpId(const QByteArray& word) const { return keywords_.GetKeywordHelpId(word); }
    bool IsWayfoldKeyword(const QByteArray& word) const { return keywords_.IsWayfoldKeyword(word); }
    const zymacro::KeywordTable& keywordTable() const { return keywords_; }

    // Copies attributes, filter and font of another instance; the organizer's build also
    // copies its key-word table.
    void Assign(const TSynZYMacroSyn& other);

    // Attributes.
    const Attribute& attribute(int index) const { return attributes_.at(index); }
    void setAttribute(int index, const Attribute& attribute);
    void setAttributeForeground(int index, const QColor& color);
    void setAttributeBackground(int index, const QColor& color);
    void setAttributeStyle(int index, int style);
    void resetAttributes();
    static Attribute defaultAttribute(Build build, int index);
    // The attribute of the pack's standard indices (0 comment, 1 identifier, 2 key word,
    // 3 string, 4 white space, 5 symbol); -1 for others.
    int GetDefaultAttribute(int packIndex) const;
    // The attribute that paints a token kind, or NoAttributeStyle.
    int GetTokenAttribute(zymacro::TokenKind kind) const;

    // The font every attribute starts from; styles add bold, italic and underline.
    void setBaseFont(const QFont& font);
    QFont baseFont() const { return baseFont_; }

    // Saving and loading of the attributes. A missing or unreadable value keeps what the
    // attribute has; saving stops at the first failing write, which it returns.
    platform::Outcome<> saveAttributes(HighlighterAttributeStore& store) const;
    void loadAttributes(HighlighterAttributeStore& store);
    platform::Outcome<> saveToRegistry(const QString& baseKey) const;
    void loadFromRegistry(const QString& baseKey);
    // Windows colour numbers (0x00BBGGRR) as stored; no colour is 0x1FFFFFFF.
    static quint32 colorToStored(const QColor& color);
    static QColor colorFromStored(quint32 value);

    QString GetSampleSource() const;
    QString GetLanguageName() const;
    QString GetFriendlyLanguageName() const { return GetLanguageName(); }
    static QString defaultFilter() { return QStringLiteral("Zentyr Macro files (*.zys)|*.zys"); }
    QString filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    bool IsFilterStored() const { return filter_ != defaultFilter(); }

    // QsciLexer.
    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;
    void styleText(int start, int end) override;

    // Styles the whole document again (after new key words).
    void restyle();

private:
    void refreshStyle(int index);
    QFont fontFor(int style) const;

    Build build_;
    zymacro::KeywordTable keywords_;
    zymacro::ZYMacroTokenizer tokenizer_;
    std::array<Attribute, AttributeCount> attributes_;
    QFont baseFont_;
    QString filter_;
    bool fullPass_ = false; // restyle(): every style again, none kept
};

} // namespace zymacro
