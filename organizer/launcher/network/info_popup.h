#pragma once
// When the mouse rests on the tray icon, the information pop-up fades in (46 steps of
// 10 ms after 1.2 s), stays about 15 s, repainted every second, and fades out. Leaving
// the icon, opening the menu or the end of the session remove it at once.
//
// The system tray reports no hover events, so the cursor is polled against the icon's
// place on the screen; where the tray reports no place, the pop-up never opens.
#include "organizer/launcher/network/tray_popup_form.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {
class TrayIcon;
}

namespace launcher {

class InfoPopup : public QObject {
    Q_OBJECT
public:
    // `delayTimer` ("ShowHintDelayTimer") and `fadeTimer` ("FadeTimer") are the form's.
    InfoPopup(platform::TrayIcon* tray, QTimer& delayTimer, QTimer& fadeTimer,
              QObject* parent = nullptr);
    ~InfoPopup() override;

    // Called before the pop-up shows: the adapter table is read, the address text and
    // the adapter submenu made from it. Returns PopupAddressText.
    std::function<QByteArray()> prepare;
    // "Wayfold <version>" and the current file's name.
    std::function<QByteArray()> title;
    std::function<QRect()> workArea;     // WorkAreaWithoutTaskbar
    std::function<QPoint()> cursor;      // the mouse position
    std::function<QRect()> iconGeometry; // where the tray shows the icon
    std::function<bool()> menuOpen;      // a pop-up menu is open: the pop-up waits
    std::function<qint64()> uptime;
    QByteArray computerName;

    // Starts watching the cursor over the icon.
    void watchHover(int pollMs = 100);

    void CTIMouseEnter();
    void CTIMouseExit(); // also the menu opening and the session's end: close at once
    void ShowHintDelayTimerTimer();
    void FadeTimerTimer();
    void WaitAndHideHintTimerTimer();
    void UpdatePopupTitle();

    TrayPopupForm* form() const { return form_.get(); }
    int fadeDirection() const { return fadeDirection_; }
    bool iconHintOn() const { return hintOn_; }
    const QByteArray& popupAddressText() const { return addressText_; }

signals:
    // The pop-up was freed after its fade-out.
    void faded();

private:
    void setIconHint(bool on);
    void pollHover();
    void freeForm();

    platform::TrayIcon* tray_;
    QTimer& delayTimer_;
    QTimer& fadeTimer_;
    QTimer hoverPoll_;
    bool hovering_ = false;
    bool hintOn_ = true;
    QPoint anchor_;
    QRect iconAnchor_;
    QByteArray addressText_;
    int fadeDirection_ = 0;
    std::unique_ptr<TrayPopupForm> form_;
};

} // namespace launcher
