#pragma once
// The launcher's version check: asks the maker's web site for the latest versions on the
// main form's timers and on "WayfoldCheck4Updates", stores a valid reply in
// "VersionInfo", announces upgrades in balloons and the menu item "New Version Details
// ...", and starts or signals the version viewer.
//
// The request runs in the background; the window thread goes on serving the menu, timers
// and messages. While a request is out, the timers' checks are skipped; a manual check
// asked for meanwhile is answered by the reply that arrives.
#include "organizer/core/update/version_info.h"
#include "organizer/launcher/main_form.h"
#include "organizer/launcher/update/http_getter.h"

#include <QObject>

#include <functional>
#include <memory>

namespace launcher {

extern const char* const kMoreDetailsText;   // "Click here for more details."
extern const char* const kViewerMissingText; // "ERROR: Wayfold cannot find Wayfoldv.exe"
QByteArray versionErrorBalloonText(const QByteArray& siteName);

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    UpdateChecker(LauncherMainForm& form, const LauncherServices& services,
                  std::unique_ptr<HttpGetter> http, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // At the form's creation, after the settings were read: installed versions, the
    // stored reply, the upgrade notice timer and the update address.
    void FormCreate();

    void HTTPGet10MinRetryTimerTimer();
    void Delay72HoursTimerTimer();
    void NewVerCheckTimerTimer();
    // Opens the viewer, or brings a running one to the front.
    void pmnUpgradeClick();

    // Whether the information pop-up is open (the tray icon's hint is then off).
    std::function<bool()> informationPopupOpen;

    const organizer::ProductList& products() const { return products_; }
    const QUrl& updateUrl() const { return updateUrl_; }
    bool requestPending() const { return pending_; }

signals:
    // A reply was handled (after the check's balloons and messages).
    void checkDone();

private:
    void handleReply(const QByteArray& received);
    QByteArray upgradeText() const;
    void showUpgradeMenuItem(const QByteArray& text);
    int retryTag() const;
    void setRetryTag(int tag);
    int noticeTag() const;
    void setNoticeTag(int tag);

    LauncherMainForm& form_;
    LauncherServices services_;
    std::unique_ptr<HttpGetter> http_;
    organizer::ProductList products_ = organizer::newProductList();
    QUrl site_;
    QUrl updateUrl_;
    bool pending_ = false;
};

} // namespace launcher
