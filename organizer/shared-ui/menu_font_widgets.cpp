/*
 * Finds a window's menus by object name and widget type and changes their fonts, and shows failed
 * settings writes. Both public font functions go through forEachMenuComponent to setPercent, which
 * works out the size and stores the percentage on the widget.
 */
#include "organizer/shared-ui/menu_font_widgets.h"

#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace organizer {

const char* const kMenuFontPercentProperty = "menuFontPercent";

namespace {

bool isMenuComponent(QWidget* widget) {
    const QString name = widget->objectName().toUpper();
    if (!name.startsWith(QLatin1String("PM")) && !name.startsWith(QLatin1String("MN")))
        return false;
    return qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget);
}

template <class Change> void forEachMenuComponent(QWidget* window, Change change) {
    if (!window)
        return;
    // findChildren searches at every depth but leaves out the window itself, which is therefore
    // added in front.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (isMenuComponent(widget))
            change(widget);
    }
}

void setPercent(QWidget* widget, QFont font, int percent) {
    // The percentage applies to the application's QMenu font and not to the widget's current size,
    // so repeated calls do not add up: 150 of 9 points is 13.5 each time. A font sized in pixels
    // reports -1 here, and 9 points take its place.
    const qreal base = QApplication::font("QMenu").pointSizeF();
    font.setPointSizeF(base > 0 ? base * percent / 100.0 : 9.0 * percent / 100.0);
    widget->setFont(font);
    widget->setProperty(kMenuFontPercentProperty, percent);
}

} // namespace

void ApplyMenuFont(QWidget* window, const QString& name, int sizePosition, bool bold, bool italic) {
    const int percent = menuFontPercentAt(sizePosition);
    forEachMenuComponent(window, [&](QWidget* widget) {
        QFont font = widget->font();
        font.setFamily(name);
        font.setBold(bold);
        font.setItalic(italic);
        setPercent(widget, font, percent);
    });
}

void SetMenuFontPercent(QWidget* window, int percent) {
    forEachMenuComponent(window,
                         [&](QWidget* widget) { setPercent(widget, widget->font(), percent); });
}

void reportSettingsWriteError(QWidget* parent, const SettingsWriteResult& result) {
    if (result.ok())
        return;
    platform::messageBox(parent, settingsWriteErrorText(result), QStringLiteral("Wayfold"),
                         platform::BoxKind::Error);
}

} // namespace organizer
