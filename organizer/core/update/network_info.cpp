#include "organizer/core/update/network_info.h"

#include <cstdio>

namespace organizer {

const char* const kNoAdaptersText = "Network adapters can not be detected.";

namespace {

constexpr char kNoAddress[] = "0.0.0.0";

QByteArray adapterLine(const TNetworkAdapterInfo& adapter) {
    return ShortenTo32(adapter.Description) + " IP=" + adapter.IPAddress;
}

// "<n> <unit>" when n > 0, then "s " for two or more and " " otherwise.
QByteArray uptimePart(qint64 n, const char* unit) {
    QByteArray part;
    if (n > 0)
        part = QByteArray::number(n) + ' ' + unit;
    // The blank is added even for 0, so 0 gives " ", 1 gives "1 Day " and 2 gives "2 Days ".
    return part + (n >= 2 ? "s " : " ");
}

} // namespace

QByteArray JoinAddressList(const QList<QByteArray>& addresses) {
    QByteArray text;
    for (const QByteArray& address : addresses) {
        if (!text.isEmpty())
            text += ", ";
        text += address;
    }
    return text.isEmpty() ? QByteArray(kNoAddress) : text;
}

bool IsAutoConfigAddress(const QByteArray& address) {
    return address.startsWith("169.254.");
}

QByteArray ShortenTo32(const QByteArray& text) {
    return text.size() > 32 ? text.left(32) + "..." : text;
}

// The self-assigned test looks at the start of the text, so for a joined list the first address
// decides.
bool isRenewable(const QByteArray& ipAddress) {
    return ipAddress.isEmpty() || ipAddress == kNoAddress || IsAutoConfigAddress(ipAddress);
}

QByteArray AddressListText(const AdapterTable& table) {
    QByteArray text;
    int taken = 0;
    for (const TNetworkAdapterInfo& adapter : table) {
        if (adapter.IPAddress.isEmpty() || adapter.IPAddress == kNoAddress)
            continue;
        // An odd count means the current line holds one address, an even count that it is full. A
        // bare CR marks the line break for now; the replace below puts the comma before it, so
        // three entries give "a, b,\rc". An adapter whose text is itself a joined list counts as
        // one entry.
        if (taken > 0)
            text += taken % 2 == 1 ? ", " : "\r";
        text += adapter.IPAddress;
        ++taken;
    }
    text.replace("\r", ",\r");
    return text;
}

QByteArray addressLabelText(const QByteArray& addressText) {
    return addressText.contains(',') ? "IP Addresses:" : "IP Address:";
}

QByteArray UptimeText(qint64 milliseconds) {
    // A negative uptime counts as 0. As an example, 90061000 ms gives "1 Day 1 Hour 1 Minute 01
    // Second ".
    const qint64 t = qMax<qint64>(0, milliseconds);
    const qint64 days = t / 86400000;
    const qint64 hours = (t % 86400000) / 3600000;
    const qint64 minutes = (t % 3600000) / 60000;
    const int seconds = int((t % 60000) / 1000);
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, seconds == 1 ? "%.2d Second " : "%.2d Seconds",
                  seconds);
    return uptimePart(days, "Day") + uptimePart(hours, "Hour") + uptimePart(minutes, "Minute") +
           secondsText;
}

QByteArray releaseResultText(bool release, bool ok, const TNetworkAdapterInfo& adapter) {
    const QByteArray result = ok ? (release ? "Completed successfully." : "Completed Successfully.")
                                 : QByteArray("FAILED.");
    return (release ? "IP Release Result: " : "IP Renew Result: ") + result + "\r\r" +
           adapterLine(adapter);
}

QByteArray releaseAllResultText(bool release, const AdapterTable& table) {
    int inUse = 0;
    int done = 0;
    QByteArray list;
    for (const TNetworkAdapterInfo& adapter : table) {
        if (!adapter.inUse())
            continue;
        ++inUse;
        if ((adapter.IPAddress == kNoAddress) == release)
            ++done;
        list += '\r' + adapterLine(adapter);
    }
    if (release && inUse == 0)
        return kNoAdaptersText;
    // The test for 0 comes first, so a renew with no adapter in use (0 of 0) reads "FAILED." and
    // not as a success.
    const QByteArray head = done == 0       ? "FAILED.\r"
                            : done == inUse ? "Completed Successfully.\r"
                                            : "Partially Successful.\r";
    return (release ? "Release All IP-s Result: " : "Renew All IP-s Result: ") + head + list;
}

