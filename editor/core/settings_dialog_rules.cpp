/*
 * Answers the settings dialog's questions as plain functions over values, with no widget and no
 * state kept between calls. One constant table ties a list row to its caption, attribute index and
 * kind of colour. The captions and the control states are both read from it, so a row and its
 * controls agree. The other functions pack check boxes into bits and choose fonts from lists the
 * caller supplies.
 */
#include "editor/core/settings_dialog_rules.h"

namespace zysedit {

namespace {

// Attribute indices of the macro highlighter (its creation order).
enum : int {
    // The numbers skip 4, an attribute no row of the table below refers to.
    Comment = 0,
    Identifier = 1,
    Key = 2,
    Labels = 3,
    Space = 5,
    String = 6,
    Symbol = 7,
    SysVars = 8,
};

// The row order matters: callers pass a position in this table, and elementCaptions() lists the
// captions in the same order.
const SettingsElement kElements[kElementCount] = {
    {"Reserved word", Key, ElementColour::AttributeForeground},
    {"Identifier", Identifier, ElementColour::AttributeForeground},
    {"String", String, ElementColour::AttributeForeground},
    {"WhiteSpace", Space, ElementColour::None},
    {"Label", Labels, ElementColour::AttributeForeground},
    {"System variable", SysVars, ElementColour::AttributeForeground},
    {"Comment", Comment, ElementColour::AttributeForeground},
    {"Operation", Symbol, ElementColour::AttributeForeground},
    {"Selected color foreground", -1, ElementColour::SelectionForeground},
    {"Selected color background", -1, ElementColour::SelectionBackground},
    {"Active line color", -1, ElementColour::ActiveLine},
    {"Background color", -1, ElementColour::SpaceBackground},
};

} // namespace

const SettingsElement& settingsElement(int index) {
    // An index out of range gives the first row, so the returned reference is valid even for -1 or
    // 12.
    return kElements[index < 0 || index >= kElementCount ? 0 : index];
}

QStringList elementCaptions() {
    QStringList captions;
    for (const SettingsElement& each : kElements)
        captions << QString::fromLatin1(each.caption);
    return captions;
}

ElementControls elementControlsFor(int index, int attributeStyle) {
    ElementControls controls;
    if (index < 0 || index >= kElementCount)
        return controls;
    const SettingsElement& element = kElements[index];
    // The two flags are independent: "WhiteSpace" has style boxes but no colour, the last four
    // rows have a colour but no style boxes.
    controls.styleBoxesEnabled = element.attribute >= 0;
    controls.colourButtonEnabled = element.colour != ElementColour::None;
    if (controls.styleBoxesEnabled) {
        // Style 5 (1 + 4) ticks bold and underline and leaves italic clear.
        controls.bold = attributeStyle & 1;
        controls.italic = attributeStyle & 2;
        controls.underline = attributeStyle & 4;
    }
    return controls;
}

int styleWithBit(int style, int bit, bool on) {
    return on ? style | bit : style & ~bit;
}

std::uint8_t associationChoiceOf(bool openInInterpreter, bool openInEditor, bool editInEditor) {
    std::uint8_t choice = 0;
    if (openInInterpreter)
        choice = 1;
    else if (openInEditor)
        choice = 2;
    // The edit verb is added to either choice: editor opens plus edit gives 2 | 4 = 6.
    if (editInEditor)
        choice |= 4;
    return choice;
}

FontFamilies keepFontFamilies(const QStringList& families,
                              const std::function<QStringList(const QString&)>& sizesOf) {
    FontFamilies kept;
    // Walking backwards and prepending leaves the kept families in their original order.
    for (qsizetype i = families.size() - 1; i >= 0; --i) {
        const QStringList sizes = sizesOf(families.at(i));
        if (sizes.size() > 5) {
            kept.names.prepend(families.at(i));
            kept.sizeLists.prepend(sizes.join(QLatin1Char(' ')));
        }
    }
    return kept;
}

QString resetFontFamily(const QStringList& families, const QString& systemFixed) {
    const QString courier = QStringLiteral("Courier New");
    if (families.contains(courier) || families.isEmpty())
        return families.isEmpty() ? QString() : courier;
    if (!systemFixed.isEmpty() && families.contains(systemFixed))
        return systemFixed;
    return families.first();
}

int fontInUseIndex(const QStringList& families, const QString& wanted, const QString& drawnWith,
                   const QString& systemFixed) {
    if (families.isEmpty())
        return -1;
    for (const QString& family : {wanted, drawnWith, systemFixed}) {
        const qsizetype index = family.isEmpty() ? -1 : families.indexOf(family);
        if (index >= 0)
            return int(index);
    }
    return 0;
}

} // namespace zysedit
