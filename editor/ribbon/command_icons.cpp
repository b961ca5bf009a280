#include "editor/ribbon/command_icons.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStyle>

namespace zysedit {

namespace {

QIcon letterTile(const QString& caption) {
    QString letters;
    for (const QString& word :
         QString(caption).remove(QLatin1Char('&')).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (letters.size() < 2 && word.at(0).isLetterOrNumber())
            letters += word.at(0).toUpper();
    }
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2a, 0x63, 0xb8));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(letters.size() > 1 ? 13 : 18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// A push pin in a 16 x 16 box: head, collar and needle, upright or turned a quarter to
// the right.
QPixmap pinPixmap(bool pinned, qreal scale) {
    QPixmap pixmap(QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(8, 8);
    if (!pinned)
        painter.rotate(90);
    const QColor outline = pinned ? QColor(0x15, 0x42, 0x8b) : QColor(0x50, 0x50, 0x50);
    const QColor head = pinned ? QColor(0x2a, 0x63, 0xb8) : QColor(0xf0, 0xf0, 0xf0);
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(head);
    painter.drawRoundedRect(QRectF(-3.5, -7, 7, 6), 1.5, 1.5); // head
    painter.drawRect(QRectF(-5.5, -1.5, 11, 2));               // collar
    painter.setPen(QPen(outline, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 0.5), QPointF(0, 7)); // needle
    return pixmap;
}

} // namespace

QIcon PinIcon() {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        icon.addPixmap(pinPixmap(false, scale), QIcon::Normal, QIcon::Off);
        icon.addPixmap(pinPixmap(true, scale), QIcon::Normal, QIcon::On);
    }
    return icon;
}

QIcon CommandIcon(const QAction* action) {
    static const QHash<QString, QStyle::StandardPixmap> standard = {
        {"dxNewMacro", QStyle::SP_FileIcon},
        {"dxOpenMacro", QStyle::SP_DialogOpenButton},
        {"dxSaveMacro", QStyle::SP_DialogSaveButton},
        {"dxExit", QStyle::SP_DialogCloseButton},
        {"dxUndo", QStyle::SP_ArrowBack},
        {"dxRedo", QStyle::SP_ArrowForward},
        {"dxFindNext", QStyle::SP_ArrowDown},
        {"dxFindPrevious", QStyle::SP_ArrowUp},
        {"dxExec", QStyle::SP_MediaPlay},
        {"dxExecSel", QStyle::SP_MediaSeekForward},
        {"dxFirstPage", QStyle::SP_MediaSkipBackward},
        {"dxLastPage", QStyle::SP_MediaSkipForward},
        {"dxAbout", QStyle::SP_MessageBoxInformation},
        {"dxZentyrHelp", QStyle::SP_DialogHelpButton},
    };
    const auto it = standard.find(action->objectName());
    if (it != standard.end() && QApplication::style()) {
        const QIcon icon = QApplication::style()->standardIcon(it.value());
        if (!icon.isNull())
            return icon;
    }
    return letterTile(action->text());
}

void GiveIcons(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->icon().isNull())
            action->setIcon(CommandIcon(action));
    }
}

} // namespace zysedit
