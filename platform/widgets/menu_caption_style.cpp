/*
 * Keeps menu rows to a bounded width by wrapping the application's style. While a menu lays itself
 * out, the style caps the width of each row; while the row is painted, it swaps in a caption
 * shortened to the same limit. Both steps take the limit from the row's font metrics and the
 * menu's screen, so measured and painted widths follow one rule. SplitMenu asks the same functions
 * whether a row is cut, and the installed flag tells it whether cutting happens at all.
 */
#include "platform/widgets/menu_caption_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace platform {

namespace {

constexpr int kMostCharacters = 60;
constexpr int kFewestCharacters = 12;
constexpr int kScreenShare = 3; // a third of the screen

bool installed = false;

// The label of a caption, before the tab that starts its shortcut.
QString labelOf(const QString& caption) {
    const qsizetype tab = caption.indexOf(u'\t');
    return tab < 0 ? caption : caption.left(tab);
}

// Measured with the mnemonic flag, so the ampersand of "&Open" adds no width, just as it takes no
// room in the row.
int labelWidth(const QString& label, const QFontMetrics& metrics) {
    return metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, label).width();
}

class MenuCaptionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize contents = size;
        // Separators keep the size the menu asked for, and so does everything that is not a menu
        // row.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            type == CT_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator)
            // The contents' width is the label's (and the icon's) as the menu measured it.
            contents.setWidth(
                qMin(contents.width(), menuCaptionLimitFor(item->fontMetrics, widget)));
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || item->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option belongs to the caller and is const, so the shortened text goes into a copy;
        // the action keeps its whole caption.
        QStyleOptionMenuItem shown = *item;
        shown.text = shownMenuCaption(item->text, item->fontMetrics,
                                      menuCaptionLimitFor(item->fontMetrics, widget));
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }
};

} // namespace

// With characters 8 wide, a 1920 screen gives min(480, 640) = 480, a 900 screen gives 300, and a
// 240 screen gives 80, which the floor lifts to 96.
int menuCaptionLimit(int averageCharWidth, int screenWidth) {
    const int character = qMax(1, averageCharWidth);
    const int most = character * kMostCharacters;
    // An unknown screen width (0) leaves the character limit alone in force.
    const int share = screenWidth > 0 ? screenWidth / kScreenShare : most;
    return qMax(character * kFewestCharacters, qMin(most, share));
}

int menuCaptionLimitFor(const QFontMetrics& metrics, const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return menuCaptionLimit(metrics.averageCharWidth(),
                            screen ? screen->availableGeometry().width() : 0);
}

bool menuCaptionShortened(const QString& caption, const QFontMetrics& metrics, int limit) {
    return labelWidth(labelOf(caption), metrics) > limit;
}

QString shownMenuCaption(const QString& caption, const QFontMetrics& metrics, int limit) {
    if (!menuCaptionShortened(caption, metrics, limit))
        return caption;
    const qsizetype tab = caption.indexOf(u'\t');
    // The tab stays at the head of the shortcut, so the style still finds where the shortcut
    // column starts.
    const QString shortcut = tab < 0 ? QString() : caption.mid(tab);
    return metrics.elidedText(labelOf(caption), Qt::ElideMiddle, limit, Qt::TextShowMnemonic) +
           shortcut;
}

// The base style is made anew from its name, because setStyle may delete the style object in use
// until then.
void installMenuCaptionStyle() {
    // Over the style the application would have had.
    QApplication::setStyle(new MenuCaptionStyle(QApplication::style()->name()));
    installed = true;
}

bool menuCaptionStyleInstalled() {
    return installed;
}

} // namespace platform
