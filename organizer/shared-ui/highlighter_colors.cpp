/*
 * Changes a macro highlighter one attribute at a time through its setters: a single style bit, a
 * copy from another highlighter, or a return to the default values. The copy and the reset walk
 * the same attribute indexes and touch a background only at SpaceAttri.
 */
#include "organizer/shared-ui/highlighter_colors.h"

#include "organizer/core/settings/settings_rules.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

namespace organizer {

using zymacro::TSynZYMacroSyn;

void SetElementStyle(TSynZYMacroSyn& highlighter, int elementPosition, bool on, int styleBit) {
    const int attribute = attributeOfElement(elementPosition);
    if (attribute < 0 || styleBit < 0 || styleBit > 2)
        return;
    // The style is a bit mask: with style 1 and styleBit 2 the bit is 4, so switching on gives 5
    // and switching off gives 1 again.
    const int bit = 1 << styleBit;
    const int style = highlighter.attribute(attribute).style;
    highlighter.setAttributeStyle(attribute, on ? style | bit : style & ~bit);
}

void CopyHighlighterColors(const TSynZYMacroSyn& from, TSynZYMacroSyn& to) {
    for (int index = 0; index < TSynZYMacroSyn::AttributeCount; ++index) {
        const TSynZYMacroSyn::Attribute& source = from.attribute(index);
        to.setAttributeForeground(index, source.foreground);
        to.setAttributeStyle(index, source.style);
        if (index == TSynZYMacroSyn::SpaceAttri)
            to.setAttributeBackground(index, source.background);
    }
}

void resetHighlighterColors(TSynZYMacroSyn& highlighter, const QColor& windowColour) {
    for (int index = 0; index < TSynZYMacroSyn::AttributeCount; ++index) {
        const ElementDefault reset = highlighterResetColour(index);
        // An attribute without a default foreground gets an invalid QColor, which stands for no
        // colour.
        highlighter.setAttributeForeground(
            index,
            reset.foreground ? TSynZYMacroSyn::colorFromStored(*reset.foreground) : QColor());
        highlighter.setAttributeStyle(index, reset.style);
        if (index == TSynZYMacroSyn::SpaceAttri)
            highlighter.setAttributeBackground(index, windowColour);
    }
}

} // namespace organizer
