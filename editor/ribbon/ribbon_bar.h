#pragma once
// A ribbon of our own: a caption strip (when the ribbon draws the window's frame), an
// application button with its menu or back-stage view, a tab bar of pages made of
// command groups with large and small buttons and drop-downs, and a quick access toolbar
// above or below. Buttons show QActions that the window owns; the ribbon holds no command
// logic of its own.
#include "editor/core/editor_settings.h"
#include "editor/core/ribbon_rules.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QBoxLayout;
class QGridLayout;
class QKeyEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace zysedit {

// How a colour scheme looks in the 2007 or 2010 look. The ribbon paints its caption strip,
// tab row and page itself and colours the captions by their palettes: a style sheet on the
// whole ribbon would make every one of its controls be styled through the sheet. Only the
// tab bar and the application button have sheets of their own.
struct RibbonLook {
    QColor caption;            // caption strip and tab row
    QColor page;               // the tab's page, the top of its gradient in 2007
    QColor pageEdge;           // the page's upper and lower edge lines, its gradient's end
    bool pageGradient = false; // the 2007 page runs from page to pageEdge
    QColor text;               // group captions on the page
    QColor tabText;            // the window title and tab titles on the caption colour
    QString tabSheet;
    QString appButtonSheet;
    // The page's background inside its edge lines.
    QBrush pageBrush(const QRect& inside) const;
};
RibbonLook ribbonLookOf(ColorScheme scheme, int look);

class RibbonGroup : public QWidget {
    Q_OBJECT
public:
    RibbonGroup(const QString& title, QWidget* parent);
    // A large button: picture above its caption, a column of its own.
    QToolButton* addLarge(QAction* action);
    // Small buttons stack three to a column.
    QToolButton* addSmall(QAction* action);
    // Any widget (a drop-down list, an edit) in the small-button stack.
    void addWidget(QWidget* widget);
    // The next small item starts a new column.
    void newColumn();

private:
    QGridLayout* grid_;
    int column_ = 0;
    int row_ = 0;
};

class RibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPage(QWidget* parent);
    RibbonGroup* addGroup(const QString& title);

private:
    QHBoxLayout* row_;
};

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* window);

    // A page under a tab; `keyTip` with Alt selects it.
    RibbonPage* addTab(const QString& objectName, const QString& title, const QString& keyTip);
    // The page gets its groups from `fill` when it is first shown (or asked for by
    // page()): the start builds only the page it shows.
    void fillWhenShown(const QString& objectName, const std::function<void(RibbonPage*)>& fill);
    // The page under a tab, filled.
    RibbonPage* page(const QString& objectName);
    void setTabVisible(const QString& objectName, bool visible);
    bool isTabVisible(const QString& objectName) const;
    void setCurrentTab(const QString& objectName);
    QString currentTab() const;
    QTabBar* tabBar() const { return tabs_; }
    QString keyTip(const QString& objectName) const { return keyTips_.value(objectName); }
    // Alt pressed and released alone, or F10, shows the key tips of the application
    // button ("F"), of each tab and of the quick access toolbar's buttons (1 to 9). Typing
    // a tab's tip selects the tab and shows the tips of its commands; typing a command's
    // tip runs it. Escape goes back a level, a click hides them.
    void showKeyTips(bool show);
    bool keyTipsShown() const { return tipLevel_ != TipLevel::None; }
    // The tips of the shown tab's commands.
    void showCommandKeyTips();
    bool commandKeyTipsShown() const { return tipLevel_ == TipLevel::Commands; }
    // The key tip shown for a control (or its action) now; empty when it has none.
    QString shownKeyTip(const QObject* target) const;

    void setApplicationMenu(QMenu* menu) { applicationMenu_ = menu; }
    // The back-stage view the 2010 style opens, made by `backstage` when first opened.
    void setBackstage(std::function<QWidget*()> backstage) { backstage_ = std::move(backstage); }
    QToolButton* applicationButton() const { return appButton_; }
    void setApplicationButtonVisible(bool visible);
    // What the application button opens (menu or back-stage view) follows the style. Opened
    // from the keyboard, the menu's first item (the view's first command) has the focus.
    void openApplicationMenu();
    void openApplicationMenuByKey();

    // The quick access toolbar shows the named ones of `items` (its customisation menu
    // lists them all).
    void setQuickAccessItems(const QList<QAction*>& items);
    void setQuickAccessShown(const QStringList& names);
    QStringList quickAccessShown() const { return qatShown_; }
    void setQuickAccessVisible(bool visible);
    bool quickAccessVisible() const { return qatVisible_; }
    void setQuickAccessBelow(bool below);
    bool quickAccessBelow() const { return qatBelow_; }
    QWidget* quickAccessToolbar() const { return qat_; }
    RibbonLayout layout() const { return {qatShown_, qatBelow_}; }
    void applyLayout(const RibbonLayout& layout);

    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return scheme_; }
    void setRibbonStyle(RibbonStyle style);
    RibbonStyle ribbonStyle() const { return style_; }
    // The style sheet in use (one of the six: three schemes in two looks).
    QString styleSheetName() const;
    // Whether the ribbon draws the window's frame: the caption strip with the title and
    // the window buttons replaces the desktop's frame.
    void setDrawsFrame(bool on);
    bool drawsFrame() const { return drawsFrame_; }
    void setDocumentName(const QString& name);
    void setWindowTitleText(const QString& title);

