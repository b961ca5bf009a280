#pragma once
// What the launcher shows of the PC's network: the adapter table behind the "IP
// Addresses" submenu, the texts of the release and renew results, and the information
// pop-up's address list, uptime text and placement near the tray icon.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace organizer {

// One adapter of the table, in the order the system lists them.
struct TNetworkAdapterInfo {
    quint32 Index = 0;      // the system's adapter index; 0 = free entry
    QByteArray IPAddress;   // JoinAddressList of its addresses
    QByteArray Description; // up to 132 characters
    QByteArray Name;        // the interface name the release and renew commands take
    bool inUse() const { return !Description.isEmpty(); }
};
using AdapterTable = QList<TNetworkAdapterInfo>;

// The most characters of a description that the table keeps.
constexpr int kAdapterDescriptionLimit = 132;

// The address texts joined with ", " in list order; "0.0.0.0" when there are none.
QByteArray JoinAddressList(const QList<QByteArray>& addresses);
// An address the system gave itself for want of a DHCP server ("169.254." ...).
bool IsAutoConfigAddress(const QByteArray& address);
// The text, or its first 32 characters and "..." when it is longer.
QByteArray ShortenTo32(const QByteArray& text);
// The adapter has no lease to release: its address is empty, "0.0.0.0" or
// self-assigned. It can be renewed then, else released.
bool isRenewable(const QByteArray& ipAddress);

// The pop-up's addresses: every address text of the table that is not empty and not
// "0.0.0.0", two a line, joined by ", " within a line and ",\r" between lines.
QByteArray AddressListText(const AdapterTable& table);
// "IP Address:" for one address, "IP Addresses:" when the text holds a ",".
QByteArray addressLabelText(const QByteArray& addressText);

// The uptime as "<d> Day(s) <h> Hour(s) <m> Minute(s) <ss> Second(s)" with the parts
// that are 0 left out but their blank kept; untrimmed.
QByteArray UptimeText(qint64 milliseconds);

// One adapter's result balloon after a release or renew of that adapter.
QByteArray releaseResultText(bool release, bool ok, const TNetworkAdapterInfo& adapter);
// The result of "Release All" / "Renew All" over the refreshed table; empty
// `table` entries are skipped. Release All with no adapter in use gives
// NoAdaptersText instead.
QByteArray releaseAllResultText(bool release, const AdapterTable& table);
extern const char* const kNoAdaptersText;

// The taskbar's side and rectangle, where the desktop reports one.
struct Taskbar {
    enum Edge { Left, Top, Right, Bottom } edge = Bottom;
    QRect rect;
};
// The work area with the taskbar's side cut off.
QRect WorkAreaWithoutTaskbar(const QRect& workArea, const std::optional<Taskbar>& taskbar);

// The pop-up's top-left corner for a cursor position and a work area: centred on the
// cursor, kept inside the far edge (its right edge one pixel beyond it) and the near
// edge of the work area.
QPoint popupPosition(const QPoint& cursor, const QSize& size, const QRect& workArea);

// The pop-up's top-left corner beside the tray icon: below an icon in the upper half of
// the work area, above one in the lower half, centred on it and kept inside the work
// area; where that leaves no room, to the side of the icon that faces the middle. It
// never covers the icon, so the next click still reaches the icon.
QPoint popupBesideIcon(const QRect& icon, const QSize& size, const QRect& workArea);

} // namespace organizer
