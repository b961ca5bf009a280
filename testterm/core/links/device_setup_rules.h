#pragma once
// The rules of the UDP Setup tab that need no widgets: the status texts of the search and
// setup polling, a device's list text, the setup record filled from the tab's edits, the
// decision whether a device lies in the PC's network and the texts of the question asked
// when it does not.
#include "testterm/discovery/nvudps.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace kestrum {

// Ticks of 100 ms that a search (about 61 s, reported as 60 s) and a setup may take.
inline constexpr int kSearchTicks = 609;
inline constexpr int kSetupTicks = 100;
inline constexpr int kSearchTimeoutSeconds = 60;
// The longest device name a setup sends, in UTF-8 bytes.
inline constexpr int kDeviceNameBytes = 50;
// The port that devices keep for their TCP setup server.
inline constexpr int kTcpSetupPort = 99;

// One tick of a polling timer: the timer goes on waiting, stops because the request
// finished, or stops because its ticks ran out.
enum class PollOutcome { Waiting, Finished, TimedOut };
struct PollStep {
    PollOutcome outcome = PollOutcome::Waiting;
    QString status; // the status line; empty when the caller fills it (a finished search)
};

// One tick of the search timer: takes a tick from `ticks`; `finished` is the library's
// answer whether the search has ended.
PollStep searchPoll(int& ticks, bool finished);
// One tick of the setup timer, likewise.
PollStep setupPoll(int& ticks, bool finished);
// The status line after a search that found `count` devices.
QString devicesFoundText(int count);

// The list text of a device: its MAC text and, in parentheses, its address.
QString deviceItemText(const nvudps_module& record);

// The first bytes of `text` in UTF-8, at most `maxBytes`, never ending inside a character.
QByteArray utf8Prefix(const QString& text, int maxBytes);

// What the tab's edits and check boxes hold when Apply is pressed.
struct DeviceEdits {
    QString name, ip, port, mask, gateway, filter, filterMask;
    bool tea = false, nvt = false, tcpSetup = false, dhcp = false;
};

// The port the edits name, or -1 when the text is not a port number (0-65535).
int editedPort(const QString& text);

// Checks every field of `edits` first and then writes them into `record`: the name as
// UTF-8 (at most kDeviceNameBytes bytes), the addresses in dotted form, the port and the
// four settings. Returns the message that names the first field in error; then `record`
// is left as it was.
QString fillSetupRecord(const DeviceEdits& edits, nvudps_module& record);

// The PC's own address, mask and gateway as the tab shows them, and the address and
// mask as numbers (host byte order; 0 when unknown).
struct LocalAdapter {
    QString ip, mask, gateway;
    quint32 ipNumber = 0;
    quint32 maskNumber = 0;
};

// Answers of the local-network check.
inline constexpr int kLocalNetworkGoOn = 0;
inline constexpr int kLocalNetworkAddressInvalid = -2;
inline constexpr int kLocalNetworkDeclined = -3;

// What the check asks of its surroundings.
struct LocalNetworkServices {
    // 0 when the device answered an echo.
    std::function<int(quint32 address)> ping;
    // Asks whether to go on with a device outside `network`; true for Yes.
    std::function<bool(const QString& network, const QString& device)> confirm;
    // Reports an address that is not an IPv4 address.
    std::function<void()> addressInvalid;
};

// Whether to go on with the device at `device`: only addresses of 192.168 networks on a PC
// in such a network are checked; one inside the PC's network, or one that answers an
// echo, goes on; for any other the user decides.
int CheckLocalNetwork(const QString& device, const LocalAdapter& local,
                      const LocalNetworkServices& services);

// The PC's network as the question names it: the network address with its last
// character replaced by "X" (192.168.1.0 gives 192.168.1.X).
QString networkText(quint32 ipNumber, quint32 maskNumber);

// The question about a device outside the PC's network, and the characters it marks:
// the last two numbers of the device's address in red, the whole address and the
// network in bold. A range of length 0 marks nothing.
struct TextRange {
    int start = 0;
    int length = 0;
};
struct ConfirmText {
    QString text;
    TextRange red, boldDevice, boldNetwork;
};
ConfirmText buildConfirmText(const QString& device, const QString& network);

// The address of a device's web page: http, the host and the port. Invalid when the
// host is not an IPv4 address or the port not 1-65535.
QUrl deviceWebAddress(const QString& host, int port);

} // namespace kestrum