signals:
    void tabChanged(const QString& objectName);
    void quickAccessChanged();
    void frameChanged(bool ribbonDrawsFrame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildQuickAccess();
    void placeQuickAccess();
    void applyStyle();
    QMenu* customizeMenu();

    QWidget* window_;
    QWidget* caption_;
    QHBoxLayout* captionRow_;
    QLabel* title_;
    QHBoxLayout* tabRow_;
    QWidget* tabRowWidget_;
    QToolButton* appButton_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    QWidget* qat_;
    QHBoxLayout* qatRow_;
    QWidget* qatBelowHolder_;
    QWidget* qatAboveHolder_;
    QBoxLayout* column_;
    void fillPage(const QString& objectName);
    // The tab's index among tabPages_, -1 for a name no tab has.
    int tabIndex(const QString& objectName) const;

    QList<QPair<QString, RibbonPage*>> tabPages_; // every tab, shown or not
    QHash<QString, std::function<void(RibbonPage*)>> unfilled_;
    QHash<QString, QString> keyTips_;
    QHash<QString, QString> titles_;
    QList<QAction*> qatItems_;
    enum class TipLevel { None, Tabs, Commands };
    struct KeyTipTarget {
        QString tip;
        QPointer<QWidget> widget; // where the tip stands
        std::function<void()> run;
    };
    void setKeyTipTargets(TipLevel level, QList<KeyTipTarget> targets);
    void placeKeyTips();
    // A key typed while the tips are shown.
    void keyTipKey(QKeyEvent* key);
    // The commands of the shown tab that take a key tip, in the order they stand.
    QList<QWidget*> tipCommands() const;

    QList<QWidget*> keyTipLabels_;
    QList<KeyTipTarget> tipTargets_;
    TipLevel tipLevel_ = TipLevel::None;
    QString typedTip_; // the first letters of a tip of two
    bool altAlone_ = false;
    QStringList qatShown_ = defaultQuickAccessShown();
    bool qatVisible_ = true;
    bool qatBelow_ = false;
    bool qatBuilt_ = false; // the toolbar holds the buttons of qatItems_ and qatShown_
    QPointer<QMenu> applicationMenu_;
    std::function<QWidget*()> backstage_;
    ColorScheme scheme_ = ColorScheme::Blue;
    RibbonStyle style_ = RibbonStyle::Office2010;
    RibbonLook look_;
    bool drawsFrame_ = false;
    QString windowTitle_;
};

} // namespace zysedit
