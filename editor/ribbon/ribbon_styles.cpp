// The six ribbon looks: three colour schemes, each in the 2007 look (gradients, a round
// application button) and the 2010 look (flat pages, a "File" button).
#include "editor/ribbon/ribbon_bar.h"

#include <QLinearGradient>

namespace zysedit {

namespace {

struct SchemeColours {
    const char* caption;  // caption strip and tab row
    const char* page;     // the tab's page
    const char* pageEdge; // its lower gradient stop and its edge lines
    const char* text;     // captions on the page
    const char* tabText;  // tab titles on the caption colour
    const char* accent;   // application button
};

SchemeColours coloursOf(ColorScheme scheme) {
    switch (scheme) {
    case ColorScheme::Black:
        return {"#3b3b3b", "#e8e8e8", "#b9b9b9", "#1e1e1e", "#f0f0f0", "#c24f1e"};
    case ColorScheme::Silver:
        return {"#d9dde3", "#f4f5f7", "#c3c8d0", "#2a2f36", "#2a2f36", "#5a6e8c"};
    case ColorScheme::Blue:
        break;
    }
    return {"#bfd5ee", "#e4eefa", "#9ebbe0", "#15428b", "#15428b", "#2a63b8"};
}

} // namespace

RibbonLook ribbonLookOf(ColorScheme scheme, int look) {
    const SchemeColours c = coloursOf(scheme);
    const bool flat = look == 2010;
    RibbonLook r;
    r.caption = QColor(QLatin1String(c.caption));
    r.page = QColor(QLatin1String(c.page));
    r.pageEdge = QColor(QLatin1String(c.pageEdge));
    r.pageGradient = !flat;
    r.text = QColor(QLatin1String(c.text));
    r.tabText = QColor(QLatin1String(c.tabText));
    const QString page =
        flat ? QString::fromLatin1(c.page)
             : QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                   .arg(QLatin1String(c.page), QLatin1String(c.pageEdge));
    r.tabSheet =
        QStringLiteral("QTabBar::tab { color: %1; padding: 3px 10px; border: 1px solid"
                       " transparent; }"
                       "QTabBar::tab:selected { background: %2; color: %3; border: 1px"
                       " solid %4; border-bottom: none; }")
            .arg(QLatin1String(c.tabText), page, QLatin1String(c.text), QLatin1String(c.pageEdge));
    // The "File" caption keeps the window's font weight: a bold face would be one more
    // font to load before the first window shows.
    r.appButtonSheet =
        flat ? QStringLiteral("QToolButton { background: %1; color: white; border: none;"
                              " padding: 3px 12px; }")
                   .arg(QLatin1String(c.accent))
             : QStringLiteral("QToolButton { background: qradialgradient(cx:0.5, cy:0.4,"
                              " radius:0.6, stop:0 white, stop:1 %1); color: white;"
                              " border: 1px solid %2; border-radius: 12px; min-width: 24px;"
                              " min-height: 24px; }")
                   .arg(QLatin1String(c.accent), QLatin1String(c.pageEdge));
    return r;
}

QBrush RibbonLook::pageBrush(const QRect& inside) const {
    if (!pageGradient)
        return page;
    QLinearGradient gradient(inside.topLeft(), inside.bottomLeft());
    gradient.setColorAt(0, page);
    gradient.setColorAt(1, pageEdge);
    return gradient;
}

} // namespace zysedit
