/*
 * Converts colour sets between their text form, the 30-byte ColorTable and the comma-separated
 * keys of the emulator's configuration. For a node, NodeColorSet picks its stored text or falls
 * back to EmulatorIniColors, ParseColorSet fills the table, and colorAt packs three of its bytes
 * into one colour value. In the other direction ApplyColorsToIni writes a table into an IniText
 * held in memory; saving that is left to the caller.
 */
#include "organizer/core/run/colors.h"

#include "organizer/core/common/service_routines.h"

#include <QFile>

namespace organizer {

// Indexed by ColorPair: EmulatorIniColors joins the values in this order and ApplyColorsToIni
// writes them by pair number, so a change of order would mix up the colours.
const std::array<const char*, 5> kColorPairKeys = {"VTColor", "VTBoldColor", "VTBlinkColor",
                                                   "VTReverseColor", "URLColor"};

// In each entry Normal, Bold, Blink and URL share one background, and Reverse is Normal with text
// and background exchanged. The position matters as well: defaultColorSet takes entry 0, and
// schemaIndexFor returns indexes into this order.
const std::array<ColorSchema, 8> kBuiltInSchemas = {{
    {"Black on Light color", "0:0:0:255:255:216:0:0:255:255:255:216:0:255:255:255:255:216:"
                             "255:255:216:0:0:0:255:0:255:255:255:216"},
    {"Black on Yellow", "0:0:0:255:255:148:0:0:255:255:255:148:0:255:255:255:255:148:"
                        "255:255:148:0:0:0:255:0:255:255:255:148"},
    {"Black on White", "0:0:0:255:255:255:0:0:255:255:255:255:0:255:255:255:255:255:"
                       "255:255:255:0:0:0:255:0:255:255:255:255"},
    {"Cyan on Blue", "0:216:216:0:0:216:255:255:255:0:0:216:216:216:0:0:0:216:"
                     "0:0:216:0:216:216:216:0:216:0:0:216"},
    {"Green Tint", "200:200:200:0:128:128:255:255:0:0:128:128:0:255:255:0:128:128:"
                   "0:128:128:200:200:200:255:0:255:0:128:128"},
    {"Green on Black", "0:255:0:0:0:0:255:255:0:0:0:0:0:255:255:0:0:0:"
                       "0:0:0:0:255:0:255:0:255:0:0:0"},
    {"Grey on Black", "200:200:200:0:0:0:216:216:0:0:0:0:0:216:216:0:0:0:"
                      "0:0:0:200:200:200:255:0:255:0:0:0"},
    {"White on Black", "255:255:255:0:0:0:255:255:0:0:0:0:0:255:255:0:0:0:"
                       "0:0:0:255:255:255:255:0:255:0:0:0"},
}};

const char* const kEmulatorSchemaName = "from zentyr.ini file";

QByteArray defaultColorSet() {
    return kBuiltInSchemas[0].colors;
}

bool ParseColorSet(const QByteArray& text, ColorTable& table) {
    // The shortest full set of the older form, 24 one-digit numbers with 23 colons, has 47
    // characters.
    if (text.size() <= 46)
        return false;
    QByteArray work = text;
    // The loop takes a part only when it finds the colon after it, so the last number needs one
    // too. A text that already ends in a colon gets no second one, which would count as an empty
    // part.
    if (!work.endsWith(':'))
        work.append(':');
    bool valid = true;
    int count = 0;
    qsizetype start = 0;
    for (qsizetype colon = work.indexOf(':'); colon >= 0;
         start = colon + 1, colon = work.indexOf(':', start), ++count) {
        const QByteArray part = work.mid(start, colon - start);
        bool isNumber = false;
        const int number = part.toInt(&isNumber);
        // The test of count keeps a text with too many parts from writing past the table; such
        // parts are still counted and make the result false.
        if (isNumber && number >= 0 && number <= 255 && count < 30)
            table[count] = static_cast<quint8>(number);
        else
            valid = false;
    }
    if (count < 29) {
        // The older form: its fourth pair is URL, and Reverse is Normal swapped.
        for (int i = 0; i < 6; ++i)
            table[24 + i] = table[18 + i];
        for (int i = 0; i < 3; ++i) {
            table[18 + i] = table[3 + i];
            table[21 + i] = table[i];
        }
    }
    return valid;
}

QByteArray ColorSetText(const ColorTable& table) {
    QByteArray out;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            out.append(':');
        out.append(QByteArray::number(table[i]));
    }
    return out;
}

