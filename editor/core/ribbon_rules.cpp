/*
 * Supplies the ribbon's style values and quick access commands, stores its layout in the registry,
 * and derives key tips from captions. saveRibbonLayout and loadRibbonLayout share one key and a
 * layout version, so values of another version are ignored. commandKeyTips works in passes from
 * the most wanted tip to the last resort, and each pass checks its tips against those already
 * given.
 */
#include "editor/core/ribbon_rules.h"

#include "platform/registry.h"

#include <QHash>

namespace zysedit {

namespace {
const QString kLayoutVersion = QStringLiteral("LayoutVersion");
const QString kQuickAccessItems = QStringLiteral("QuickAccessItems");
const QString kQuickAccessBelow = QStringLiteral("QuickAccessBelow");
constexpr int kCurrentLayoutVersion = 1;

QString layoutKeyPath() {
    return kEditorKeyPath + QLatin1Char('\\') + kRibbonLayoutKeyName;
}
} // namespace

RibbonStyleTraits styleTraits(RibbonStyle style) {
    switch (style) {
    case RibbonStyle::Office2010:
        return {2010, true, true, "RIBBONAPPGLYPH2010", false, false};
    case RibbonStyle::Scenic:
        return {2010, true, false, "RIBBONAPPGLYPH2010", false, true};
    case RibbonStyle::Office2007:
        // Leaves the switch for the return below, which thus also serves a value outside the three
        // styles.
        break;
    }
    return {2007, false, false, "RIBBONAPPGLYPH", true, true};
}

QStringList quickAccessItems() {
    return {"dxNewMacro",
            "dxOpenMacro",
            "dxSaveMacro",
            "dxSaveAsMacro",
            "dxPrintPreview",
            "dxQuickPrint",
            "dxUndo",
            "dxRedo",
            "dxCut",
            "dxCopy",
            "dxSelectAll",
            "dxPaste",
            "dxFind",
            "dxFindNext",
            "dxFindPrevious",
            "dxReplace",
            "dxShowSpecialChars",
            "dxWordWrap",
            "dxZentyrHelp",
            "dxSupportForum",
            "dxExecSel",
            "dxExec"};
}

QStringList defaultQuickAccessShown() {
    return {"dxSaveMacro", "dxQuickPrint", "dxUndo", "dxExecSel", "dxExec"};
}

RibbonLayout loadRibbonLayout() {
    RibbonLayout layout;
    platform::RegistryKey key;
    // A key that does not open, or a version that is missing or not 1, leaves the layout at its
    // defaults.
    if (!key.open(layoutKeyPath(), false) ||
        key.readInteger(kLayoutVersion).valueOr(0) != kCurrentLayoutVersion)
        return layout;
    // A stored but empty string gives an empty toolbar, while a missing value keeps the default
    // one.
    if (const auto items = key.readString(kQuickAccessItems)) {
        const QStringList known = quickAccessItems();
        QStringList shown;
        for (const QString& name :
             QString::fromUtf8(*items).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Names that are not in quickAccessItems are dropped and a repeated name keeps its
            // first place, so the stored order survives.
            if (known.contains(name) && !shown.contains(name))
                shown << name;
        }
        layout.quickAccessShown = shown;
    }
    if (const auto below = key.readInteger(kQuickAccessBelow))
        layout.quickAccessBelow = *below != 0;
    return layout;
}

platform::Outcome<> saveRibbonLayout(const RibbonLayout& layout) {
    platform::RegistryKey key;
    if (!key.open(layoutKeyPath(), true))
        return platform::fail(key.lastError());
    // The writes run in sequence and the first failure is returned, with the later values left
    // unwritten.
    if (platform::Outcome<> written = key.writeInteger(kLayoutVersion, kCurrentLayoutVersion);
        !written)
        return written;
    if (platform::Outcome<> written =
            key.writeString(kQuickAccessItems, layout.quickAccessShown.join(',').toUtf8());
        !written)
        return written;
    return key.writeInteger(kQuickAccessBelow, layout.quickAccessBelow);
}

namespace {

// The letters and digits of a caption in upper case, with the positions that begin a word.
struct TipLetters {
    QString letters;
    // Runs parallel to letters: one flag for each character, true where a word begins.
    QList<bool> wordStart;
};

TipLetters tipLetters(const QString& caption) {
    TipLetters out;
    bool inWord = false;
    for (const QChar c : caption) {
        // Skipped without ending the word, so "Pa&ste" stays one word; a blank or other sign does
        // end it.
        if (c == QLatin1Char('&'))
            continue;
        if (c.isLetterOrNumber()) {
            out.letters += c.toUpper();
            out.wordStart << !inWord;
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return out;
}

// Whether `tip` can join `taken` with no tip the beginning of another.
bool prefixFree(const QString& tip, const QStringList& taken) {
    for (const QString& other : taken) {
        // Checked in both directions: with "F" taken "FI" could never be typed to its end, and
        // with "FI" taken "F" would be ambiguous. Equal tips fail too.
        if (other.startsWith(tip) || tip.startsWith(other))
            return false;
    }
    return true;
}

// Two-letter tips of a caption, best first: its first letter with a later word's initial,
// with each later letter, then any other pair in the caption's order.
QStringList pairCandidates(const TipLetters& t) {
    QStringList out;
    const QString& l = t.letters;
    for (int first = 0; first < l.size(); ++first) {
        for (int j = first + 1; j < l.size(); ++j) {
            // "Find Next" has word starts at F and N, so "FN" comes first, then "FI", "FN" again,
            // "FD" and so on. Repeats do no harm, as the caller takes the first candidate that
            // fits.
            if (t.wordStart.at(j))
                out << QString(l.at(first)) + l.at(j);
        }
        for (int j = first + 1; j < l.size(); ++j)
            out << QString(l.at(first)) + l.at(j);
    }
    return out;
}

} // namespace

// Example without fixed tips: "Cut", "Copy" and "Find" give "CU", "CO" and "F", since two captions
// compete for C and only one for F. The result has one entry for each caption, in the same order.
QStringList commandKeyTips(const QStringList& captions, const QStringList& fixed) {
    QStringList tips(captions.size());
    QStringList taken;
    for (int i = 0; i < captions.size(); ++i) {
        // A fixed list shorter than the captions yields empty strings here. A fixed tip that
        // clashes with an earlier one is passed over, and its caption gets a derived tip below.
        const QString tip = fixed.value(i).toUpper();
        if (!tip.isEmpty() && prefixFree(tip, taken)) {
            tips[i] = tip;
            taken << tip;
        }
    }
    QList<TipLetters> letters;
    QHash<QChar, int> firstCount;
    for (int i = 0; i < captions.size(); ++i) {
        letters << tipLetters(captions.at(i));
        // Counts only captions still without a tip, so one with a fixed tip does not compete for
        // its first letter.
        if (tips.at(i).isEmpty() && !letters.last().letters.isEmpty())
            ++firstCount[letters.last().letters.at(0)];
    }
    // Single letters first, so that no pair takes a letter a lone command could have.
    for (int i = 0; i < captions.size(); ++i) {
        if (!tips.at(i).isEmpty() || letters.at(i).letters.isEmpty())
            continue;
        const QString single(letters.at(i).letters.at(0));
        // Uniqueness among the open captions is not enough: a fixed tip may already begin with
        // this letter.
        if (firstCount.value(single.at(0)) == 1 && prefixFree(single, taken)) {
            tips[i] = single;
            taken << single;
        }
    }
    for (int i = 0; i < captions.size(); ++i) {
        if (!tips.at(i).isEmpty())
            continue;
        QStringList candidates = pairCandidates(letters.at(i));
        // A caption of one letter, or one whose pairs are all taken: its first letter,
        // or else any letter, with a digit.
        if (!letters.at(i).letters.isEmpty())
            for (char d = '1'; d <= '9'; ++d)
                candidates << QString(letters.at(i).letters.at(0)) + QLatin1Char(d);
        // Also serves captions with no letter or digit at all, which have no candidates until
        // here. If even these are taken, the tip stays empty.
        for (char c = 'A'; c <= 'Z'; ++c)
            for (char d = '1'; d <= '9'; ++d)
                candidates << QString(QLatin1Char(c)) + QLatin1Char(d);
        for (const QString& candidate : candidates) {
            if (prefixFree(candidate, taken)) {
                tips[i] = candidate;
                taken << candidate;
                break;
            }
        }
    }
    return tips;
}

} // namespace zysedit
