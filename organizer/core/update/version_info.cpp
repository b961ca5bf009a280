/*
 * Reads the update server's reply, compares it with the installed versions and builds the upgrade
 * notice and the web addresses. A ProductList has three entries whose order is fixed by
 * newProductList, and UpgradeText and UpdateUrl rely on that order by index. IsVersionReplyValid
 * is the strict check of a reply; ParseVersionReply takes what it finds, so the check belongs
 * before it. updateSite gives the base address, ending in "/", against which the request and
 * download addresses are resolved.
 */
#include "organizer/core/update/version_info.h"

#include "organizer/core/settings/settings_store.h"

#include <QList>
#include <QUrlQuery>

#include <limits>

namespace organizer {

namespace {

// Lines as a text list splits them: CR LF, LF and CR each end a line; a break at the very
// end adds no empty line.
QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF is skipped, or it would count as an empty line: "a\r\n\nb" gives "a",
        // "" and "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool allDigits(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr const char* kProductNames[3] = {"Zentyr", "Wayfold", "ZYSEdit"};

// Line numbers (from 1) and key words of the three values of a section.
struct SectionKey {
    int line;
    const char* key;
};
constexpr SectionKey kVersionKey{2, "Version="};
constexpr SectionKey kReleasedKey{3, "Released="};
constexpr SectionKey kDownloadIdKey{4, "DownloadId="};

// Cuts the key word off by its length without comparing it: "Version=2.1.0" gives "2.1.0".
// IsVersionReplyValid tests the key words itself. A line past the end gives an empty value.
QByteArray valueOf(const QList<QByteArray>& lines, const SectionKey& key) {
    const int index = key.line - 1;
    return index < lines.size() ? lines[index].mid(qsizetype(qstrlen(key.key))) : QByteArray();
}

} // namespace

ProductList newProductList() {
    ProductList products;
    for (int i = 0; i < 3; ++i)
        products[i].Name = kProductNames[i];
    return products;
}

QByteArray VersionText(const FileVersion& version, VersionVariant variant) {
    QByteArray text = QByteArray::number(version.major);
    if (version.minor != 0)
        text += '.' + QByteArray::number(version.minor);
    if (version.release != 0)
        text += '.' + QByteArray::number(version.release);
    else if (version.build != 0)
        text += '.' + QByteArray::number(version.build);
    if (variant == VersionVariant::Viewer && text == "0")
        return "Unknown";
    return text;
}

QByteArray versionNumberText(const FileVersion& version) {
    return version.dotted();
}

FileVersion ReadFileVersion(const QByteArray& path) {
    return findFileVersion(path).value_or(FileVersion{0, 0, 0, 0});
}

// "2.1.15" gives 2001015. The order is right as long as the second and third groups stay below
// 1000, since 1.1000 gives the same number as 2.0. Characters other than digits and dots are
// skipped, and an empty text gives 0.
qint64 VersionNumber(const QByteArray& text) {
    // Only the first three groups count; digits of later groups are not looked at.
    qint64 groups[3] = {0, 0, 0};
    int group = 0;
    for (char c : text) {
        if (c == '.') {
            if (++group >= 3)
                break;
        } else if (c >= '0' && c <= '9') {
            groups[group] = groups[group] * 10 + (c - '0');
            // Checked after each digit, so that neither a group nor the sum below can overflow 64
            // bits.
            if (groups[group] > std::numeric_limits<qint32>::max())
                return -1;
        }
    }
    return groups[0] * 1000000 + groups[1] * 1000 + groups[2];
}

bool IsOlderVersion(const QByteArray& a, const QByteArray& b) {
    const qint64 older = VersionNumber(a), newer = VersionNumber(b);
    // A version number too large to read is neither older nor newer than another, so it does not
    // lead to an upgrade notice.
    return older >= 0 && newer >= 0 && older < newer;
}

QByteArray joinLinesCrLf(const QByteArray& text) {
    QByteArray joined;
    for (const QByteArray& line : splitLines(text))
        joined += line + "\r\n";
    return joined;
}

bool IsVersionReplyValid(const QByteArray& text) {
    if (text.size() > kMaxVersionReplySize)
        return false;
    for (const char* name : kProductNames) {
        const qsizetype open = text.indexOf('[' + QByteArray(name) + ']');
        const qsizetype close = text.indexOf("[/" + QByteArray(name) + ']');
        if (open < 0 || close < 0 || open >= close)
            return false;
        // The cut starts at the opening tag, which gives the line numbers of the section keys
        // their meaning.
        const QList<QByteArray> lines = splitLines(text.mid(open, close - open));
        for (const SectionKey& key : {kVersionKey, kReleasedKey, kDownloadIdKey})
            if (lines.size() < key.line || !lines[key.line - 1].startsWith(key.key))
                return false;
        if (!allDigits(valueOf(lines, kDownloadIdKey)))
            return false;
    }
    return true;
}

void ParseVersionReply(const QByteArray& text, ProductList& products) {
    for (rProduct& product : products) {
        // Cleared before the search, so a product missing from this reply does not keep the values
        // of an earlier one.
        product.NewVersion.clear();
        product.Released.clear();
        product.DownloadId.clear();
        product.ChangeLog.clear();
        const qsizetype open = text.indexOf('[' + product.Name + ']');
        if (open < 0)
            continue;
        QByteArray section = joinLinesCrLf(text.mid(open));
        // Without a closing tag the section runs to the end of the reply.
        const qsizetype close = section.indexOf("[/" + product.Name + ']');
        if (close >= 0)
            section.truncate(close);
        QList<QByteArray> lines = splitLines(section);
        product.NewVersion = valueOf(lines, kVersionKey);
        product.Released = valueOf(lines, kReleasedKey);
        const QByteArray id = valueOf(lines, kDownloadIdKey);
        // The id becomes part of an address the viewer opens.
        product.DownloadId = allDigits(id) ? id : QByteArray();
        // Drops the tag and the three value lines; what remains is the change log. Blank lines at
        // its end go, those inside it stay.
        lines.remove(0, qMin<qsizetype>(4, lines.size()));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (const QByteArray& line : std::as_const(lines))
            product.ChangeLog += line + "\r\n";
    }
}

QByteArray UpgradeText(const ProductList& products, bool editorNotInstalled,
                       const QByteArray& siteName) {
    QByteArray lines;
    int count = 0;
    for (int i = 0; i < int(products.size()); ++i) {
        const rProduct& p = products[i];
        // Compares installedNumber, not the display text. A product without a section in the reply
        // has an empty NewVersion, which counts as 0, so it is not offered.
        if (p.InstalledVersion == "N/A" || !IsOlderVersion(p.installedNumber, p.NewVersion))
            continue;
        if (i == ProductEditor && editorNotInstalled)
            continue;
        lines += "  " + p.Name + ' ' + p.NewVersion + " released on " + p.Released + '\r';
        ++count;
    }
    if (count == 0)
        return {};
    return QByteArray("Upgrade") + (count >= 2 ? "s" : "") + " available from " + siteName +
           "\r\r" + lines;
}

QUrl updateSite() {
    const QByteArray stored = ReadSettingString(QString::fromLatin1(kUpdateSiteSetting)).trimmed();
    QUrl site(QString::fromUtf8(stored), QUrl::StrictMode);
    // An address that is empty, malformed, without a host or of another scheme, such as "file", is
    // replaced by the default site.
    if (stored.isEmpty() || !site.isValid() || site.host().isEmpty() ||
        (site.scheme() != QLatin1String("https") && site.scheme() != QLatin1String("http")))
        site = QUrl(QString::fromLatin1(kDefaultUpdateSite));
    site.setQuery(QString());
    site.setFragment(QString());
    // resolved() replaces whatever follows the last "/" of the path: "/updates" would lose its
    // folder, while "/updates/" gives "/updates/ver_info.php".
    if (!site.path().endsWith(QLatin1Char('/')))
        site.setPath(site.path() + QLatin1Char('/'));
    return site;
}

QByteArray updateSiteName(const QUrl& site) {
    return site.host().toLatin1();
}

QUrl UpdateUrl(const QUrl& site, const ProductList& products) {
    QUrl url = site.resolved(QUrl(QStringLiteral("ver_info.php")));
    QUrlQuery query;
    const char* keys[3] = {"t", "l", "e"};
    // The keys pair with the products by position, so both orders must change together.
    for (int i = 0; i < 3; ++i)
        query.addQueryItem(QString::fromLatin1(keys[i]),
                           QString::fromLatin1(products[i].InstalledVersion));
    url.setQuery(query);
    return url;
}

QUrl updateRequestUrl(const QUrl& updateUrl, int runCounter) {
    QUrl url = updateUrl;
    // Starts from the query already in the address, so the versions set by UpdateUrl stay and the
    // counter is added behind them.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("u"), QString::number(runCounter));
    url.setQuery(query);
    return url;
}

QUrl downloadUrl(const QUrl& site, const QByteArray& downloadId) {
    // The id is checked here as well, whatever its source; an empty or non-numeric one gives an
    // empty address.
    if (!allDigits(downloadId))
        return {};
    QUrl url = site.resolved(QUrl(QStringLiteral("downloadfile.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pvid"), QString::fromLatin1(downloadId));
    url.setQuery(query);
    return url;
}

} // namespace organizer
