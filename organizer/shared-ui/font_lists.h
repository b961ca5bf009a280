#pragma once
// Font lists of the settings dialogs: fixed-pitch families, the character sets
// ("scripts") of a family with a sample text for each, and the sizes of a family.
// Every Fill routine clears the list first and returns the position of the wanted entry
// in it: 0 when that entry is absent, -1 when nothing at all was found.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QLabel;

namespace organizer {

struct TCharSetRec {
    int charset;            // the Windows character-set number
    const char* identifier; // its Windows name
    const char* displayName;
    const char* sample;    // 8-bit text in that character set
    const char16_t* drawn; // the same text as it is drawn
};

inline constexpr std::array<TCharSetRec, 19> kCharSets{{
    {0, "ANSI_CHARSET", "Western", "AaBbYyZz", u"AaBbYyZz"},
    {1, "DEFAULT_CHARSET", "DEFAULT_CHARSET", "AaBbYyZz", u"AaBbYyZz"},
    {2, "SYMBOL_CHARSET", "Symbol", "Symbol", u"Symbol"},
    {128, "SHIFTJIS_CHARSET", "Japanese", "AaBbYyZz", u"AaBbYyZz"},
    {129, "HANGEUL_CHARSET", "Hangeul", "AaBbYyZz", u"AaBbYyZz"},
    {134, "GB2312_CHARSET", "Chinese_GB2312", "AaBbYyZz", u"AaBbYyZz"},
    {136, "CHINESEBIG5_CHARSET", "Chinese_BIG5", "AaBbYyZz", u"AaBbYyZz"},
    {255, "OEM_CHARSET", "OEM/DOS", "AaBbYyZz", u"AaBbYyZz"},
    {130, "JOHAB_CHARSET", "Korean", "AaBbYyZz", u"AaBbYyZz"},
    {177, "HEBREW_CHARSET", "Hebrew", "AaBb\xFA\xF9\xF1\xF0", u"AaBb\u05EA\u05E9\u05E1\u05E0"},
    {178, "ARABIC_CHARSET", "Arabic", "AaBbYyZz", u"AaBbYyZz"},
    {161, "GREEK_CHARSET", "Greek", "AaBb\xC1\xE1\xC2\xE2", u"AaBb\u0391\u03B1\u0392\u03B2"},
    {162, "TURKISH_CHARSET", "Turkish", "AaBb\xD0\xF0\xDE\xFE", u"AaBb\u011E\u011F\u015E\u015F"},
    {163, "VIETNAMESE_CHARSET", "Vietnamese", "AaBb\xD5\xF5\xDD\xFD",
     u"AaBb\u01A0\u01A1\u01AF\u01B0"},
    {222, "THAI_CHARSET", "Thai", "AaBbYyZz", u"AaBbYyZz"},
    {238, "EASTEUROPE_CHARSET", "Central European", "AaBb\xC1\xE1\xD4\xF4",
     u"AaBb\u00C1\u00E1\u00D4\u00F4"},
    {204, "RUSSIAN_CHARSET", "Cyrillic", "AaBb\xC1\xE1\xD4\xF4", u"AaBb\u0411\u0431\u0424\u0444"},
    {77, "MAC_CHARSET", "Macintosh", "AaBbYyZz", u"AaBbYyZz"},
    {186, "BALTIC_CHARSET", "Baltic", "AaBbYyZz", u"AaBbYyZz"},
}};

// The table entry of a character set, or nullptr.
const TCharSetRec* charSetRecord(int charset);

inline constexpr std::array<int, 16> kTrueTypeSizes{8,  9,  10, 11, 12, 14, 16, 18,
                                                    20, 22, 24, 26, 28, 36, 48, 72};

// Fixed-pitch families of every script, without vertical ("@") families, each once.
int FillFixedFontNames(QStringList& list, const QString& name);

// The character sets a family has fonts in, as the font database tells.
QList<int> charsetsOfFamily(const QString& family);
// The display names of `charsets` ("Unknown charset %d" outside the table), each once.
int fillCharsetsFrom(QStringList& list, const QList<int>& charsets, int charset);
int FillCharsets(QStringList& list, const QString& family, int charset);

// A scalable family gets the fixed size list; a bitmap family its own sizes in points.
int fillFontSizesFrom(QStringList& list, bool scalable, const QList<int>& sizes, int size);
int FillFontSizes(QStringList& list, const QString& family, int size);

// Sorts decimal numbers by value (up to six digits).
void SortNumerically(QStringList& list);

// Logical pixels per inch of the primary screen (96 without a screen).
int DesktopPixelsPerInch();

// Empty when any position is negative (nothing chosen), else `sample`.
QString SampleText(int namePosition, int scriptPosition, int sizePosition, const QString& sample);

// Centres the label's text when it fits the label, else aligns it left.
void CenterSampleCaption(QLabel* panel);

} // namespace organizer
