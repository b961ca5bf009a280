#pragma once
// A text that works as a link: hand cursor, a dark blue text, underlined while the mouse
// is over it or it has the keyboard focus and it is enabled; a click on an enabled one, or
// Enter or Space while it has the focus, is reported. Tab reaches it, and a screen reader
// tells it as a link whose action follows it.
#include <QLabel>

namespace viewer {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // Follows the link when it is enabled (what a click does).
    void activate();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUnderlined(bool underlined);
    bool hovered_ = false;
};

} // namespace viewer
