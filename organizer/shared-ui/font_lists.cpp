/*
 * Fills the lists of a font chooser with fixed-pitch families, character sets and sizes, and
 * prepares its sample text. The fill functions clear the list they are given and return the
 * position to select, or -1 when the list stays empty. Character sets are worked out from the
 * writing systems Qt reports for a family, with a check of the drawn letters for some Latin sets.
 * The variants ending in "From" take these facts as arguments instead of asking the font database.
 */
#include "organizer/shared-ui/font_lists.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace organizer {

namespace {

int positionOf(const QStringList& list, const QString& entry) {
    if (list.isEmpty())
        return -1;
    // An entry that is not in the list gives -1 from indexOf, which becomes 0, so the first entry
    // is selected.
    return std::max<int>(0, int(list.indexOf(entry)));
}

// Whether the family draws every character of `text`.
bool familyDraws(const QString& family, const char16_t* text) {
    // Checks one UTF-16 unit at a time up to the terminating zero, so `text` must not contain
    // surrogate pairs.
    const QFontMetrics metrics{QFont(family)};
    for (const char16_t* c = text; *c; ++c) {
        if (!metrics.inFont(QChar(*c)))
            return false;
    }
    return true;
}

} // namespace

// Returns null for a number without a record, so a caller must check unless the number is known to
// be in the table.
const TCharSetRec* charSetRecord(int charset) {
    for (const TCharSetRec& rec : kCharSets) {
        if (rec.charset == charset)
            return &rec;
    }
    return nullptr;
}

int FillFixedFontNames(QStringList& list, const QString& name) {
    list.clear();
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Leaves out names beginning with "@", which Windows uses for the vertical variants of
        // fonts, as well as proportional families and repeated names.
        if (family.startsWith(QLatin1Char('@')) || !QFontDatabase::isFixedPitch(family) ||
            list.contains(family))
            continue;
        list.append(family);
    }
    return positionOf(list, name);
}

QList<int> charsetsOfFamily(const QString& family) {
    using WS = QFontDatabase::WritingSystem;
    const QList<WS> systems = QFontDatabase::writingSystems(family);
    QList<int> charsets;
    const auto add = [&](int charset) {
        if (!charsets.contains(charset))
            charsets.append(charset);
    };
    // The Latin script covers the western set; the other Latin sets need their letters.
    for (const WS ws : systems) {
        switch (ws) {
        case WS::Latin:
            add(0);
            // Each of these sets is added only if the family draws all of its test letters. For
            // 238 and 162 they come from the set's record, which must therefore stay in kCharSets;
            // 186 is tested with A and E with macron instead.
            for (int latin : {238, 162, 186}) {
                const TCharSetRec* rec = charSetRecord(latin);
                if (latin == 186 ? familyDraws(family, u"\u0100\u0101\u0112\u0113")
                                 : familyDraws(family, rec->drawn))
                    add(latin);
            }
            break;
        case WS::Symbol:
            add(2);
            break;
        case WS::Japanese:
            add(128);
            break;
        case WS::Korean:
            add(129);
            break;
        case WS::SimplifiedChinese:
            add(134);
            break;
        case WS::TraditionalChinese:
            add(136);
            break;
        case WS::Hebrew:
            add(177);
            break;
        case WS::Arabic:
            add(178);
            break;
        case WS::Greek:
            add(161);
            break;
        case WS::Vietnamese:
            add(163);
            break;
        case WS::Thai:
            add(222);
            break;
        case WS::Cyrillic:
            add(204);
            break;
        default:
            break; // scripts Windows has no character set for
        }
    }
    return charsets;
}

// Charsets that share a display name give one entry, so positions in the list need not match
// positions in `charsets`. A wanted charset that has no record or is not listed selects the first
// entry.
int fillCharsetsFrom(QStringList& list, const QList<int>& charsets, int charset) {
    list.clear();
    for (const int number : charsets) {
        const TCharSetRec* rec = charSetRecord(number);
        const QString text = rec ? QString::fromLatin1(rec->displayName)
                                 : QStringLiteral("Unknown charset %1").arg(number);
        if (!list.contains(text))
            list.append(text);
    }
    if (list.isEmpty())
        return -1;
    const TCharSetRec* wanted = charSetRecord(charset);
    return wanted ? positionOf(list, QString::fromLatin1(wanted->displayName)) : 0;
}

int FillCharsets(QStringList& list, const QString& family, int charset) {
    return fillCharsetsFrom(list, charsetsOfFamily(family), charset);
}

// A scalable font gets the fixed size table and `sizes` is ignored. Otherwise the sizes 12, 8, 12
// and 0 give "8" and "12": a wanted size of 12 returns 1, and 10, which is not there, returns 0.
int fillFontSizesFrom(QStringList& list, bool scalable, const QList<int>& sizes, int size) {
    list.clear();
    if (scalable) {
        for (const int s : kTrueTypeSizes)
            list.append(QString::number(s));
    } else {
        for (const int s : sizes) {
            const QString text = QString::number(s);
            if (s > 0 && !list.contains(text))
                list.append(text);
        }
    }
    SortNumerically(list);
    return positionOf(list, QString::number(size));
}

int FillFontSizes(QStringList& list, const QString& family, int size) {
    // An unknown family gets no sizes at all, so the caller sees -1.
    if (!QFontDatabase::families().contains(family)) {
        list.clear();
        return -1;
    }
    return fillFontSizesFrom(list, QFontDatabase::isSmoothlyScalable(family),
                             QFontDatabase::pointSizes(family), size);
}

void SortNumerically(QStringList& list) {
    // Zero-padded to six digits, decimal numbers sort by value as text; each is then
    // written back as a plain number (anything else stays as it was).
    QList<std::pair<QString, QString>> keyed;
    // "10" and "9" become the keys "000010" and "000009", which puts 9 first. Longer entries are
    // not cut, so the order by value holds for up to six digits. The stable sort keeps entries
    // with equal keys, such as "07" and "7", in their old order.
    for (const QString& entry : std::as_const(list))
        keyed.append({entry.rightJustified(6, QLatin1Char('0')), entry});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (const auto& [key, entry] : keyed) {
        bool ok = false;
        const qlonglong value = entry.toLongLong(&ok);
        // Writing the value back also drops leading zeros: "08" becomes "8".
        list.append(ok ? QString::number(value) : entry);
    }
}

int DesktopPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The vertical logical resolution, rounded to a whole number; 96 when there is no screen.
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QString SampleText(int namePosition, int scriptPosition, int sizePosition, const QString& sample) {
    // The fill functions return -1 for an empty list, so the sample stays blank until a name, a
    // script and a size are all chosen.
    if (namePosition < 0 || scriptPosition < 0 || sizePosition < 0)
        return QString();
    return sample;
}

void CenterSampleCaption(QLabel* panel) {
    if (!panel)
        return;
    // A text as wide as the panel or wider is aligned left, since centring would cut off its
    // beginning too. The choice fits the current text, font and size, so it must be made again
    // when one of them changes.
    const int width = QFontMetrics(panel->font()).horizontalAdvance(panel->text());
    const Qt::Alignment horizontal =
        width < panel->contentsRect().width() ? Qt::AlignHCenter : Qt::AlignLeft;
    panel->setAlignment(horizontal | Qt::AlignVCenter);
}

} // namespace organizer
