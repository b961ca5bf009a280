#pragma once
// The "IP Addresses" submenu of the tray menu: one split item per adapter of the table
// ("pmnIP" + entry number; a click opens the network-details companion for it, the
// arrow its own submenu with "Release IP" and "Renew IP"), then "Release All IP-s" and
// "Renew All IP-s". Each command reports its result in a balloon.
#include "organizer/launcher/launcher_services.h"
#include "organizer/launcher/network/adapter_service.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace launcher {

extern const char* const kCompanionMissingText;

class AdapterMenu : public QObject {
    Q_OBJECT
public:
    // `submenu` is the fixed item "pmnIPaddress"'s menu; `adapters` is not owned.
    AdapterMenu(QAction* submenuItem, AdapterService& adapters, const LauncherServices& services,
                QObject* parent = nullptr);

    // UpdateAdapterMenu: the table in the items; the submenu shows when an adapter is
    // in use and `showNICs` is on.
    void UpdateAdapterMenu(bool showNICs, const QFont& font);

    // The commands of the adapter with the system index `index` (the items remember
    // the index they were built for, so a table read in between changes nothing).
    void pmnIP0Click(quint32 index);
    void pmnIP0ReleaseClick(quint32 index, QAction* item);
    void pmnIP0RenewClick(quint32 index, QAction* item);
    void pmnIPReleaseAllClick();
    void pmnIPRenewAllClick();

    QAction* item(const QString& name) const;

    // Shows a result balloon (not clickable).
    std::function<void(const QByteArray& text)> showBalloon;

private:
    void releaseOrRenew(quint32 index, QAction* item, bool release);
    void releaseOrRenewAll(bool release);
    void clearAdapterItems();

    QAction* submenuItem_;
    QMenu* submenu_;
    AdapterService& adapters_;
    LauncherServices services_;
    QAction* separator_ = nullptr;
    QAction* releaseAll_ = nullptr;
    QAction* renewAll_ = nullptr;
    QList<QAction*> adapterItems_;
};

} // namespace launcher
