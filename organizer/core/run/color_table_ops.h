#pragma once
// What the colour page does to a ColorTable: reading and storing one channel, reversing
// colours, giving several attributes one background, and finding the schema a table
// matches.
#include "organizer/core/run/colors.h"

#include <QByteArray>
#include <QList>

namespace organizer {

enum ColorPart { cpText = 0, cpBackground = 1 };
enum ColorChannel { ccRed = 0, ccGreen = 1, ccBlue = 2 };

// Byte of attribute `pair`, part and channel: pair * 6 + part * 3 + channel.
constexpr int colorOffset(int pair, int part, int channel) {
    return pair * 6 + part * 3 + channel;
}

// Stores one channel of one attribute's text or background. With `useSameBackground`,
// a background channel of any attribute but Reverse then gives that attribute's whole
// background to Normal, Bold, Blink and URL.
void setColorChannel(ColorTable& table, int pair, ColorPart part, ColorChannel channel,
                     quint8 value, bool useSameBackground);

// Exchanges text and background colours: of the attribute, or of all five attributes
// with `useSameBackground`.
void reverseColors(ColorTable& table, int pair, bool useSameBackground);

// The attribute's background copied to Normal, Bold, Blink and URL; nothing for Reverse.
void copyBackgroundToOthers(ColorTable& table, int pair);

// True when Normal, Bold, Blink and URL have one background.
bool sameBackgrounds(const ColorTable& table);

// The schema box's item for a colour set text: the last of the built-in schema texts
// equal to it; else, when `emulatorIniColors` equals it, `schemaTexts.size()` (the box's
// last item, "from zentyr.ini file"); else -1.
int schemaIndexFor(const QByteArray& colorSetText, const QList<QByteArray>& schemaTexts,
                   const QByteArray& emulatorIniColors);
// The texts of the built-in schemas in the box's order.
QList<QByteArray> builtInSchemaTexts();

} // namespace organizer
