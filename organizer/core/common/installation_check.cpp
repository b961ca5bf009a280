/*
 * Compares the running program's file name and the programs beside it with a per-variant rule, and
 * on a mismatch leads the user through a short dialogue. Consent comes first, then for the
 * launcher a wait until the configuration utility has ended, then the download page and last the
 * shutdown broadcast. Declining either question ends the check before a page opens or a message
 * goes out. Only a complete installation gives true.
 */
#include "organizer/core/common/installation_check.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/desktop_actions.h"
#include "platform/exe_names.h"
#include "platform/folders.h"

#include <QFileInfo>

#include <memory>

namespace organizer {

namespace {

constexpr InstallationRule kConfigUtilityRule{kConfigUtilityExe, {kLauncherExe, kViewerExe}, false};
constexpr InstallationRule kLauncherRule{kLauncherExe, {kConfigUtilityExe, kViewerExe}, true};
constexpr InstallationRule kViewerRule{kViewerExe, {kLauncherExe, kConfigUtilityExe}, false};

Program programOf(InstallationVariant variant) {
    switch (variant) {
    case InstallationVariant::ConfigUtility:
        return Program::ConfigUtility;
    case InstallationVariant::Launcher:
        return Program::Launcher;
    case InstallationVariant::Viewer:
        return Program::Viewer;
    }
    return Program::ConfigUtility;
}

} // namespace

const InstallationRule& installationRule(InstallationVariant variant) {
    switch (variant) {
    case InstallationVariant::ConfigUtility:
        return kConfigUtilityRule;
    case InstallationVariant::Launcher:
        return kLauncherRule;
    case InstallationVariant::Viewer:
        return kViewerRule;
    }
    return kConfigUtilityRule;
}

bool installationComplete(InstallationVariant variant, const QString& programPath) {
    const InstallationRule& rule = installationRule(variant);
    const QFileInfo self(programPath);
    // The name is tested before the folder is searched, so a renamed executable fails even when
    // both siblings lie beside it.
    if (!platform::sameExecutableName(self.fileName(), QString::fromLatin1(rule.expectedName)))
        return false;
    const QString folder = self.absolutePath();
    for (const char* sibling : rule.siblings)
        if (platform::findExecutable(folder, QString::fromLatin1(sibling)).isEmpty())
            return false;
    return true;
}

QUrl downloadPage() {
    const QByteArray stored =
        ReadSettingString(QString::fromLatin1(kDownloadPageSetting)).trimmed();
    // fromUserInput completes a bare host, so "example.org/get" becomes an http URL and passes the
    // scheme test below, while a "file:" or "ftp:" entry falls through to the default page.
    QUrl url = QUrl::fromUserInput(QString::fromUtf8(stored));
    // Only a web page may be opened from here, whatever the setting holds.
    if (!stored.isEmpty() && url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return url;
    return QUrl(QString::fromLatin1(kDefaultDownloadPage));
}

bool CheckInstallation(InstallationVariant variant, const InstallationCheckServices& services) {
    const QString programPath =
        services.programPath.isEmpty() ? platform::programPath() : services.programPath;
    if (installationComplete(variant, programPath))
        return true;

    const auto confirmed = [&](const InstallationQuestion& question) {
        return services.confirm && services.confirm(question);
    };
    if (!confirmed(kCorruptedInstallationQuestion))
        return false;

    const QString user = services.userName.isEmpty() ? CurrentUserName() : services.userName;
    if (installationRule(variant).waitForConfigUtility) {
        // The process list is read again after each OK, so confirming while the utility still runs
        // brings the same question back. The loop ends when the process is gone or the user
        // cancels; another user's utility does not hold it up.
        while (IsProcessRunning(QString::fromLatin1(kConfigUtilityExe), user, NameTest::Equal,
                                OwnerTest::SameUser)) {
            if (!confirmed(kCloseConfigurationQuestion))
                return false;
        }
    }

    const QUrl page = services.downloadPage.isEmpty() ? downloadPage() : services.downloadPage;
    if (services.openUrl)
        services.openUrl(page);
    else
        platform::openWithDesktop(page);

    // Close the user's other organizer programs before the new installation.
    std::unique_ptr<platform::SocketMessageBus> ownBus;
    // Declared after the bus so that it is destroyed before it, because OrganizerMessages keeps a
    // reference to the bus. Both live until the function returns, which is after the broadcast.
    std::unique_ptr<OrganizerMessages> ownMessages;
    OrganizerMessages* messages = services.messages;
    if (!messages) {
        ownBus = std::make_unique<platform::SocketMessageBus>();
        ownMessages = std::make_unique<OrganizerMessages>(*ownBus, programOf(variant), user);
        messages = ownMessages.get();
    }
    messages->broadcast(Message::Shutdown);
    return false;
}

} // namespace organizer
