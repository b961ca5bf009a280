/*
 * Decides what the version viewer shows and whether a download may start, while the window, the
 * boxes and the system calls stay with the caller. Settings come from the registry key into
 * ViewerSettings, setInstalledVersions turns their paths into version texts in the product list,
 * and productRowState compares those with the latest versions for each row. InstallProduct gets
 * its system access through InstallServices and reports how it ended as an InstallOutcome. The
 * three products share one order throughout: emulator, organizer, editor. List positions run from
 * 0 to 2, but InstallProduct takes numbers from 1 to 3.
 */
#include "organizer/viewer/viewer_rules.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/exe_names.h"
#include "platform/registry.h"

#include <QFile>

namespace viewer {

using organizer::ProductIndex;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;
using platform::NameTest;
using platform::OwnerTest;

ViewerSettings ReadViewerSettings() {
    ViewerSettings s;
    platform::RegistryKey key;
    // The reason is fetched straight after the failed open, because readFailure is a static call
    // not tied to this key. The other fields keep their defaults.
    if (!key.open(organizer::kOrganizerKeyPath, false)) {
        s.readFailure = platform::RegistryKey::readFailure();
        return s;
    }
    if (const auto v = key.readInteger(QStringLiteral("ZYSEditNotInstalled")))
        s.ZYSEditNotInstalled = *v != 0;
    const QByteArray editor = key.readString(QStringLiteral("Path2ZYSEditor")).valueOr({});
    // A path that fails the check is dropped, so the field stays empty and later code sees the
    // same as when nothing was stored.
    if (organizer::isValidProgramPath(editor, "zysedit.exe"))
        s.Path2ZYSEditor = editor;
    const QByteArray emulator = key.readString(QStringLiteral("Path2Zentyr")).valueOr({});
    if (organizer::isValidProgramPath(emulator, "zyview.exe"))
        s.Path2Zentyr = emulator;
    s.VersionInfo = key.readString(QStringLiteral("VersionInfo")).valueOr({});
    return s;
}

QByteArray ReadStoredVersionInfo() {
    return ReadViewerSettings().VersionInfo;
}

void setInstalledVersions(organizer::ProductList& products, const ViewerSettings& settings,
                          const QString& programFolder) {
    const QString organizerExe =
        platform::findExecutable(programFolder, QString::fromLatin1(organizer::kLauncherExe));
    // The order must match the product list, since the loop uses one index for both. The list must
    // already hold three entries.
    const QByteArray paths[3] = {settings.Path2Zentyr, QFile::encodeName(organizerExe),
                                 settings.Path2ZYSEditor};
    for (int i = 0; i < 3; ++i) {
        const organizer::FileVersion version = organizer::ReadFileVersion(paths[i]);
        products[i].InstalledVersion =
            organizer::VersionText(version, organizer::VersionVariant::Viewer);
        // Two forms are kept: the label for display and the number text that productRowState
        // compares.
        products[i].installedNumber = organizer::versionNumberText(version);
    }
    // This runs after the loop so that the mark overrides a version read from an editor path still
    // in the settings.
    if (settings.ZYSEditNotInstalled) {
        products[ProductIndex::ProductEditor].InstalledVersion = kUnknownVersion;
        products[ProductIndex::ProductEditor].installedNumber = "0";
    }
}

RowState productRowState(const organizer::rProduct& product) {
    RowState row;
    // Nothing stored or a section without its version line: still "Unknown".
    row.latest = product.NewVersion.isEmpty() ? QByteArray(kUnknownVersion) : product.NewVersion;
    // The installed version compares by its groups; its label may drop some of them.
    row.installedBold = organizer::IsOlderVersion(product.NewVersion, product.installedNumber);
    // Both conditions matter: a newer version without a download id still shows its text, but
    // gives no link and no bold.
    row.installEnabled = organizer::IsOlderVersion(product.installedNumber, product.NewVersion) &&
                         !product.DownloadId.isEmpty();
    row.latestBold = row.installEnabled;
    return row;
}

QByteArray changeLogText(const organizer::ProductList& products, int index) {
    static const char* const names[3] = {"Zentyr", "Wayfold", "ZYSEditor"};
    // An index outside the three products gives an empty text, which also guards the look-ups in
    // the list and in names.
    if (index < 0 || index > 2)
        return {};
    if (!products[index].ChangeLog.isEmpty())
        return products[index].ChangeLog;
    return QByteArray(names[index]) + " change log is not available. Please check again later.";
}

bool ShownReply::changes(const QByteArray& text) {
    // The flag makes the first reply count as a change even when it is empty and so equals the
    // initial last_.
    if (any_ && text == last_)
        return false;
    last_ = text;
    any_ = true;
    return true;
}

StatusButtonPlaces placeStatusButtons(const QSize& bar, const QSize& button) {
    // With a bar of 300 by 30 and buttons of 80 by 20, middle is 150 and top is 5. The left button
    // starts at 62, the right one at 158, which leaves 16 pixels between them.
    const int middle = bar.width() / 2;
    const int top = (bar.height() - button.height()) / 2;
    return {QRect(QPoint(middle - 8 - button.width(), top), button),
            QRect(QPoint(middle + 8, top), button)};
}

namespace {

// Who must not run the product while it is installed: any process of another user named
// like `otherUserExe` refuses the installation; one of this user named like `ownExe` is
// asked to be closed first.
struct ProductProcesses {
    const char* otherUserExe;
    const char* ownExe;
    NameTest nameTest;
    const char* otherUserText;
    const char* closeText;
};

// Indexed by product number minus one. In the second entry "wayfold" as a beginning also matches
// "wayfoldc", so another user's organizer programs all refuse the installation, while this user is
// asked to close only those beginning with "wayfoldc"; the rest are left to the shutdown
// broadcast.
constexpr ProductProcesses kProcesses[3] = {
    {organizer::kEmulatorExe, organizer::kEmulatorExe, NameTest::Equal,
     "Another user is running Zentyr on this computer. It needs to be stopped prior installing "
     "new version.",
     "Please close all Zentyr windows then click OK to continue."},
    {"wayfold", "wayfoldc", NameTest::BeginsWith,
     "Another user is running Wayfold on this computer. It needs to be stopped prior installing "
     "new version.",
     "Please close Wayfold Configuration Utility then click OK to continue."},
    {organizer::kEditorExe, organizer::kEditorExe, NameTest::Equal,
     "Another user is running ZYSEditor on this computer. It needs to be stopped prior "
     "installing new version.",
     "Please close ZYSEditor then click OK to continue."},
};
constexpr char kCloseOrganizerText[] =
    "Click OK to close Wayfold and start installing new version.";

} // namespace

QByteArray openPageFailedText(const QUrl& address) {
    return QByteArray(kOpenPageFailedText) + "\r\r" + address.toEncoded();
}

InstallOutcome InstallProduct(int product, const organizer::ProductList& products, const QUrl& site,
                              const InstallServices& services) {
    if (product < 1 || product > 3)
        return InstallOutcome::NoAddress;
    // The address is checked before any question, so the user is not asked to close programs for a
    // download that cannot open.
    const QUrl address = organizer::downloadUrl(site, products[product - 1].DownloadId);
    if (!address.isValid())
        return InstallOutcome::NoAddress;

    const ProductProcesses& p = kProcesses[product - 1];
    if (services.isRunning(QString::fromLatin1(p.otherUserExe), p.nameTest, OwnerTest::OtherUser)) {
        services.ask(BoxKind::Warning, p.otherUserText, BoxButtons::Ok);
        return InstallOutcome::Refused;
    }
    // The test is repeated after each OK, so pressing OK with the program still open brings the
    // box back. Only Cancel or the program's end leaves the loop.
    while (services.isRunning(QString::fromLatin1(p.ownExe), p.nameTest, OwnerTest::SameUser))
        if (services.ask(BoxKind::Information, p.closeText, BoxButtons::OkCancel) != BoxResult::Ok)
            return InstallOutcome::Cancelled;
    const bool organizerUpdate = product == 2;
    if (organizerUpdate && services.ask(BoxKind::Information, kCloseOrganizerText,
                                        BoxButtons::OkCancel) != BoxResult::Ok)
        return InstallOutcome::Cancelled;

    // An empty openUrl counts as a page that failed to open. The services isRunning and ask have
    // no such test and must be set.
    if (!services.openUrl || !services.openUrl(address)) {
        services.ask(BoxKind::Error, openPageFailedText(address), BoxButtons::Ok);
        return InstallOutcome::OpenFailed;
    }
    // The page is open before the organizer's programs, this viewer among them, close.
    if (organizerUpdate && services.broadcastShutdown)
        services.broadcastShutdown();
    return InstallOutcome::Opened;
}

} // namespace viewer
