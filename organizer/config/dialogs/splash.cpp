/*
 * Puts up a small frameless window centred on the primary screen and fills it with labels and a
 * progress bar on first need. The constructor sets only colours, size and position. Showing the
 * window, moving the bar or reading a text line goes through build(), which does its work once, so
 * callers may use these methods in any order.
 */
#include "organizer/config/dialogs/splash.h"

#include "organizer/config/dialogs/version_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace config {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setFixedSize(304, 146);
    // The area's own origin is added because the primary screen need not start at 0,0. On a 1920
    // by 1080 screen at 0,0 the window goes to 808,467.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TSplashScreen::build() {
    // gauge_ doubles as the mark that the contents exist; a second pass would add the widgets
    // again.
    if (gauge_)
        return;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    picture->setFixedSize(48, 48);

    auto* product = new QLabel(QStringLiteral("Wayfold"), this);
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    version_ = new QLabel(VersionText(ownVersion()), this);
    build_ = new QLabel(buildText(), this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version_);
    texts->addWidget(build_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* starting = new QLabel(QStringLiteral("Starting Configuration Utility..."), this);
    starting->setFont(bold);
    starting->setAlignment(Qt::AlignCenter);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setTextVisible(false);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setFixedHeight(12);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(starting);
    layout->addWidget(gauge_);
}

void TSplashScreen::setVisible(bool visible) {
    if (visible)
        build();
    // The contents are made before this call, since widgets added to an already visible parent
    // stay hidden until shown themselves.
    QWidget::setVisible(visible);
}

QProgressBar* TSplashScreen::Gauge() {
    build();
    return gauge_;
}

void TSplashScreen::setMaximum(int maximum) {
    Gauge()->setRange(0, qMax(0, maximum));
}

void TSplashScreen::setPosition(int position) {
    // QProgressBar ignores a value outside its range, so it is clamped first: 150 in 0..100
    // becomes 100.
    Gauge()->setValue(qBound(gauge_->minimum(), position, gauge_->maximum()));
}

void TSplashScreen::setPositionToMaximum() {
    Gauge()->setValue(gauge_->maximum());
}

QString TSplashScreen::versionLine() {
    build();
    return version_->text();
}

QString TSplashScreen::buildLine() {
    build();
    return build_->text();
}

} // namespace config
