/*
 * Keeps a table of the system's network adapters and runs release or renew for one of them.
 * ReadAdapters rebuilds the table from nothing, while ReleaseRenewAdapter works from its own fresh
 * list and leaves the table alone, so a caller that wants the new addresses must call ReadAdapters
 * afterwards.
 */
#include "organizer/launcher/network/adapter_service.h"

#include "platform/codec.h"
#include "platform/network_adapters.h"

namespace launcher {

AdapterService::AdapterService(platform::NetworkAdapterList& adapters,
                               platform::LeaseCommands& leases)
    : adapters_(adapters), leases_(leases) {}

// Clearing comes first, so a failed read leaves an empty table, not an old one. Pointers from
// entryOfIndex are invalid after this call.
void AdapterService::ReadAdapters() {
    ClearAdapterTable();
    QList<platform::NetworkAdapter> listed;
    if (!adapters_.read(listed))
        return;
    for (const platform::NetworkAdapter& adapter : listed) {
        if (adapter.index == 0)
            continue;
        organizer::TNetworkAdapterInfo entry;
        entry.Index = adapter.index;
        QList<QByteArray> addresses;
        for (const QString& address : adapter.addresses)
            addresses << address.toLatin1();
        entry.IPAddress = organizer::JoinAddressList(addresses);
        // The limit counts characters of the Unicode text, before the conversion to the code page.
        entry.Description =
            platform::toCodePage(adapter.description.left(organizer::kAdapterDescriptionLimit));
        // An adapter without a readable name still shows, by its interface name.
        if (entry.Description.isEmpty())
            entry.Description = platform::toCodePage(adapter.name);
        entry.Name = adapter.name.toUtf8();
        table_ << entry;
    }
}

const organizer::TNetworkAdapterInfo* AdapterService::entryOfIndex(quint32 index) const {
    for (const organizer::TNetworkAdapterInfo& entry : table_)
        if (entry.Index == index)
            return &entry;
    return nullptr;
}

// Index 0, a failed read and an index no longer listed all give false without running a command;
// busy(false) still follows.
bool AdapterService::ReleaseRenewAdapter(quint32 index, bool release) {
    if (busy)
        busy(true);
    bool ok = false;
    QList<platform::NetworkAdapter> listed;
    if (index != 0 && adapters_.read(listed)) {
        for (const platform::NetworkAdapter& adapter : listed)
            if (adapter.index == index)
                ok = release ? leases_.release(adapter.name) : leases_.renew(adapter.name);
    }
    if (busy)
        busy(false);
    return ok;
}

} // namespace launcher
