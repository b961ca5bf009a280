/*
 * Turns tick counts, typed settings and network numbers into results for the caller to act on; the
 * only state, the tick count, belongs to the caller. Typed addresses pass through parseIpv4 and
 * return to text through dotted, so the setup record and the web address hold plain dotted numbers
 * whatever zeros or outer blanks were typed. Failures come back as values: a message, a negative
 * number or an invalid URL.
 */
#include "testterm/core/links/device_setup_rules.h"

#include "testterm/core/links/broadcast_file.h"

#include <QHostAddress>

#include <cstring>
#include <utility>

namespace kestrum {

namespace {

// Writes `text` into a fixed record field, zero-filled and terminated.
template <std::size_t N> void setField(char (&field)[N], const QByteArray& text) {
    // At most N - 1 bytes are copied over the zeroed field, so the last byte stays zero even when
    // the text is too long.
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(std::size_t(text.size()), N - 1));
}

QString dotted(quint32 address) {
    return QHostAddress(address).toString();
}

} // namespace

PollStep searchPoll(int& ticks, bool finished) {
    // The old value is tested, so a count of 0 still allows one more poll: from 609, 610 polls
    // pass before the next one times out. The time-out is decided first and wins even if
    // `finished` is true on that poll.
    const int t = ticks--;
    if (t < 0)
        return {PollOutcome::TimedOut, QStringLiteral("Searching... timed out after ") +
                                           QString::number(kSearchTimeoutSeconds) +
                                           QStringLiteral(" seconds")};
    if (!finished)
        return {PollOutcome::Waiting, QStringLiteral("Searching... remains ") +
                                          QString::number(ticks / 10) + QStringLiteral(" seconds")};
    return {PollOutcome::Finished, QString()};
}

PollStep setupPoll(int& ticks, bool finished) {
    const int t = ticks--;
    if (t < 0)
        return {PollOutcome::TimedOut, QStringLiteral("Sending settings... error")};
    return {finished ? PollOutcome::Finished : PollOutcome::Waiting, QString()};
}

QString devicesFoundText(int count) {
    return QString::number(count) + QStringLiteral(" devices were found:");
}

QString deviceItemText(const nvudps_module& record) {
    return QString::fromLatin1(record.mac) + QStringLiteral(" (") + QString::fromLatin1(record.ip) +
           QStringLiteral(")");
}

QByteArray utf8Prefix(const QString& text, int maxBytes) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // bytes[end] is the first byte to be dropped, and it exists because the text is longer than
    // maxBytes. With 49 ASCII letters, a two-byte character and a limit of 50, it is a
    // continuation byte; end steps back to 49 and the whole character goes.
    int end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

int editedPort(const QString& text) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    const int port = trimmed.toInt(&ok, 10);
    // toInt accepts a leading plus sign, so it is refused separately. Empty text fails through
    // `ok`.
    if (!ok || trimmed.startsWith(QLatin1Char('+')) || port < 0 || port > 65535)
        return -1;
    return port;
}

QString fillSetupRecord(const DeviceEdits& edits, nvudps_module& record) {
    // The order here fixes the indexes of `parsed` used below; a new or moved entry must change
    // the setField calls too.
    const std::pair<const QString*, const char*> addresses[] = {
        {&edits.ip, "Module IP"},
        {&edits.mask, "Module IP mask"},
        {&edits.gateway, "Gateway"},
        {&edits.filter, "IP Filter Address Range"},
        {&edits.filterMask, "IP Filter MASK"},
    };
    quint32 parsed[5] = {};
    for (int i = 0; i < 5; ++i) {
        const auto address = parseIpv4(addresses[i].first->trimmed().toLatin1());
        if (!address)
            return QStringLiteral("\"%1\" is not a valid IP address for %2.")
                .arg(*addresses[i].first, QString::fromLatin1(addresses[i].second));
        parsed[i] = *address;
    }
    const int port = editedPort(edits.port);
    if (port < 0)
        return QStringLiteral("\"%1\" is not a valid port: enter a number from 0 to 65535.")
            .arg(edits.port);

    // From here nothing can fail, which is what keeps the record unchanged on an error. The name
    // is shortened by whole characters first, since setField cuts at any byte.
    setField(record.name, utf8Prefix(edits.name, kDeviceNameBytes));
    setField(record.ip, dotted(parsed[0]).toLatin1());
    setField(record.mask, dotted(parsed[1]).toLatin1());
    setField(record.gateway, dotted(parsed[2]).toLatin1());
    setField(record.ip_filter, dotted(parsed[3]).toLatin1());
    setField(record.ip_filter_mask, dotted(parsed[4]).toLatin1());
    record.port = uint16_t(port);
    record.nvt_enable = edits.nvt;
    record.setup_enable = edits.tcpSetup;
    record.dhcp_enable = edits.dhcp;
    record.tea_enable = edits.tea;
    return {};
}

int CheckLocalNetwork(const QString& device, const LocalAdapter& local,
                      const LocalNetworkServices& services) {
    const QString privateNetwork = QStringLiteral("192.168.");
    // Only the text prefix is compared, so an incomplete address such as "192.168.1" passes this
    // test and is caught by parseIpv4 below.
    if (!device.startsWith(privateNetwork) || !local.ip.startsWith(privateNetwork))
        return kLocalNetworkGoOn;
    const auto address = parseIpv4(device.toLatin1());
    if (!address) {
        if (services.addressInvalid)
            services.addressInvalid();
        return kLocalNetworkAddressInvalid;
    }
    if ((*address & local.maskNumber) == (local.ipNumber & local.maskNumber))
        return kLocalNetworkGoOn;
    // Without a ping service the user is asked; without a confirm service the answer is declined.
    if (services.ping && services.ping(*address) == 0)
        return kLocalNetworkGoOn;
    const QString network = networkText(local.ipNumber, local.maskNumber);
    if (services.confirm && services.confirm(network, device))
        return kLocalNetworkGoOn;
    return kLocalNetworkDeclined;
}

QString networkText(quint32 ipNumber, quint32 maskNumber) {
    QString text = dotted(ipNumber & maskNumber);
    text.chop(1);
    return text + QLatin1Char('X');
}

ConfirmText buildConfirmText(const QString& device, const QString& network) {
    ConfirmText confirm;
    confirm.text = QStringLiteral("IP address ") + device +
                   QStringLiteral(" is out of your local network range ") + network +
                   QStringLiteral(" !\r\n\r\nPlease, choose 'No' and check address of your device "
                                  "or click on 'Yes' to continue.\r\n\r\nDo you want to continue?");
    const QString prefix = QStringLiteral("192.168.");
    const int start = int(confirm.text.indexOf(prefix));
    const int end = int(confirm.text.indexOf(QStringLiteral(" is")));
    if (start >= 0 && end > start) {
        confirm.boldDevice = {start, end - start};
        confirm.red = {start + int(prefix.size()), end - start - int(prefix.size())};
    }
    // An empty network would be found at position 0, so it is ruled out before the search.
    const int networkStart = network.isEmpty() ? -1 : int(confirm.text.indexOf(network));
    if (networkStart >= 0)
        confirm.boldNetwork = {networkStart, int(network.size())};
    return confirm;
}

QUrl deviceWebAddress(const QString& host, int port) {
    const auto address = parseIpv4(host.trimmed().toLatin1());
    // Port 0 is refused here although editedPort accepts it for a setup.
    if (!address || port < 1 || port > 65535)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(dotted(*address));
    url.setPort(port);
    return url;
}

} // namespace kestrum
