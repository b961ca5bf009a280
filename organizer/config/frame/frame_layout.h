#pragma once
// The fixed parts of the configuration utility's main window: the menu bar with its
// top-level menus, the four toolbars with their View > Toolbars rows, the splitter
// between the tree pane and the node pages, and the eight-panel status bar. The command
// units fill the menus and toolbars later; the frame keeps what is built here.
#include "organizer/config/command_table.h"
#include "organizer/core/tree/window_commands.h"

#include <array>
#include <cstddef>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QSize;
class QSplitter;
class QToolBar;
class QWidget;

namespace config {

// Status bar panels with a fixed use.
inline constexpr int kSelectionPanel = 0;
inline constexpr int kCaretPanel = 1;
inline constexpr int kNodeModifiedPanel = 2;
inline constexpr int kInsertModePanel = 3;
inline constexpr int kStatusPanelCount = 8;

struct FrameLayout {
    std::array<QMenu*, organizer::kMenuCount> menus{};
    std::array<QToolBar*, organizer::kToolBarCount> toolBars{};
    std::array<QLabel*, kStatusPanelCount> panels{};
    QSplitter* splitter = nullptr;
    // File > Zentyr configuration > Restore.
    QAction* restoreConfigItem = nullptr;
    // Help > Check for updates.
    QAction* checkForUpdates = nullptr;

    QMenu* menu(organizer::MenuId id) const { return menus.at(std::size_t(id)); }
    QToolBar* toolBar(organizer::ToolBarId id) const { return toolBars.at(std::size_t(id)); }
};

// Menus, toolbars (with the editor toolbar's two toggles registered in `commands`) and
// the status bar of `window`.
void buildFrameBars(QMainWindow& window, CommandTable& commands, FrameLayout& layout);
// The splitter with the tree pane left and the node pages right, as the central widget.
void buildFramePanes(QMainWindow& window, QWidget* treePane, QWidget* nodePages,
                     FrameLayout& layout);

// Gives a new window the size, bounded by the screen's work area, and centres it there. A
// stored placement replaces both at the first showing.
void placeAtDefaultSize(QWidget& window, const QSize& size);

} // namespace config
