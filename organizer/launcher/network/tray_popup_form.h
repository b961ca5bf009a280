#pragma once
// The information pop-up near the tray icon: a borderless, rounded, white window that
// never takes the focus, with the launcher's title, the computer name, the addresses
// and the uptime. Its opacity is the fade's alpha (25..255). Each refresh re-reads the
// uptime, lays the labels out and places the window by the cursor position it was
// opened at, inside the work area.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace launcher {

class TrayPopupForm : public QWidget {
    Q_OBJECT
public:
    explicit TrayPopupForm(QWidget* parent = nullptr);

    // What the labels show.
    std::function<qint64()> uptime; // milliseconds
    QByteArray computerName;
    void setTitle(const QByteArray& title);
    void setAddressText(const QByteArray& text); // PopupAddressText

    // Where the tray shows the icon (empty: only the cursor is known) and the work area.
    void setAnchor(const QRect& icon, const QPoint& cursor, const QRect& workArea);
    // FormPaint: texts, layout, size, rounded shape and place.
    void refresh();

    int alpha() const { return alpha_; }
    void setAlpha(int alpha);

    // Holds the pop-up about 15 s after the fade-in; its tag counts the seconds.
    QTimer WaitAndHideHintTimer;
    int waitTag = 0;

    QLabel* titleLabel() const { return title_; }
    QLabel* uptimeLabel() const { return uptimeValue_; }
    QLabel* computerLabel() const { return computer_; }
    QLabel* addressCaptionLabel() const { return addressCaption_; }
    QLabel* addressLabel() const { return addresses_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* image_;
    QLabel* title_;          // "Label1"
    QLabel* uptimeValue_;    // "Label2"
    QLabel* computer_;       // "Label3"
    QLabel* addressCaption_; // "Label4"
    QLabel* addresses_;      // "Label5"
    QLabel* uptimeCaption_;  // "Label6"
    QByteArray addressText_;
    QRect icon_;
    QPoint cursor_;
    QRect workArea_;
    int alpha_ = 255;
};

} // namespace launcher
