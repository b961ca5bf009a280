/*
 * Drives the version check from the form's timers, its check hook and the upgrade menu item.
 * FormCreate() reads the installed versions and the stored reply and builds the request address;
 * HTTPGet10MinRetryTimerTimer() sends the request, and handleReply() stores, announces or retries.
 * Balloon and menu texts are both made from products_, so a reply is parsed into it before either
 * is shown. The progress of retries and notices is kept in a "tag" property on the timers
 * themselves, and form_.ManualCheck decides how openly a result is reported.
 */
#include "organizer/launcher/update/update_checker.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/exe_names.h"
#include "platform/process_environment.h"
#include "platform/widgets/tray_icon.h"

#include <QAction>
#include <QPointer>

namespace launcher {

using organizer::Message;

const char* const kMoreDetailsText = "Click here for more details.";
const char* const kViewerMissingText = "ERROR: Wayfold cannot find Wayfoldv.exe";

QByteArray versionErrorBalloonText(const QByteArray& siteName) {
    return "Error retrieving version information from " + siteName +
           ". \r\rPlease check Wayfold proxy setting or try again later.";
}

namespace {

constexpr char kTag[] = "tag";
constexpr char kVersionInfo[] = "VersionInfo";

} // namespace

UpdateChecker::UpdateChecker(LauncherMainForm& form, const LauncherServices& services,
                             std::unique_ptr<HttpGetter> http, QObject* parent)
    : QObject(parent), form_(form), services_(services), http_(std::move(http)) {
    // The form calls back through these two hooks; the destructor empties them because they
    // capture this.
    form_.onUpdateCheck = [this] { HTTPGet10MinRetryTimerTimer(); };
    form_.onUpgradeClick = [this] { pmnUpgradeClick(); };
    connect(&form_.timers.updateInterval, &QTimer::timeout, this,
            &UpdateChecker::Delay72HoursTimerTimer);
    connect(&form_.timers.upgradeNotice, &QTimer::timeout, this,
            &UpdateChecker::NewVerCheckTimerTimer);
}

UpdateChecker::~UpdateChecker() {
    form_.onUpdateCheck = nullptr;
    form_.onUpgradeClick = nullptr;
}

// Counts the automatic attempts that got an invalid reply. A property that was never set reads as
// 0, so no initial value is needed.
int UpdateChecker::retryTag() const {
    return form_.timers.updateRetry.property(kTag).toInt();
}
void UpdateChecker::setRetryTag(int tag) {
    form_.timers.updateRetry.setProperty(kTag, tag);
}
// 1 means that the upgrade notice is settled and NewVerCheckTimerTimer() has nothing more to show;
// 0 means that it may still be due.
int UpdateChecker::noticeTag() const {
    return form_.timers.upgradeNotice.property(kTag).toInt();
}
void UpdateChecker::setNoticeTag(int tag) {
    form_.timers.upgradeNotice.setProperty(kTag, tag);
}

QByteArray UpdateChecker::upgradeText() const {
    return organizer::UpgradeText(products_, form_.settings().ZYSEditNotInstalled,
                                  organizer::updateSiteName(site_));
}

// The item is shown only if there is an upgrade text and checks are switched on, so an empty text
// hides it.
void UpdateChecker::showUpgradeMenuItem(const QByteArray& text) {
    if (QAction* item = form_.fixedItem("pmnUpgrade"))
        item->setVisible(!text.isEmpty() && form_.settings().CheckUpdates);
}

// Has to run before the first check, because the request is built from updateUrl_.
void UpdateChecker::FormCreate() {
    const LauncherSettings& settings = form_.settings();
    site_ = organizer::updateSite();
    // The order of the paths is the order of the entries in products_; changing one without the
    // other would give a product another one's version.
    const QByteArray paths[3] = {settings.Path2Zentyr,
                                 organizer::organizerPath(services_.programPath),
                                 settings.Path2ZYSEditor};
    for (int i = 0; i < 3; ++i) {
        const organizer::FileVersion version = organizer::ReadFileVersion(paths[i]);
        products_[i].InstalledVersion = organizer::VersionText(version);
        products_[i].installedNumber = organizer::versionNumberText(version);
    }

    // The reply of an earlier check lets the menu item appear before any request is made. An
    // invalid stored text is passed over, and the notice timer is then not started here.
    const QByteArray stored = organizer::ReadSettingString(QString::fromLatin1(kVersionInfo));
    if (organizer::IsVersionReplyValid(stored)) {
        organizer::ParseVersionReply(stored, products_);
        showUpgradeMenuItem(upgradeText());
        if (noticeTag() == 0 && settings.CheckUpdates && !form_.timers.upgradeNotice.isActive())
            form_.timers.upgradeNotice.start();
    }

    // Built before the editor's "0" is replaced below, as the address is made from the same
    // product list.
    updateUrl_ = organizer::UpdateUrl(site_, products_);
    // The address says "0" for a missing editor; the notices show it as not available.
    if (products_[organizer::ProductEditor].InstalledVersion == "0")
        products_[organizer::ProductEditor].InstalledVersion = "N/A";
}

// Stops the retry timer first, so that a check started in another way is not followed by a
// leftover retry. With checks switched off, only a manual check goes on; an automatic one just
// resets the retry count.
void UpdateChecker::HTTPGet10MinRetryTimerTimer() {
    form_.timers.updateRetry.stop();
    if (form_.isClosed())
        return;
    if (!form_.settings().CheckUpdates && !form_.ManualCheck) {
        setRetryTag(0);
        return;
    }
    if (pending_)
        return; // the reply on its way answers this check too
    const LauncherSettings& s = form_.settings();
    ProxySettings proxy{s.ProxyType, s.ProxyHostName, s.ProxyPort, s.ProxyUserName, s.ProxyPwd};
    // Set before get(), which may call back at once when it is busy; handleReply() then clears the
    // flag, and setting it afterwards would block later checks.
    pending_ = true;
    // The callback holds a guarded pointer, so a reply that comes after this object is gone does
    // nothing.
    const QPointer<UpdateChecker> self(this);
    http_->get(organizer::updateRequestUrl(updateUrl_, s.RunCounter), proxy,
               [self](const QByteArray& text) {
                   if (self)
                       self->handleReply(text);
               });
}

void UpdateChecker::handleReply(const QByteArray& received) {
    pending_ = false;
    if (form_.isClosed())
        return;
    // Read when the reply arrives and not when the request was sent, so the latest state of the
    // flag decides how the result is shown.
    const bool manual = form_.ManualCheck;
    const QByteArray siteName = organizer::updateSiteName(site_);
    const QByteArray reply = organizer::joinLinesCrLf(received);
    if (reply.isEmpty()) {
        // Network, proxy or server failure: no retry.
        setNoticeTag(1);
        if (manual)
            form_.ShowBalloon(versionErrorBalloonText(siteName), false);
    } else if (!organizer::IsVersionReplyValid(reply)) {
        if (manual) {
            setNoticeTag(1);
            form_.ShowBalloon(versionErrorBalloonText(siteName), false);
        } else {
            // At most three automatic attempts, ten minutes apart.
            setRetryTag(retryTag() + 1);
            // The first invalid reply makes the tag 1 and the second makes it 2, and both start
            // the timer; the third makes it 3 and the retries end until the tag is reset.
            if (retryTag() < 3)
                form_.timers.updateRetry.start();
        }
    } else {
        // An automatic check whose reply equals the stored one changes nothing but the retry
        // count, so the same news is not announced twice. A manual check goes through in any case,
        // since the user waits for an answer.
        if (manual || reply != organizer::ReadSettingString(QString::fromLatin1(kVersionInfo))) {
            organizer::reportSettingsWriteError(
                nullptr, organizer::WriteSettingString(QString::fromLatin1(kVersionInfo), reply));
            organizer::ParseVersionReply(reply, products_);
            const QByteArray text = upgradeText();
            showUpgradeMenuItem(text);
            if (!text.isEmpty() && !manual) {
                setNoticeTag(1);
                // A viewer that is already running is told to read the new reply. In a manual
                // check pmnUpgradeClick() sends its own message instead.
                if (services_.isRunning &&
                    services_.isRunning(QString::fromLatin1(organizer::kViewerExe)) &&
                    services_.messages)
                    services_.messages->broadcast(Message::Ver, organizer::VerReread);
                form_.ShowBalloon(text + '\r' + kMoreDetailsText, true);
            }
            if (manual) {
                if (services_.tray)
                    services_.tray->hideBalloon();
                // Has to run while ManualCheck is still set, because it picks the message for a
                // running viewer by that flag.
                pmnUpgradeClick();
            }
        }
        setRetryTag(0);
    }
    // The flag holds for one reply only; left set, the next automatic check would be reported as a
    // manual one.
    form_.ManualCheck = false;
    platform::trimWorkingSet();
    emit checkDone();
}

// Begins a new round: with the tag at 0, invalid replies can again lead to retries.
void UpdateChecker::Delay72HoursTimerTimer() {
    setRetryTag(0);
    HTTPGet10MinRetryTimerTimer();
}

// Shows the upgrade notice once. The tag is set to 1 even when the text turns out empty, so the
// timer does not bring the question up again.
void UpdateChecker::NewVerCheckTimerTimer() {
    form_.timers.upgradeNotice.stop();
    if (noticeTag() == 1 || !form_.settings().CheckUpdates || form_.isClosed())
        return;
    // While the pop-up is open or the startup delay still runs, the notice is put off by
    // restarting the timer; the tag stays as it is, so the next tick tries again.
    if ((informationPopupOpen && informationPopupOpen()) || form_.timers.startupDelay.isActive()) {
        form_.timers.upgradeNotice.start(); // another three minutes
        return;
    }
    setNoticeTag(1);
    const QByteArray text = upgradeText();
    if (!text.isEmpty())
        form_.ShowBalloon(text + '\r' + kMoreDetailsText, true);
}

// Serves both the menu item and the end of a manual check. A running viewer gets a message, and
// only after a manual check is it also told to reread; otherwise the program is looked up in the
// program folder and started with "-show".
void UpdateChecker::pmnUpgradeClick() {
    if (services_.isRunning && services_.isRunning(QString::fromLatin1(organizer::kViewerExe))) {
        if (services_.messages)
            services_.messages->broadcast(Message::Ver, form_.ManualCheck
                                                            ? organizer::VerRereadAndFront
                                                            : organizer::VerComeToFront);
    } else {
        const QString viewer =
            platform::findExecutable(services_.programFolder, QStringLiteral("Wayfoldv.exe"));
        if (viewer.isEmpty())
            organizer::showMessage(nullptr, platform::BoxKind::Error, kViewerMissingText);
        else
            startAndTell(services_, viewer, {QStringLiteral("-show")});
    }
    platform::trimWorkingSet();
}

} // namespace launcher
