/*
 * Runs the tray pop-up as a chain of timers: hover poll, delay, fade-in, hold and fade-out. Each
 * timer's handler starts the next stage, and fadeDirection_ tells FadeTimerTimer which way to go.
 * CTIMouseExit can break the chain at any stage and puts everything back to rest. The form exists
 * only from the end of the delay until the fade-out or exit, so form_ is null the rest of the
 * time.
 */
#include "organizer/launcher/network/info_popup.h"

#include "platform/process_environment.h"
#include "platform/widgets/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace launcher {

InfoPopup::InfoPopup(platform::TrayIcon* tray, QTimer& delayTimer, QTimer& fadeTimer,
                     QObject* parent)
    : QObject(parent), tray_(tray), delayTimer_(delayTimer), fadeTimer_(fadeTimer) {
    // These defaults may be replaced by the owner; without a tray the empty rectangle means the
    // pointer is never inside.
    cursor = [] { return QCursor::pos(); };
    iconGeometry = [this] { return tray_ ? tray_->geometry() : QRect(); };
    menuOpen = [] { return QApplication::activePopupWidget() != nullptr; };
    hoverPoll_.setObjectName(QStringLiteral("TrayHoverPoll"));
    connect(&hoverPoll_, &QTimer::timeout, this, &InfoPopup::pollHover);
    connect(&delayTimer_, &QTimer::timeout, this, &InfoPopup::ShowHintDelayTimerTimer);
    connect(&fadeTimer_, &QTimer::timeout, this, &InfoPopup::FadeTimerTimer);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &InfoPopup::CTIMouseExit);
}

InfoPopup::~InfoPopup() = default;

void InfoPopup::watchHover(int pollMs) {
    hoverPoll_.start(pollMs);
}

void InfoPopup::pollHover() {
    const QRect icon = iconGeometry ? iconGeometry() : QRect();
    // While the menu is open the pointer does not count as resting on the icon: once the
    // menu closes with the pointer back on the icon, that is a new rest, whether or not a
    // poll saw the pointer away in between.
    const bool inside =
        !icon.isEmpty() && cursor && icon.contains(cursor()) && !(menuOpen && menuOpen());
    // Only changes count. After a complete fade-out with the pointer still on the icon, hovering_
    // stays true, so the pop-up does not open again until the pointer has left or a menu has
    // opened.
    if (inside == hovering_)
        return;
    hovering_ = inside;
    if (inside)
        CTIMouseEnter();
    else
        CTIMouseExit();
}

void InfoPopup::setIconHint(bool on) {
    hintOn_ = on;
    if (tray_)
        tray_->setToolTip(on ? QStringLiteral("Wayfold") : QString());
}

void InfoPopup::CTIMouseEnter() {
    // A switched-off hint means a pop-up is already pending or showing, so a second enter is
    // ignored until setIconHint(true).
    if (!hintOn_ || (menuOpen && menuOpen()))
        return;
    setIconHint(false);
    // Both anchors are taken when the rest begins, so moving within the icon during the delay does
    // not shift the pop-up.
    anchor_ = cursor ? cursor() : QPoint();
    iconAnchor_ = iconGeometry ? iconGeometry() : QRect();
    if (!delayTimer_.isActive())
        delayTimer_.start();
}

void InfoPopup::ShowHintDelayTimerTimer() {
    // Stopped by hand so that one rest gives one pop-up, even if the timer repeats.
    delayTimer_.stop();
    // The menu opened meanwhile (the hot key, a click): the pop-up would lie over it.
    if (menuOpen && menuOpen()) {
        CTIMouseExit();
        return;
    }
    // The address text is prepared once per form, and the callbacks are copied into it here;
    // setting uptime or computerName later affects only the next form.
    if (!form_) {
        form_ = std::make_unique<TrayPopupForm>();
        form_->uptime = uptime;
        form_->computerName = computerName;
        connect(&form_->WaitAndHideHintTimer, &QTimer::timeout, this,
                &InfoPopup::WaitAndHideHintTimerTimer);
        form_->waitTag = 0;
        UpdatePopupTitle();
        addressText_ = prepare ? prepare() : QByteArray();
        if (addressText_.isEmpty())
            addressText_ = "None";
        if (tray_)
            tray_->hideBalloon();
    }
    form_->setAddressText(addressText_);
    form_->setAnchor(iconAnchor_, anchor_, workArea ? workArea() : QRect());
    form_->setAlpha(25);
    form_->refresh();
    form_->show();
    form_->raise();
    fadeDirection_ = 1;
    fadeTimer_.start();
}

void InfoPopup::FadeTimerTimer() {
    if (!form_) {
        fadeTimer_.stop();
        return;
    }
    // Steps of 5 take 46 ticks from 25 to 255, and 46 back down to 25.
    const int alpha = form_->alpha() + 5 * fadeDirection_;
    form_->setAlpha(alpha);
    if (fadeDirection_ > 0 && alpha >= 255) {
        fadeTimer_.stop();
        form_->refresh();
        form_->waitTag = 0;
        form_->WaitAndHideHintTimer.start();
    } else if (fadeDirection_ < 0 && alpha <= 25) {
        fadeTimer_.stop();
        form_->hide();
        addressText_.clear();
        setIconHint(true);
        // The form goes before the signal, so form() is already null for whoever receives faded().
        freeForm();
        platform::trimWorkingSet();
        emit faded();
    }
}

void InfoPopup::WaitAndHideHintTimerTimer() {
    if (!form_)
        return;
    form_->refresh();
    // At one tick a second, the fifteenth tick starts the fade-out.
    if (++form_->waitTag >= 15) {
        form_->WaitAndHideHintTimer.stop();
        form_->waitTag = 0;
        fadeDirection_ = -1;
        fadeTimer_.start();
    }
}

// Works at any stage, also with no form. Unlike a finished fade-out it does not emit faded().
void InfoPopup::CTIMouseExit() {
    delayTimer_.stop();
    fadeTimer_.stop();
    addressText_.clear();
    if (form_) {
        form_->WaitAndHideHintTimer.stop();
        freeForm();
    }
    setIconHint(true);
    platform::trimWorkingSet();
}

// Call only with a form present, as the released pointer is used unchecked. form_ is null on
// return, so the next rest builds a new form.
void InfoPopup::freeForm() {
    // Freed later: the form's own timer may be the caller.
    form_.release()->deleteLater();
}

// May be called while the pop-up shows; the window's width follows at the next refresh.
void InfoPopup::UpdatePopupTitle() {
    if (form_ && title)
        form_->setTitle(title());
}

} // namespace launcher
