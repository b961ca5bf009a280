// The six ribbon looks: three colour schemes, each in the 2007 look (gradients, a round
// application button) and the 2010 look (flat pages, a "File" button).
#include "editor/ribbon/ribbon_bar.h"

namespace zysedit {

namespace {

struct SchemeColours {
    const char* caption;  // caption strip and tab row
    const char* page;     // the tab's page
    const char* pageEdge; // its lower gradient stop and the group borders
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

QString RibbonStyleSheet(ColorScheme scheme, int look) {
    const SchemeColours c = coloursOf(scheme);
    const bool flat = look == 2010;
    const QString page =
        flat ? QString::fromLatin1(c.page)
             : QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                   .arg(QLatin1String(c.page), QLatin1String(c.pageEdge));
    // The "File" caption keeps the window's font weight: a bold face would be one more
    // font to load before the first window shows.
    const QString appButton =
        flat ? QStringLiteral("QToolButton#ribbonApplicationButton { background: %1; color: white;"
                              " border: none; padding: 3px 12px; }")
                   .arg(QLatin1String(c.accent))
             : QStringLiteral("QToolButton#ribbonApplicationButton { background: qradialgradient("
                              "cx:0.5, cy:0.4, radius:0.6, stop:0 white, stop:1 %1); color: white;"
                              " border: 1px solid %2; border-radius: 12px; min-width: 24px;"
                              " min-height: 24px; }")
                   .arg(QLatin1String(c.accent), QLatin1String(c.pageEdge));
    return QStringLiteral("zysedit--RibbonBar, #Ribbon { background: %1; }"
                          "QWidget#ribbonCaption, QWidget#ribbonTabRow { background: %1; }"
                          "QLabel#ribbonTitle { color: %5; }"
                          "QStackedWidget#ribbonPages { background: %2; border-top: 1px solid %3;"
                          " border-bottom: 1px solid %3; }"
                          "QTabBar::tab { color: %5; padding: 3px 10px; border: 1px solid"
                          " transparent; }"
                          "QTabBar::tab:selected { background: %2; color: %4; border: 1px solid"
                          " %3; border-bottom: none; }"
                          "QLabel#ribbonGroupCaption { color: %4; }"
                          "QWidget#ribbonGroup { border-right: 1px solid %3; }"
                          "%6")
        .arg(QLatin1String(c.caption), page, QLatin1String(c.pageEdge), QLatin1String(c.text),
             QLatin1String(c.tabText), appButton);
}

} // namespace zysedit
