#pragma once
// Versions of the suite's products and the version reply of the maker's web site, shared
// by the tray launcher (which fetches and stores the reply) and the version viewer
// (which shows it).
//
// The reply holds one section per product:
//     [Zentyr]
//     Version=4.64
//     Released=2024-05-01
//     DownloadId=17
//     ...change-log lines...
//     [/Zentyr]
// Values are taken by position: line 2 from its 9th character, line 3 from its 10th,
// line 4 from its 12th.
#include "organizer/core/common/service_routines.h"

#include <QByteArray>
#include <QUrl>

#include <array>

namespace organizer {

struct rProduct {
    QByteArray Name;
    QByteArray NewVersion;       // from the reply
    QByteArray InstalledVersion; // for display (VersionText)
    QByteArray Released;         // from the reply, as sent
    QByteArray DownloadId;       // from the reply; digits only, else empty
    QByteArray ChangeLog;        // from the reply, each line ended by CR LF
    // The installed version as "major.minor.release.build", which comparisons use:
    // VersionText drops groups that are 0 and so can show a build as a minor version.
    QByteArray installedNumber = "0";
};

enum ProductIndex { ProductEmulator = 0, ProductOrganizer = 1, ProductEditor = 2 };
using ProductList = std::array<rProduct, 3>;

// "Zentyr", "Wayfold", "ZYSEdit", in this order everywhere.
ProductList newProductList();

// The organizer programs show versions a little differently.
enum class VersionVariant { Launcher, Viewer };

// Major; ".minor" when minor is not 0; then ".release" when release is not 0, else
// ".build" when build is not 0: 4.64.0.0 gives "4.64", 1.0.0.5 gives "1.5", 0.0.0.0
// gives "0" ("Unknown" in the viewer).
QByteArray VersionText(const FileVersion& version,
                       VersionVariant variant = VersionVariant::Launcher);
// "major.minor.release.build".
QByteArray versionNumberText(const FileVersion& version);

// The file version of an executable; all 0 when the file does not exist or has none.
FileVersion ReadFileVersion(const QByteArray& path);

// The first three digit groups of a version text as group1 * 1000000 + group2 * 1000
// + group3: digits are appended to the current group, "." moves to the next one, other
// characters are skipped, groups after the third do not count. -1 when one of the
// three groups does not fit a 32-bit integer.
qint64 VersionNumber(const QByteArray& text);
// Both numbers are not negative and a's is smaller than b's.
bool IsOlderVersion(const QByteArray& a, const QByteArray& b);

// A reply larger than this is not a version reply.
inline constexpr qsizetype kMaxVersionReplySize = qsizetype(256) * 1024;

// Every line ended by CR LF; a text without lines stays empty.
QByteArray joinLinesCrLf(const QByteArray& text);

// For each product, in order: "[" name "]" occurs before "[/" name "]", and the section
// holds "Version=", "Released=" and "DownloadId=" each at the start of lines 2, 3 and 4,
// the last with a value of digits only. A reply over kMaxVersionReplySize is invalid.
bool IsVersionReplyValid(const QByteArray& text);

// Fills NewVersion, Released, DownloadId and ChangeLog of each product from its section;
// a product without a section, or a section without some of its lines, gets empty values.
void ParseVersionReply(const QByteArray& text, ProductList& products);

// "Upgrade" ["s"] " available from " site "\r\r" then a line per product with a newer
// version ("  " name " " version " released on " date "\r"); empty when there is none. The
// editor counts only when installed and not marked "not installed".
QByteArray UpgradeText(const ProductList& products, bool editorNotInstalled,
                       const QByteArray& siteName);

// The maker's web site: the setting "UpdateSite" (an http or https address), else
// kDefaultUpdateSite. Always ends with "/".
inline constexpr char kUpdateSiteSetting[] = "UpdateSite";
inline constexpr char kDefaultUpdateSite[] = "https://www.wayfold.example/";
QUrl updateSite();
// The site's name as the balloons and captions show it: its host.
QByteArray updateSiteName(const QUrl& site);

// "ver_info.php" of the site with t, l and e = the installed versions' texts.
QUrl UpdateUrl(const QUrl& site, const ProductList& products);
// The address of one request: the update address with "u" = the run counter.
QUrl updateRequestUrl(const QUrl& updateUrl, int runCounter);
// "downloadfile.php?pvid=" + id on the site; invalid unless the id is digits only.
QUrl downloadUrl(const QUrl& site, const QByteArray& downloadId);

} // namespace organizer
