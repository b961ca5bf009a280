#include "platform/network_adapters.h"

#include <QNetworkInterface>
#include <QProcess>

#include <time.h>

namespace platform {

namespace {

class SystemAdapterList final : public NetworkAdapterList {
public:
    bool read(QList<NetworkAdapter>& adapters) override {
        adapters.clear();
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& nic : interfaces) {
            // Qt gives index 0 when the system index is not known; such an entry could not be told
            // apart by its number, so it is left out too.
            if (nic.flags().testFlag(QNetworkInterface::IsLoopBack) || nic.index() <= 0)
                continue;
            NetworkAdapter adapter;
            adapter.index = quint32(nic.index());
            adapter.name = nic.name();
            adapter.description = nic.humanReadableName();
            const QList<QNetworkAddressEntry> entries = nic.addressEntries();
            // Other protocols are passed over. An adapter without an IPv4 address is still listed,
            // with an empty address list.
            for (const QNetworkAddressEntry& entry : entries)
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    adapter.addresses << entry.ip().toString();
            adapters << adapter;
        }
        return true;
    }
};

class NmcliLeaseCommands final : public LeaseCommands {
public:
    explicit NmcliLeaseCommands(CommandRunner runner) : runner_(std::move(runner)) {}
    bool release(const QString& name) override {
        // The name is tested first, so a refused name starts no process.
        return isPlainInterfaceName(name) &&
               runner_(QStringLiteral("nmcli"), nmcliReleaseArguments(name)) == 0;
    }
    bool renew(const QString& name) override {
        return isPlainInterfaceName(name) &&
               runner_(QStringLiteral("nmcli"), nmcliRenewArguments(name)) == 0;
    }

private:
    CommandRunner runner_;
};

class NoAdapterList final : public NetworkAdapterList {
public:
    bool read(QList<NetworkAdapter>& adapters) override {
        // Cleared even though the read fails, so a reused list does not keep old adapters.
        adapters.clear();
        return false;
    }
};

class NoLeaseCommands final : public LeaseCommands {
public:
    bool release(const QString&) override { return false; }
    bool renew(const QString&) override { return false; }
};

// The client's own wait for the device, in seconds; the process gets a little longer.
constexpr int kWaitSeconds = 60;

} // namespace

std::unique_ptr<NetworkAdapterList> createSystemAdapterList() {
    return std::make_unique<SystemAdapterList>();
}

std::unique_ptr<NetworkAdapterList> createNoAdapterList() {
    return std::make_unique<NoAdapterList>();
}

std::unique_ptr<LeaseCommands> createNoLeaseCommands() {
    return std::make_unique<NoLeaseCommands>();
}

int runAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child's error text goes to this process's own error stream, while its normal output is
    // dropped.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(5000))
        return -1;
    // (60 + 10) * 1000 gives 70000 ms. The client's own limit of 60 seconds runs out first, so it
    // can normally report the timeout through its exit code before it is killed here.
    if (!process.waitForFinished((kWaitSeconds + 10) * 1000)) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    // The exit code means nothing after a crash, so -1 keeps a crash from passing for success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList nmcliReleaseArguments(const QString& interfaceName) {
    return {QStringLiteral("--wait"), QString::number(kWaitSeconds), QStringLiteral("device"),
            QStringLiteral("disconnect"), interfaceName};
}

QStringList nmcliRenewArguments(const QString& interfaceName) {
    return {QStringLiteral("--wait"), QString::number(kWaitSeconds), QStringLiteral("device"),
            QStringLiteral("connect"), interfaceName};
}

bool isPlainInterfaceName(const QString& name) {
    // A leading "-" would make the client read the name as an option.
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('/'))
            return false;
    return true;
}

std::unique_ptr<LeaseCommands> createNmcliLeaseCommands(CommandRunner runner) {
    // Calling an empty std::function throws, so the default is filled in before the runner is
    // stored.
    if (!runner)
        runner = runAndWait;
    return std::make_unique<NmcliLeaseCommands>(std::move(runner));
}

qint64 systemUptimeMs() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    // Widened to 64 bits before multiplying. 12 s and 345678901 ns give 12000 + 345 = 12345; the
    // rest of the nanoseconds is cut off.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace platform
