#pragma once
// A status bar panel: a label that asks for its design width, gives way when the window is
// narrow and then shows only the whole words that fit, never half a character. Its text
// stays whole (a screen reader reads all of it, and so does the tool tip).
#include <QLabel>

namespace config {

class StatusPanel : public QLabel {
public:
    // `designWidth` is what the panel asks for (0: what its text needs); `minimum` is how
    // far it gives way.
    StatusPanel(int designWidth, int minimum, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int designWidth_;
    int minimum_;
};

} // namespace config
