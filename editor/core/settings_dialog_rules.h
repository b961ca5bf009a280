#pragma once
// The rules of the editor's settings dialog below its widgets: the entries of the
// highlighter page's element list and what each one stands for, the style bits of the
// text-attribute boxes, the association choice of the General page's controls and the
// font families the font lists offer.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zysedit {

// What an element's "Change Color..." button changes.
enum class ElementColour {
    AttributeForeground,
    None, // the white space has no colour of its own
    SelectionForeground,
    SelectionBackground,
    ActiveLine,
    SpaceBackground,
};

struct SettingsElement {
    const char* caption;
    int attribute; // the highlighter attribute (TSynZYMacroSyn index), -1 for none
    ElementColour colour;
};

// The twelve entries: eight attributes of the highlighter, then four single colours.
inline constexpr int kElementCount = 12;
const SettingsElement& settingsElement(int index);
QStringList elementCaptions();

// The controls of the text-attribute group for an entry and its attribute's style bits.
struct ElementControls {
    bool styleBoxesEnabled = false;
    bool colourButtonEnabled = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ElementControls&) const = default;
};
ElementControls elementControlsFor(int index, int attributeStyle);

// The style with one bit (1 bold, 2 italic, 4 underline) set or cleared.
int styleWithBit(int style, int bit, bool on);

// The association choice of the General page: 1 interpreter opens, 2 editor opens, 4 edit
// verb; the radio buttons exclude each other, so 1 and 2 never come together.
std::uint8_t associationChoiceOf(bool openInInterpreter, bool openInEditor, bool editInEditor);

// The families the font lists offer, walked from the last to the first: a family with
// more than five sizes stays, with its sizes joined by blanks; one with five or fewer goes.
struct FontFamilies {
    QStringList names;
    QStringList sizeLists; // parallel to names
};
FontFamilies keepFontFamilies(const QStringList& families,
                              const std::function<QStringList(const QString&)>& sizesOf);

// "Reset Font" selects "Courier New"; where the list lacks it, the system's fixed-pitch
// family when listed, else the first family ("" for an empty list).
QString resetFontFamily(const QStringList& families, const QString& systemFixed);

// The entry of the font-name list that shows the font the editor draws with: the wanted
// family when listed; else the family the system draws it with (a missing "Courier New"
// is drawn by a substitute); else the system's fixed-pitch family; else the first entry.
// -1 for an empty list.
int fontInUseIndex(const QStringList& families, const QString& wanted, const QString& drawnWith,
                   const QString& systemFixed);

} // namespace zysedit
