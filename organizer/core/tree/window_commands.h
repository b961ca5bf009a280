#pragma once
// The commands of the configuration utility's main window: every toolbar button, menu
// row and context-menu row that has an enabled state of its own. The window registers
// its actions under these names, and the command rules compute their states by them.
#include <cstddef>

namespace organizer {

enum class Command {
    // File
    New,
    Open,
    Save,
    SaveAs,
    ImportConnection,
    ExportConnection,
    ImportMacro,
    ExportMacro,
    ImportMacroTemplate,
    ZentyrConfig,
    Info,
    PrinterSetup,
    PrintPreview,
    Print,
    Close,
    // Edit
    Undo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    CopyNodePath,
    Settings,
    // Search
    Find,
    FindNext,
    FindPrevious,
    Replace,
    // View
    Page,
    TreeHide,
    TreeMaximize,
    TreeRestore,
    // Connection
    AddChild,
    AddSibling,
    DuplicateSelected,
    DeleteSelected,
    AddSeparator,
    MoveUp,
    MoveDown,
    ExpandAll,
    CollapseAll,
    Apply,
    SelectFromRoot,
    RenameSelected,
    // Actions
    RunToCursor,
    Run,
    RunBranchToCursor,
    RunBranch,
    RunAllSelected,
    ShowPopup,
    // Editor toolbar
    WordWrap,
    SpecialChars,
    // Help
    CheckForUpdates,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::CheckForUpdates) + 1;

// The main menu's menus and sub-menus.
enum class MenuId { File, ZentyrConfig, Edit, Search, View, Toolbars, Connection, Actions, Help };
inline constexpr std::size_t kMenuCount = static_cast<std::size_t>(MenuId::Help) + 1;

// The four toolbars of the dock.
enum class ToolBarId { File, Tree, Edit, Action };
inline constexpr std::size_t kToolBarCount = static_cast<std::size_t>(ToolBarId::Action) + 1;

} // namespace organizer
