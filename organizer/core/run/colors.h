#pragma once
// Colour sets of connection nodes and the colour patch of the emulator's configuration.
//
// A colour set text is decimal numbers 0..255 joined by ":": 30 numbers in ColorTable
// order, or the older 24-number form without the Reverse pair. Every routine works on
// a ColorTable the caller owns, so a run never disturbs the table the colour page edits.
#include "organizer/core/run/ini_file.h"
#include "organizer/core/tree/node_data.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace organizer {

// Five colour pairs (Normal, Bold, Blink, Reverse, URL), each text red, green, blue,
// then background red, green, blue.
using ColorTable = std::array<quint8, 30>;

enum ColorPair { cpNormal = 0, cpBold = 1, cpBlink = 2, cpReverse = 3, cpUrl = 4 };

// The emulator key of each pair, in table order.
extern const std::array<const char*, 5> kColorPairKeys;

struct ColorSchema {
    const char* name;
    const char* colors;
};
// The eight built-in schemas in the order the colour page offers them; schema 0 is the
// default colour set.
extern const std::array<ColorSchema, 8> kBuiltInSchemas;
// Name of the schema list's last entry, which takes EmulatorIniColors.
extern const char* const kEmulatorSchemaName;
QByteArray defaultColorSet();

// Fills `table` from a colour set text; true when the whole text was valid. A text of
// 46 characters or fewer leaves the table untouched. Invalid parts (not a number,
// outside 0..255, past the 30th) make the result false and leave their byte alone;
// the other parts are still taken. A text of fewer than 29 parts is the older form
// and is converted in place (URL from its fourth pair, Reverse = Normal swapped).
bool ParseColorSet(const QByteArray& text, ColorTable& table);
// The 30 bytes as decimal numbers joined by ":".
QByteArray ColorSetText(const ColorTable& table);

// Colour set text of the emulator's own configuration at `emulatorIniPath`: its five
// colour keys of section "Zentyr" joined, when they make 24 or 30 numbers; schema 0
// otherwise (also for a missing or unreadable file).
QByteArray EmulatorIniColors(const QByteArray& emulatorIniPath);
// A node's stored set when it holds 24 or 30 numbers, else EmulatorIniColors. Without
// a node, EmulatorIniColors.
QByteArray NodeColorSet(const rVTNodeData* node, const QByteArray& emulatorIniPath);
// Windows colour values 0x00BBGGRR of a node's Normal text and background. `table` is
// left holding the set that was parsed.
quint32 NodeTextColor(const rVTNodeData* node, const QByteArray& emulatorIniPath,
                      ColorTable& table);
quint32 NodeBackColor(const rVTNodeData* node, const QByteArray& emulatorIniPath,
                      ColorTable& table);

// Replaces the first line holding `key` (a whole key name, any case, in any section) by
// key + "=" + value. A key the text lacks is not added.
void SetIniValue(IniText& ini, const QByteArray& key, const QByteArray& value);
// Writes the five colour keys and the four switches of the table into `ini`, through
// SetIniValue. `switchOn` is the spelling of the switches' value ("on" in the
// configuration utility, "On" in the launcher).
void ApplyColorsToIni(const ColorTable& table, IniText& ini, const QByteArray& switchOn = "on");

} // namespace organizer
