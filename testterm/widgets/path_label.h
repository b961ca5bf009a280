#pragma once
// A label that shows a file path in whatever width it gets: a path too long for it loses
// its middle ("/home/user/…/firmware.nvk"), never its end, and the whole path is its text,
// its tool tip and what a screen reader reads. It never widens the window it is in.
#include <QLabel>

namespace kestrum {

class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr);
    void setPath(const QString& path);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrum
