#include "organizer/launcher/tray/menu_images.h"

#include "organizer/launcher/tray/tray_menu_model.h"

#include <QPainter>
#include <QPixmap>

namespace launcher {

namespace {

QPixmap badge(const QColor& fill, const QString& letter, bool clock, int size = 20) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 4, 4);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size * 11 / 20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    if (clock) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 230, 120));
        p.drawEllipse(QRectF(size - 9.5, size - 9.5, 8, 8));
        p.drawLine(QPointF(size - 5.5, size - 5.5), QPointF(size - 5.5, size - 8.5));
    }
    return pixmap;
}

} // namespace

QIcon MenuImageIcon(int index) {
    switch (index) {
    case miExit:
        return QIcon(badge(QColor(180, 40, 40), QStringLiteral("x"), false));
    case miConfigure:
        return QIcon(badge(QColor(60, 90, 160), QStringLiteral("C"), false));
    case miUpgrade:
        return QIcon(badge(QColor(40, 150, 60), QStringLiteral("N"), false));
    case miZentyr:
        return QIcon(badge(QColor(30, 30, 30), QStringLiteral(">"), false));
    case miCygwin:
        return QIcon(badge(QColor(90, 90, 90), QStringLiteral("$"), false));
    case miSnippet:
        return QIcon(badge(QColor(200, 150, 30), QStringLiteral("S"), false));
    case miMacro:
        return QIcon(badge(QColor(50, 120, 200), QStringLiteral("M"), false));
    case miMacroScheduled:
        return QIcon(badge(QColor(50, 120, 200), QStringLiteral("M"), true));
    case miOrphan:
        return QIcon(badge(QColor(130, 70, 170), QStringLiteral("O"), false));
    case miOrphanScheduled:
        return QIcon(badge(QColor(130, 70, 170), QStringLiteral("O"), true));
    default:
        return QIcon();
    }
}

QIcon TrayIconImage(int index) {
    QIcon icon;
    for (int size : {16, 22, 32}) {
        icon.addPixmap(index == 1 ? badge(QColor(220, 140, 20), QStringLiteral("W"), true, size)
                                  : badge(QColor(40, 100, 180), QStringLiteral("W"), false, size));
    }
    return icon;
}

} // namespace launcher
