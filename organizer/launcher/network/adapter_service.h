#pragma once
// The launcher's adapter table and the release and renew of one adapter's lease. The
// table lists every adapter the system reports with a non-zero index, in its order.
// A release or renew names the adapter by its index; the command gets the interface
// name that a fresh adapter list gives for that index, so nothing but a listed
// interface ever reaches the command line.
#include "organizer/core/update/network_info.h"

#include <functional>

namespace platform {
class LeaseCommands;
class NetworkAdapterList;
} // namespace platform

namespace launcher {

class AdapterService {
public:
    // Neither is owned; both must outlive the service.
    AdapterService(platform::NetworkAdapterList& adapters, platform::LeaseCommands& leases);

    // ReadAdapters: refills the table; empty when the list is not available.
    void ReadAdapters();
    void ClearAdapterTable() { table_.clear(); }
    const organizer::AdapterTable& table() const { return table_; }
    // The entry of the system index `index` in the table; null when it has none.
    const organizer::TNetworkAdapterInfo* entryOfIndex(quint32 index) const;

    // Releases (or renews) the lease of the adapter with the system index `index`;
    // true when the command succeeded. `busy` is told before and after.
    bool ReleaseRenewAdapter(quint32 index, bool release);
    std::function<void(bool busy)> busy;

private:
    platform::NetworkAdapterList& adapters_;
    platform::LeaseCommands& leases_;
    organizer::AdapterTable table_;
};

} // namespace launcher