QByteArray EmulatorIniColors(const QByteArray& emulatorIniPath) {
    const QString path = nativePath(emulatorIniPath);
    if (emulatorIniPath.isEmpty() || !QFile::exists(path))
        return defaultColorSet();
    const platform::Outcome<IniText> iniRead = readIniFile(path);
    if (!iniRead)
        return defaultColorSet();
    const IniText& ini = *iniRead;
    QList<QByteArray> values;
    for (const char* key : kColorPairKeys)
        values.append(ini.value("Zentyr", key, QByteArray()));
    QByteArray joined = values.join(',');
    joined.replace(',', ':');
    // Five keys of six numbers give 5 * 5 + 4 = 29 separators. If one of them is empty there are
    // only 24, and the default set is used. Only separators are counted here; whether the parts
    // are numbers is left to ParseColorSet.
    const qsizetype separators = joined.count(':');
    if (separators == 23 || separators == 29)
        return joined;
    return defaultColorSet();
}

QByteArray NodeColorSet(const rVTNodeData* node, const QByteArray& emulatorIniPath) {
    if (node) {
        const qsizetype separators = node->Colors.count(':');
        if (separators == 23 || separators == 29)
            return node->Colors;
    }
    return EmulatorIniColors(emulatorIniPath);
}

namespace {

quint32 colorAt(const ColorTable& table, int first) {
    // Red goes into the lowest byte: 0:216:216 becomes 0x00D8D800.
    return table[first] | (table[first + 1] << 8) | (quint32(table[first + 2]) << 16);
}

void parseNodeColors(const rVTNodeData* node, const QByteArray& emulatorIniPath,
                     ColorTable& table) {
    // NodeColorSet checks only the number of separators, so a stored set can still hold bad
    // numbers. The emulator's colours are then parsed over whatever the first attempt left in the
    // table.
    if (!ParseColorSet(NodeColorSet(node, emulatorIniPath), table))
        ParseColorSet(EmulatorIniColors(emulatorIniPath), table);
}

} // namespace

quint32 NodeTextColor(const rVTNodeData* node, const QByteArray& emulatorIniPath,
                      ColorTable& table) {
    parseNodeColors(node, emulatorIniPath, table);
    return colorAt(table, 0);
}

quint32 NodeBackColor(const rVTNodeData* node, const QByteArray& emulatorIniPath,
                      ColorTable& table) {
    parseNodeColors(node, emulatorIniPath, table);
    return colorAt(table, 3);
}

void SetIniValue(IniText& ini, const QByteArray& key, const QByteArray& value) {
    ini.replaceKeyLine(key, value);
}

void ApplyColorsToIni(const ColorTable& table, IniText& ini, const QByteArray& switchOn) {
    static const std::array<const char*, 5> switches = {nullptr, "EnableBoldAttrColor",
                                                        "EnableBlinkAttrColor",
                                                        "EnableReverseAttrColor", "EnableURLColor"};
    // The numbers are joined with commas, the form EmulatorIniColors reads back: the default set
    // gives VTColor=0,0,0,255,255,216. Normal has no switch, hence the null entry.
    for (int pair = 0; pair < 5; ++pair) {
        QByteArray value;
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                value.append(',');
            value.append(QByteArray::number(table[pair * 6 + i]));
        }
        SetIniValue(ini, kColorPairKeys[pair], value);
        if (switches[pair])
            SetIniValue(ini, switches[pair], switchOn);
    }
}

} // namespace organizer
