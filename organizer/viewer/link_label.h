#pragma once
// A text that works as a link: hand cursor, a dark blue text, underlined while the mouse
// is over it and it is enabled; a click on an enabled one is reported.
#include <QLabel>

namespace viewer {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUnderlined(bool underlined);
};

} // namespace viewer