QRect WorkAreaWithoutTaskbar(const QRect& workArea, const std::optional<Taskbar>& taskbar) {
    // As the system gives rectangles: right and bottom exclusive.
    int left = workArea.left();
    int top = workArea.top();
    int right = workArea.left() + workArea.width();
    int bottom = workArea.top() + workArea.height();
    // Each side can only move inwards. A work area that already leaves the taskbar out therefore
    // stays as it is, and the bar is not subtracted twice.
    if (taskbar) {
        const QRect& bar = taskbar->rect;
        switch (taskbar->edge) {
        case Taskbar::Left:
            left = qMax(left, bar.left() + bar.width());
            break;
        case Taskbar::Top:
            top = qMax(top, bar.top() + bar.height());
            break;
        case Taskbar::Right:
            right = qMin(right, bar.left());
            break;
        case Taskbar::Bottom:
            bottom = qMin(bottom, bar.top());
            break;
        }
    }
    // A taskbar that covers the whole area gives a size of 0 rather than a negative one.
    return QRect(QPoint(left, top), QSize(qMax(0, right - left), qMax(0, bottom - top)));
}

namespace {

// One axis of the placement: `low` and `high` the work area's edges (high exclusive).
int placeOnAxis(int cursor, int size, int low, int high) {
    // Past the middle the far edge is checked, otherwise the near one. For an axis of 0 to 1000
    // and a size of 200, a cursor at 950 gives 801 and one at 300 gives 200.
    if (cursor > low + (high - low) / 2)
        return high < cursor + size / 2 ? high - size + 1 : cursor - size / 2;
    return qMax(low, cursor - size / 2);
}

} // namespace

QPoint popupBesideIcon(const QRect& icon, const QSize& size, const QRect& workArea) {
    constexpr int kGap = 4;
    // qBound needs low <= high, which fails when the pop-up is larger than the work area; the near
    // edge wins then.
    const auto clamp = [](int value, int low, int high) {
        return high < low ? low : qBound(low, value, high);
    };
    const int maxLeft = workArea.left() + workArea.width() - size.width();
    const int maxTop = workArea.top() + workArea.height() - size.height();
    const bool upperHalf = icon.center().y() < workArea.center().y();
    // QRect::bottom() is the last row inside the icon, hence the 1: an icon with top 0 and height
    // 24 gives 28.
    const int below = icon.bottom() + 1 + kGap;
    const int above = icon.top() - kGap - size.height();
    const bool fitsBelow = below + size.height() <= workArea.top() + workArea.height();
    const bool fitsAbove = above >= workArea.top();
    if (fitsBelow || fitsAbove) {
        // An icon outside the work area (on a panel) still gets a pop-up inside it.
        const bool useBelow = upperHalf ? fitsBelow : !fitsAbove;
        return {clamp(icon.center().x() - size.width() / 2, workArea.left(), maxLeft),
                useBelow ? qMax(below, workArea.top()) : qMin(above, maxTop)};
    }
    // Left is not clamped here, because moving the pop-up back into the work area could push it
    // over the icon.
    const bool leftHalf = icon.center().x() < workArea.center().x();
    const int left = leftHalf ? icon.right() + 1 + kGap : icon.left() - kGap - size.width();
    return {left, clamp(icon.center().y() - size.height() / 2, workArea.top(), maxTop)};
}

QPoint popupPosition(const QPoint& cursor, const QSize& size, const QRect& workArea) {
    return {
        placeOnAxis(cursor.x(), size.width(), workArea.left(), workArea.left() + workArea.width()),
        placeOnAxis(cursor.y(), size.height(), workArea.top(), workArea.top() + workArea.height())};
}

} // namespace organizer
