#include "organizer/core/run/color_table_ops.h"

#include <utility>

namespace organizer {

namespace {

constexpr int SameBackgroundPairs[] = {cpNormal, cpBold, cpBlink, cpUrl};

void swapTextAndBackground(ColorTable& table, int pair) {
    for (int c = 0; c < 3; ++c)
        std::swap(table[ColorOffset(pair, cpText, c)], table[ColorOffset(pair, cpBackground, c)]);
}

} // namespace

void SetColorChannel(ColorTable& table, int pair, ColorPart part, ColorChannel channel,
                     quint8 value, bool useSameBackground) {
    table[ColorOffset(pair, part, channel)] = value;
    if (part == cpBackground && useSameBackground && pair != cpReverse)
        CopyBackgroundToOthers(table, pair);
}

void ReverseColors(ColorTable& table, int pair, bool useSameBackground) {
    if (!useSameBackground) {
        swapTextAndBackground(table, pair);
        return;
    }
    for (int p = cpNormal; p <= cpUrl; ++p)
        swapTextAndBackground(table, p);
}

void CopyBackgroundToOthers(ColorTable& table, int pair) {
    if (pair == cpReverse)
        return;
    for (int target : SameBackgroundPairs)
        for (int c = 0; c < 3; ++c)
            table[ColorOffset(target, cpBackground, c)] = table[ColorOffset(pair, cpBackground, c)];
}

bool SameBackgrounds(const ColorTable& table) {
    for (int target : SameBackgroundPairs)
        for (int c = 0; c < 3; ++c)
            if (table[ColorOffset(target, cpBackground, c)] !=
                table[ColorOffset(cpNormal, cpBackground, c)])
                return false;
    return true;
}

int SchemaIndexFor(const QByteArray& colorSetText, const QList<QByteArray>& schemaTexts,
                   const QByteArray& emulatorIniColors) {
    for (qsizetype i = schemaTexts.size() - 1; i >= 0; --i)
        if (schemaTexts[i] == colorSetText)
            return int(i);
    if (emulatorIniColors == colorSetText)
        return int(schemaTexts.size());
    return -1;
}

QList<QByteArray> BuiltInSchemaTexts() {
    QList<QByteArray> texts;
    for (const ColorSchema& schema : BuiltInSchemas)
        texts.append(schema.colors);
    return texts;
}

} // namespace organizer
