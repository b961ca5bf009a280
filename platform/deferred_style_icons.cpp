#include "platform/deferred_style_icons.h"

#include "platform/icons.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace platform {

namespace {

class DeferringStyle : public QProxyStyle {
public:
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

void DeferBarExtensionIcons() {
    QApplication::setStyle(new DeferringStyle);
}

} // namespace platform
