/*
 * Fills the tray's address submenu from the adapter table and carries out the commands chosen
 * there. The constructor lays down the fixed part, a separator and the two commands for all
 * adapters; UpdateAdapterMenu puts the per-adapter items above it and throws away those of the
 * previous build. A click reaches AdapterService with the system index captured when the item was
 * built. After a release or renew the table is read again and the result goes to showBalloon, but
 * the items keep their enabled states until the next UpdateAdapterMenu.
 */
#include "organizer/launcher/network/adapter_menu.h"

#include "organizer/core/common/messages.h"
#include "organizer/launcher/tray/menu_images.h"
#include "organizer/launcher/tray/tray_menu_model.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"
#include "platform/exe_names.h"
#include "platform/process_environment.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/split_menu.h"

#include <QAction>
#include <QMenu>

namespace launcher {

const char* const kCompanionMissingText = "ERROR: Wayfold cannot find Wayfoldi.exe";

namespace {

// Used for the running test only; the search on disk in pmnIP0Click spells the name with a capital
// W.
constexpr char kCompanionExe[] = "wayfoldi.exe";

} // namespace

// The item must already have its menu: submenu_ is taken from it here and used at once.
AdapterMenu::AdapterMenu(QAction* submenuItem, AdapterService& adapters,
                         const LauncherServices& services, QObject* parent)
    : QObject(parent), submenuItem_(submenuItem), submenu_(submenuItem->menu()),
      adapters_(adapters), services_(services) {
    // Kept as a member because it marks the place where UpdateAdapterMenu inserts the adapter
    // items.
    separator_ = submenu_->addSeparator();
    releaseAll_ = submenu_->addAction(QStringLiteral("Release All IP-s"));
    releaseAll_->setObjectName(QStringLiteral("pmnIPReleaseAll"));
    releaseAll_->setIcon(menuImageIcon(miReleaseAll));
    renewAll_ = submenu_->addAction(QStringLiteral("Renew All IP-s"));
    renewAll_->setObjectName(QStringLiteral("pmnIPRenewAll"));
    renewAll_->setIcon(menuImageIcon(miRenewAll));
    connect(releaseAll_, &QAction::triggered, this, &AdapterMenu::pmnIPReleaseAllClick);
    connect(renewAll_, &QAction::triggered, this, &AdapterMenu::pmnIPRenewAllClick);
}

// findChild searches recursively, so this also finds the release and renew actions inside the
// adapters' own submenus. It gives null for an unknown name.
QAction* AdapterMenu::item(const QString& name) const {
    return submenu_->findChild<QAction*>(name);
}

// Each adapter action belongs to its own submenu, so deleting that submenu deletes the action too.
// It is therefore taken out of the parent menu first and not touched afterwards.
void AdapterMenu::clearAdapterItems() {
    for (QAction* a : std::as_const(adapterItems_)) {
        submenu_->removeAction(a);
        delete a->menu(); // takes its release and renew items along
    }
    adapterItems_.clear();
}

void AdapterMenu::UpdateAdapterMenu(bool showNICs, const QFont& font) {
    clearAdapterItems();
    releaseAll_->setVisible(true);
    renewAll_->setVisible(true);
    releaseAll_->setFont(font);
    renewAll_->setFont(font);
    int inUse = 0;
    const organizer::AdapterTable& table = adapters_.table();
    for (int n = 0; n < table.size(); ++n) {
        const organizer::TNetworkAdapterInfo& entry = table[n];
        // Skipped entries still use up a number: with entries 0 and 2 in use and 1 not, the items
        // are pmnIP0 and pmnIP2.
        if (!entry.inUse())
            continue;
        const QString number = QString::number(n);
        const quint32 index = entry.Index;
        // Being a child of submenu_ is what lets item() find the actions in here.
        auto* sub = new platform::SplitMenu(submenu_);
        sub->setTitle(platform::fromCodePage(organizer::ShortenTo32(entry.Description)));
        sub->setFont(font);
        QAction* release = sub->addAction(QStringLiteral("Release IP"));
        release->setObjectName(QStringLiteral("pmnIP") + number + QStringLiteral("Release"));
        release->setIcon(menuImageIcon(miRelease));
        QAction* renew = sub->addAction(QStringLiteral("Renew IP"));
        renew->setObjectName(QStringLiteral("pmnIP") + number + QStringLiteral("Renew"));
        renew->setIcon(menuImageIcon(miRenew));
        // Exactly one of the two commands is enabled, depending on the entry's address text.
        const bool renewable = organizer::isRenewable(entry.IPAddress);
        renew->setEnabled(renewable);
        release->setEnabled(!renewable);
        for (QAction* a : {release, renew}) {
            a->setData(n);
            a->setFont(font);
        }
        // The index is captured by value, because a reference to the table entry would dangle
        // after the next ReadAdapters.
        connect(release, &QAction::triggered, this,
                [this, index, release] { pmnIP0ReleaseClick(index, release); });
        connect(renew, &QAction::triggered, this,
                [this, index, renew] { pmnIP0RenewClick(index, renew); });

        QAction* adapterItem = sub->menuAction();
        // Inserting before the separator keeps the adapters in table order, above the two commands
        // for all.
        submenu_->insertAction(separator_, adapterItem);
        adapterItem->setObjectName(QStringLiteral("pmnIP") + number);
        adapterItem->setData(n);
        adapterItem->setFont(font);
        adapterItem->setIcon(menuImageIcon(release->isEnabled() ? miRenew : miRelease));
        platform::SplitMenu::setSplitButton(adapterItem, true);
        connect(adapterItem, &QAction::triggered, this, [this, index] { pmnIP0Click(index); });
        adapterItems_ << adapterItem;
        ++inUse;
    }
    // The items are built even when showNICs is off; only the entry that opens the submenu is
    // hidden.
    submenuItem_->setVisible(inUse > 0 && showNICs);
}

// A running companion is told the index by broadcast; otherwise it is started with the index as
// argument, so index 3 gives "-show 3". Without an isRunning callback it counts as not running.
void AdapterMenu::pmnIP0Click(quint32 index) {
    if (services_.isRunning && services_.isRunning(QString::fromLatin1(kCompanionExe))) {
        if (services_.messages)
            services_.messages->broadcast(organizer::Message::IP, qint64(index));
    } else {
        const QString companion =
            platform::findExecutable(services_.programFolder, QStringLiteral("Wayfoldi.exe"));
        if (!companion.isEmpty())
            startAndTell(services_, companion, {QStringLiteral("-show"), QString::number(index)});
        else if (companion.isEmpty())
            organizer::showMessage(nullptr, platform::BoxKind::Error, kCompanionMissingText);
    }
    platform::trimWorkingSet();
}

void AdapterMenu::pmnIP0ReleaseClick(quint32 index, QAction* item) {
    releaseOrRenew(index, item, true);
}

void AdapterMenu::pmnIP0RenewClick(quint32 index, QAction* item) {
    releaseOrRenew(index, item, false);
}

// Shared by both single-adapter commands. The item shows a progress text during the call and gets
// its normal text back whether or not the command succeeded; the balloon tells the outcome.
void AdapterMenu::releaseOrRenew(quint32 index, QAction* item, bool release) {
    // A copy, since ReadAdapters below clears the table and any pointer into it. If the adapter is
    // gone from the new table, the copy still supplies its description, with the address replaced
    // by that of an empty list.
    organizer::TNetworkAdapterInfo acted;
    if (const organizer::TNetworkAdapterInfo* entry = adapters_.entryOfIndex(index))
        acted = *entry;
    item->setText(release ? QStringLiteral("Releasing...") : QStringLiteral("Renewing..."));
    const bool ok = adapters_.ReleaseRenewAdapter(index, release);
    adapters_.ReadAdapters();
    // The balloon names the adapter acted on, as the refreshed table now shows it.
    if (const organizer::TNetworkAdapterInfo* entry = adapters_.entryOfIndex(index))
        acted = *entry;
    else
        acted.IPAddress = organizer::JoinAddressList({});
    item->setText(release ? QStringLiteral("Release IP") : QStringLiteral("Renew IP"));
    if (showBalloon)
        showBalloon(organizer::releaseResultText(release, ok, acted));
    platform::trimWorkingSet();
}

void AdapterMenu::pmnIPReleaseAllClick() {
    releaseOrRenewAll(true);
}

void AdapterMenu::pmnIPRenewAllClick() {
    releaseOrRenewAll(false);
}

void AdapterMenu::releaseOrRenewAll(bool release) {
    QAction* item = release ? releaseAll_ : renewAll_;
    item->setText(release ? QStringLiteral("Releasing All ...")
                          : QStringLiteral("Renewing All ..."));
    // The indexes are collected before the first command, so the loop does not depend on the table
    // staying unchanged while the commands and the busy callback run.
    QList<quint32> indexes;
    for (const organizer::TNetworkAdapterInfo& entry : adapters_.table())
        if (entry.inUse())
            indexes << entry.Index;
    // Single results are not kept: one failure does not stop the rest, and the balloon text is
    // made from the table read afterwards.
    for (const quint32 index : std::as_const(indexes))
        adapters_.ReleaseRenewAdapter(index, release);
    adapters_.ReadAdapters();
    item->setText(release ? QStringLiteral("Release All") : QStringLiteral("Renew All"));
    if (showBalloon)
        showBalloon(organizer::releaseAllResultText(release, adapters_.table()));
    platform::trimWorkingSet();
}

} // namespace launcher
