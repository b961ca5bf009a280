/*
 * Draws the information pop-up: a painted rounded frame with child labels on top. The setters for
 * address text and anchor only store their values; refresh puts them into effect, so it must be
 * called after them and before the window is shown. It measures the labels first, sizes the window
 * from them and places it last. The fade and hold timing is driven from outside through setAlpha
 * and WaitAndHideHintTimer.
 */
#include "organizer/launcher/network/tray_popup_form.h"

#include "organizer/core/update/network_info.h"
#include "organizer/launcher/tray/menu_images.h"
#include "platform/codec.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace launcher {

namespace {

// Plain text keeps names and titles from being read as markup. The label's size is left to a later
// adjustSize.
QLabel* makeLabel(QWidget* parent, const char* name, const QPoint& at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The first pixel past the widget: x 16 and width 40 give 56, where QRect::right() would give 55.
int rightOf(const QWidget* w) {
    return w->x() + w->width();
}

int bottomOf(const QWidget* w) {
    return w->y() + w->height();
}

} // namespace

// The flags keep the window on top without taking the focus, and let mouse input pass through to
// what lies below.
TrayPopupForm::TrayPopupForm(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("TrayPopupForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    setFont(font);
    resize(274, 88);

    image_ = makeLabel(this, "Image1", {16, 28});
    image_->setPixmap(trayIconImage(0).pixmap(32, 32));
    image_->resize(32, 32);
    title_ = makeLabel(this, "Label1", {16, 4});
    QFont titleFont(QStringLiteral("Calibri"));
    // Without Calibri the title falls back to bold Verdana.
    if (!QFontDatabase::hasFamily(QStringLiteral("Calibri"))) {
        titleFont = QFont(QStringLiteral("Verdana"));
        titleFont.setBold(true);
    }
    titleFont.setPointSize(10);
    title_->setFont(titleFont);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, QColor(56, 74, 136));
    title_->setPalette(palette);
    uptimeCaption_ = makeLabel(this, "Label6", {16, 63});
    uptimeCaption_->setText(QStringLiteral("Uptime:"));
    uptimeValue_ = makeLabel(this, "Label2", {64, 63});
    computer_ = makeLabel(this, "Label3", {64, 24});
    addressCaption_ = makeLabel(this, "Label4", {64, 44});
    addressCaption_->setText(QStringLiteral("IP Address:"));
    addresses_ = makeLabel(this, "Label5", {137, 44});
    // The "Uptime:" caption gets its size only here, and refresh derives the text column from that
    // width.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();

    // Only set up here; InfoPopup connects it and starts it once the fade-in is complete.
    WaitAndHideHintTimer.setObjectName(QStringLiteral("WaitAndHideHintTimer"));
    WaitAndHideHintTimer.setInterval(1000);
}

void TrayPopupForm::setTitle(const QByteArray& title) {
    title_->setText(platform::fromCodePage(title));
    title_->adjustSize();
}

void TrayPopupForm::setAddressText(const QByteArray& text) {
    addressText_ = text;
}

void TrayPopupForm::setAnchor(const QRect& icon, const QPoint& cursor, const QRect& workArea) {
    icon_ = icon;
    cursor_ = cursor;
    workArea_ = workArea;
}

// Clamped, so a fade step past either end is harmless; 25 gives an opacity of about 0.1.
void TrayPopupForm::setAlpha(int alpha) {
    alpha_ = qBound(0, alpha, 255);
    setWindowOpacity(alpha_ / 255.0);
}

// `right` collects the furthest right edge of the labels. Each label must have its new text, size
// and position before it is measured, or the window would be cut to the old width.
void TrayPopupForm::refresh() {
    int right = rightOf(title_);
    const int column = rightOf(uptimeCaption_) + 10;
    for (QLabel* label : {uptimeValue_, computer_, addressCaption_})
        label->move(column, label->y());

    const qint64 up = uptime ? uptime() : 0;
    uptimeValue_->setText(QString::fromLatin1(organizer::UptimeText(up).trimmed()));
    uptimeValue_->adjustSize();
    right = qMax(right, rightOf(uptimeValue_));
    computer_->setText(QStringLiteral("Computer Name: ") + platform::fromCodePage(computerName));
    computer_->adjustSize();
    right = qMax(right, rightOf(computer_));

    // Carriage returns in the address text become line feeds, so that each starts a new line in
    // the label.
    const QString addresses =
        platform::fromCodePage(addressText_).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The rows move only when the addresses change. The caption is measured first, as its text may
    // change with them, and the uptime row goes 8 pixels below the last address: an address label
    // 30 high at y 44 puts it at 82.
    if (addresses_->text() != addresses) {
        addresses_->setText(addresses);
        addresses_->adjustSize();
        addressCaption_->setText(QString::fromLatin1(organizer::addressLabelText(addressText_)));
        addressCaption_->adjustSize();
        addresses_->move(rightOf(addressCaption_) + 8, addresses_->y());
        const int below = bottomOf(addresses_) + 8;
        uptimeValue_->move(uptimeValue_->x(), below);
        uptimeCaption_->move(uptimeCaption_->x(), below);
    }
    right = qMax(right, rightOf(addresses_));

    // The right margin of 16 matches the left one. The mask and the placement below both use the
    // new size, so this must come first.
    resize(right + 16, bottomOf(uptimeValue_) + 6);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 2.5, 2.5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    // Beside the icon, never over it: the user's next click is meant for the icon.
    move(organizer::popupBesideIcon(icon_.isEmpty() ? QRect(cursor_, QSize(1, 1)) : icon_, size(),
                                    workArea_));
    update();
}

void TrayPopupForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    // The half-pixel offset centres the one-pixel outline on whole pixels, and the reduced size
    // keeps it inside the window.
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 2.5, 2.5);
}

} // namespace launcher
