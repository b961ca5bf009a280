#include "organizer/shared-ui/window_placement.h"

#include "organizer/shared-ui/font_lists.h"
#include "platform/registry.h"
#include "platform/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace organizer {

namespace {

bool isDelimiter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char(',');
}

// Show commands as the placement stores them.
constexpr int kShowHidden = 0;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

QString readText(const platform::RegistryKey& key, const char* name) {
    return QString::fromLatin1(key.readString(QString::fromLatin1(name)).valueOr(QByteArray()));
}

// A stored number that is not 0, or a boolean word, is yes; anything else is no.
bool readYesNo(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        return number != 0;
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int wordAsInt(int n, const QString& text, int fallback) {
    bool ok = false;
    const int value = extractWord(n, text).toInt(&ok);
    return ok ? value : fallback;
}

bool isSizeable(const QWidget* form) {
    return form->minimumSize() != form->maximumSize() &&
           !form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QList<QRect> availableScreens() {
    QList<QRect> rects;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        rects.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            rects.append(screen->availableGeometry());
    }
    return rects;
}

} // namespace

QString placementKey(const QWidget* form, const QString& baseKey) {
    return baseKey + QStringLiteral("\\T") + form->objectName();
}

int wordPosition(int n, const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDelimiter(text[i]) && (i == 0 || isDelimiter(text[i - 1])) && ++count == n)
            return int(i) + 1;
    }
    return 0;
}

QString extractWord(int n, const QString& text) {
    const int start = wordPosition(n, text);
    if (start == 0)
        return QString();
    qsizetype end = start - 1;
    while (end < text.size() && !isDelimiter(text[end]))
        ++end;
    return text.mid(start - 1, end - (start - 1));
}

QRect keepOnScreen(const QRect& rect, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return rect;
    // Enough to grab it: a strip as tall as a title bar and a hand's width.
    const int needWidth = std::min(rect.width(), 64);
    const int needHeight = std::min(rect.height(), 32);
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(rect);
        if (common.width() >= needWidth && common.height() >= needHeight)
            return rect;
    }
    const QRect& target = screens.front();
    QRect moved(rect.topLeft(), rect.size().boundedTo(target.size()));
    moved.moveLeft(std::clamp(moved.left(), target.left(), target.right() - moved.width() + 1));
    moved.moveTop(std::clamp(moved.top(), target.top(), target.bottom() - moved.height() + 1));
    return moved;
}

platform::Outcome<> StorePlacement(const QWidget* form, const QString& baseKey) {
    platform::RegistryKey key;
    if (!form)
        return platform::fail(QStringLiteral("no window"));
    // A key that cannot be made is named by its own name, the form's ("TMainForm").
    const QString path = placementKey(form, baseKey);
    if (!key.open(path, true))
        return platform::fail(key.lastError(), path.section(QLatin1Char('\\'), -1));
    int showCmd = kShowNormal;
    if (form->isMinimized())
        showCmd = kShowMinimized;
    else if (form->isMaximized() || form->isFullScreen())
        showCmd = kShowMaximized;
    QRect normal = form->normalGeometry();
    if (!normal.isValid())
        normal = form->geometry();
    // A window in its normal state stands where the window system has it: a window closed
    // before the window manager's first notice reached the toolkit would otherwise be
    // stored at 0,0 (the place the toolkit assumes until then).
    if (form->isVisible() && !form->isMinimized() && !form->isMaximized() &&
        !form->isFullScreen()) {
        if (const auto position = platform::windowPositionOnScreen(form->windowHandle()))
            normal.moveTopLeft(*position);
    }
    const QByteArray normPos = QByteArray::number(normal.left()) + ',' +
                               QByteArray::number(normal.top()) + ',' +
                               QByteArray::number(normal.left() + normal.width()) + ',' +
                               QByteArray::number(normal.top() + normal.height());
    // Minimised and maximised positions are the window manager's here: none is set.
    const std::pair<QString, QByteArray> values[] = {
        {QStringLiteral("Flags"), "0"},
        {QStringLiteral("ShowCmd"), QByteArray::number(showCmd)},
        {QStringLiteral("PixelsPerInch"), QByteArray::number(DesktopPixelsPerInch())},
        {QStringLiteral("Visible"), form->isVisible() ? "1" : "0"},
        {QStringLiteral("MinMaxPos"), "-1,-1,-1,-1"},
        {QStringLiteral("NormPos"), normPos},
    };
    for (const auto& [name, text] : values) {
        if (platform::Outcome<> written = key.writeString(name, text); !written)
            return written;
    }
    return {};
}

bool RestorePlacement(QWidget* form, const QString& baseKey) {
    platform::RegistryKey key;
    if (!form || !key.open(placementKey(form, baseKey), false))
        return false;

    const QRect current = form->geometry();
    bool found = readYesNo(readText(key, "Flags"));
    if (!readText(key, "MinMaxPos").isEmpty())
        found = true; // the window manager places minimised and maximised windows
    int left = current.left(), top = current.top();
    int right = current.left() + current.width(), bottom = current.top() + current.height();
    const QString normPos = readText(key, "NormPos");
    if (!normPos.isEmpty()) {
        left = wordAsInt(1, normPos, left);
        top = wordAsInt(2, normPos, top);
        right = wordAsInt(3, normPos, right);
        bottom = wordAsInt(4, normPos, bottom);
        found = true;
    }
    bool ppiOk = false;
    const int ppi = readText(key, "PixelsPerInch").trimmed().toInt(&ppiOk);
    if (!ppiOk || ppi != DesktopPixelsPerInch())
        found = false; // stored at another resolution: no scaling, ignored

    if (found) {
        if (!isSizeable(form)) {
            right = left + current.width();
            bottom = top + current.height();
        }
        if (left < right) {
            // A rectangle without height cannot be shown; it keeps the current height.
            const int height = bottom > top ? bottom - top : current.height();
            form->setGeometry(
                keepOnScreen(QRect(left, top, right - left, height), availableScreens()));
        }
    }

    bool stateOk = false;
    int showCmd = readText(key, "ShowCmd").trimmed().toInt(&stateOk);
    if (!stateOk)
        showCmd = kShowHidden;
    Qt::WindowStates state = Qt::WindowNoState;
    switch (showCmd) {
    case 2:
    case 6:
    case 7:
        state = Qt::WindowMinimized;
        break;
    case 3:
        state = Qt::WindowMaximized;
        break;
    default: // 1, 5, 9 and anything else: normal
        break;
    }
    form->setWindowState(state);
    form->update();
    return true;
}

} // namespace organizer
