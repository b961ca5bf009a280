/*
 * Edits a caller's ColorTable in place and matches colour set texts against the known schemas. The
 * setter and the reversal work on bytes found through colorOffset, and setColorChannel hands over
 * to copyBackgroundToOthers when one background is to be shared. Reverse stays out of that
 * sharing, both as source and as target.
 */
#include "organizer/core/run/color_table_ops.h"

#include <utility>

namespace organizer {

namespace {

constexpr int kSameBackgroundPairs[] = {cpNormal, cpBold, cpBlink, cpUrl};

void swapTextAndBackground(ColorTable& table, int pair) {
    for (int c = 0; c < 3; ++c)
        std::swap(table[colorOffset(pair, cpText, c)], table[colorOffset(pair, cpBackground, c)]);
}

} // namespace

void setColorChannel(ColorTable& table, int pair, ColorPart part, ColorChannel channel,
                     quint8 value, bool useSameBackground) {
    // The byte is stored before the copy below, which reads the whole background back from the
    // table and so spreads the new value too.
    table[colorOffset(pair, part, channel)] = value;
    if (part == cpBackground && useSameBackground && pair != cpReverse)
        copyBackgroundToOthers(table, pair);
}

void reverseColors(ColorTable& table, int pair, bool useSameBackground) {
    if (!useSameBackground) {
        swapTextAndBackground(table, pair);
        return;
    }
    // Reverse is swapped along with the other four here, so a second call restores the table.
    for (int p = cpNormal; p <= cpUrl; ++p)
        swapTextAndBackground(table, p);
}

void copyBackgroundToOthers(ColorTable& table, int pair) {
    if (pair == cpReverse)
        return;
    for (int target : kSameBackgroundPairs)
        for (int c = 0; c < 3; ++c)
            table[colorOffset(target, cpBackground, c)] = table[colorOffset(pair, cpBackground, c)];
}

bool sameBackgrounds(const ColorTable& table) {
    for (int target : kSameBackgroundPairs)
        for (int c = 0; c < 3; ++c)
            if (table[colorOffset(target, cpBackground, c)] !=
                table[colorOffset(cpNormal, cpBackground, c)])
                return false;
    return true;
}

int schemaIndexFor(const QByteArray& colorSetText, const QList<QByteArray>& schemaTexts,
                   const QByteArray& emulatorIniColors) {
    // Texts are compared byte for byte, and going backwards makes the last of several equal ones
    // win. Schemas come before the emulator's colours, so a text equal to both yields the schema's
    // index; with eight schemas the emulator's item is 8.
    for (qsizetype i = schemaTexts.size() - 1; i >= 0; --i)
        if (schemaTexts[i] == colorSetText)
            return int(i);
    if (emulatorIniColors == colorSetText)
        return int(schemaTexts.size());
    return -1;
}

QList<QByteArray> builtInSchemaTexts() {
    QList<QByteArray> texts;
    for (const ColorSchema& schema : kBuiltInSchemas)
        texts.append(schema.colors);
    return texts;
}

} // namespace organizer
