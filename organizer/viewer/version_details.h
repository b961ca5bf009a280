#pragma once
// The viewer's window: installed and latest versions of the three products, the change
// log of each, Install links that open the download page, Refresh (asks the launcher for
// a new check) and Close. It reads the reply the launcher stored and never goes to the
// network itself.
#include "organizer/core/common/messages.h"
#include "organizer/core/update/version_info.h"
#include "organizer/viewer/viewer_rules.h"

#include <QWidget>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace viewer {

class LinkLabel;

struct VersionDetailsServices {
    organizer::OrganizerMessages* messages = nullptr;
    QString programFolder; // where "Wayfold" lies
    InstallServices install;
};

class TVersionDetails : public QWidget {
    Q_OBJECT
public:
    explicit TVersionDetails(const VersionDetailsServices& services, QWidget* parent = nullptr);

    void FormCreate();
    void ShowVersionReply(const QByteArray& text);
    void InstallProduct(int product);
    void BringToFront();
    void handleMessage(organizer::Message message, qint64 lParam);

    // Seen by tests.
    QPlainTextEdit* memo() const { return memo_; }
    QLabel* installedLabel(int product) const { return installed_[product]; }
    QLabel* latestLabel(int product) const { return latest_[product]; }
    LinkLabel* detailsLink(int product) const { return details_[product]; }
    LinkLabel* installLink(int product) const { return install_[product]; }
    QPushButton* refreshButton() const { return btnRefresh_; }
    QPushButton* closeButton() const { return btnClose_; }
    QWidget* statusBar() const { return statusBar_; }
    QMenu* popupMenu() const { return newVerPopupMenu_; }
    const organizer::ProductList& products() const { return products_; }
    // Enables the menu's items for the memo's selection, as before it opens.
    void NewVerPopupMenuPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnRefreshClick();
    void showDetails(int product);
    void setMemo(const QByteArray& text);
    void FormResize();

    VersionDetailsServices services_;
    organizer::ProductList products_ = organizer::newProductList();
    QUrl site_;
    ShownReply lastShownReply_;
    std::array<QLabel*, 3> installed_{};
    std::array<QLabel*, 3> latest_{};
    std::array<LinkLabel*, 3> details_{};
    std::array<LinkLabel*, 3> install_{};
    QPlainTextEdit* memo_ = nullptr;
    QWidget* statusBar_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QMenu* newVerPopupMenu_ = nullptr;
    QAction* pmVersionCopy_ = nullptr;
    QAction* pmVersionSelectAll_ = nullptr;
};

} // namespace viewer
