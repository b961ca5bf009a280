#pragma once
// The PC's network adapters, their DHCP leases and the system's uptime.
//
// Adapters come from the system's interface list (loopback left out), each with its
// index, interface name, readable name and IPv4 addresses. Leases are released and
// renewed through NetworkManager's command-line client, run as an argument list with
// an interface name the adapter list gave; the release disconnects the device (giving
// its lease back), the renew connects it again, which runs DHCP anew. Both wait for the
// client, as long as the DHCP exchange takes.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

struct NetworkAdapter {
    quint32 index = 0;
    QString name;        // the interface name, e.g. "eth0"
    QString description; // a readable name
    QStringList addresses;
};

class NetworkAdapterList {
public:
    virtual ~NetworkAdapterList() = default;
    // The adapters in the system's order; false when the list is not available.
    virtual bool read(QList<NetworkAdapter>& adapters) = 0;
};
std::unique_ptr<NetworkAdapterList> createSystemAdapterList();
// A list that is never available, for a launcher without adapter services.
std::unique_ptr<NetworkAdapterList> createNoAdapterList();

class LeaseCommands {
public:
    virtual ~LeaseCommands() = default;
    // True when the command succeeded for the interface `name`.
    virtual bool release(const QString& name) = 0;
    virtual bool renew(const QString& name) = 0;
};

// Runs a program with arguments, waits for it, and gives its exit code (-1 when it
// could not run or did not end in time).
using CommandRunner = std::function<int(const QString& program, const QStringList& arguments)>;
int runAndWait(const QString& program, const QStringList& arguments);

// The NetworkManager client's argument lists (after the program name "nmcli").
QStringList nmcliReleaseArguments(const QString& interfaceName);
QStringList nmcliRenewArguments(const QString& interfaceName);
// An interface name that may go on a command line: not empty, no leading "-", no
// blanks or control characters, no "/".
bool isPlainInterfaceName(const QString& name);

// The lease commands through "nmcli", run by `runner` (runAndWait when empty).
std::unique_ptr<LeaseCommands> createNmcliLeaseCommands(CommandRunner runner = {});
// Commands that always fail.
std::unique_ptr<LeaseCommands> createNoLeaseCommands();

// Milliseconds since the system started, suspended time included (CLOCK_BOOTTIME).
qint64 systemUptimeMs();

} // namespace platform
