#include "platform/widgets/bar_style.h"

#include "platform/widgets/icons.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace platform {

namespace {

// A line through a tile this wide stays below the length that Qt's painter splits over
// its threads (96 pixels).
constexpr int kTileSide = 64;

// Runs `draw` once for each tile of `area`, clipped to it; a small area is drawn at once.
template <typename Draw> void drawInTiles(QPainter* painter, const QRect& area, Draw draw) {
    const int largest = kTileSide * 3 / 2;
    if (!painter || (area.width() < largest && area.height() < largest)) {
        draw();
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += kTileSide)
        for (int left = area.left(); left <= area.right(); left += kTileSide) {
            painter->save();
            painter->setClipRect(QRect(left, top, kTileSide, kTileSide), Qt::IntersectClip);
            draw();
            painter->restore();
        }
}

class BarStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const bool barWithEdgeLines = element == CE_ToolBar || element == CE_ProgressBarGroove;
        if (!barWithEdgeLines || !option) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        drawInTiles(painter, option->rect,
                    [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
            standardIcon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(standardIcon, option, widget);
        // Drawn later, the picture is asked of the style with the bar's own options
        // unknown: the style's pictures of these two do not depend on them.
        const QPointer<QWidget> bar(const_cast<QWidget*>(widget));
        return iconOnDemand([this, standardIcon, bar] {
            return QProxyStyle::standardIcon(standardIcon, nullptr, bar.data());
        });
    }
};

} // namespace

void installBarStyle() {
    QApplication::setStyle(new BarStyle);
}

} // namespace platform
