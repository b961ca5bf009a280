#pragma once
// A fully justified label: the caption is word-wrapped to the label's width and every
// wrapped line reaches both edges, its blanks widened. A disabled label draws its text
// embossed. The text always starts at the left edge; alignment does not move it.
#include "editor/core/justified_text.h"

#include <QLabel>

namespace zysedit {

class TJstLabel : public QLabel {
    Q_OBJECT
public:
    // Word wrap on, auto-size off.
    explicit TJstLabel(QWidget* parent = nullptr);

    // With auto-size on, the label's height follows the number of its lines.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // The caption's lines at the label's width in its font.
    QList<TLineObj> lines() const;
    // The height of one line.
    int lineHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

    void DoDrawText(QPainter& painter, const QRect& rect);
    void DrawLine(QPainter& painter, const QRect& rect, const TLineObj& line);
    void AdjustBounds();

private:
    bool autoSize_ = false;
};

} // namespace zysedit
