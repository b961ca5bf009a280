#pragma once
// View > Page: one item per node page ("Macro", "Popup", "Colors", "Schedule") that makes
// its page the active one. The submenu follows the command update's Page state; an item
// is enabled unless its page is already active.
#include <QObject>

#include <array>

class QAction;
class QMenu;
class QTabWidget;

namespace config {

class TMainForm;

class PageMenu : public QObject {
    Q_OBJECT
public:
    explicit PageMenu(TMainForm& form);

    QAction* pageItem(int page) const { return items_.at(page); }

private:
    void showPage(int page);
    void updateItems();

    TMainForm& form_;
    std::array<QAction*, 4> items_{};
};

} // namespace config
