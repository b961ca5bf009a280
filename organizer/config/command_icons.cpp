/*
 * Chooses a picture name for each window command and fetches the picture from the icon theme.
 * commandIconName holds the whole mapping and commandIcon hands its result to
 * platform::themedIcon. CommandTable::add calls commandIcon for an action that arrives without an
 * icon, so a name changed here reaches the actions registered there.
 */
#include "organizer/config/command_icons.h"

#include "platform/widgets/icons.h"

namespace config {

QString commandIconName(organizer::Command command) {
    using organizer::Command;
    // The switch has no default on purpose of checking: compilers that warn about unhandled
    // enumerators can then point at a newly added command. Until it gets a case, such a command
    // ends at the last return and has no picture.
    switch (command) {
    case Command::New:
        return QStringLiteral("document-new");
    case Command::Open:
        return QStringLiteral("document-open");
    case Command::Save:
        return QStringLiteral("document-save");
    case Command::SaveAs:
        return QStringLiteral("document-save-as");
    // Connection and macro share one picture for import, and the exports below share another, so
    // only text and hint tell the two apart.
    case Command::ImportConnection:
    case Command::ImportMacro:
        return QStringLiteral("document-import");
    case Command::ExportConnection:
    case Command::ExportMacro:
        return QStringLiteral("document-export");
    case Command::ImportMacroTemplate:
        return QStringLiteral("document-new-from-template");
    case Command::Info:
        return QStringLiteral("document-properties");
    case Command::PrinterSetup:
        return QStringLiteral("document-page-setup");
    case Command::PrintPreview:
        return QStringLiteral("document-print-preview");
    case Command::Print:
        return QStringLiteral("document-print");
    case Command::Close:
        return QStringLiteral("window-close");
    case Command::Undo:
        return QStringLiteral("edit-undo");
    case Command::Cut:
        return QStringLiteral("edit-cut");
    case Command::Copy:
        return QStringLiteral("edit-copy");
    case Command::Paste:
        return QStringLiteral("edit-paste");
    case Command::SelectAll:
        return QStringLiteral("edit-select-all");
    case Command::CopyNodePath:
        return QStringLiteral("wayfold-copy-path");
    case Command::Settings:
        return QStringLiteral("preferences-system");
    case Command::Find:
        return QStringLiteral("edit-find");
    case Command::FindNext:
        return QStringLiteral("go-down-search");
    case Command::FindPrevious:
        return QStringLiteral("go-up-search");
    case Command::Replace:
        return QStringLiteral("edit-find-replace");
    case Command::AddChild:
        return QStringLiteral("wayfold-add-child");
    case Command::AddSibling:
        return QStringLiteral("wayfold-add-sibling");
    case Command::DuplicateSelected:
        return QStringLiteral("wayfold-duplicate");
    case Command::DeleteSelected:
        return QStringLiteral("edit-delete");
    case Command::AddSeparator:
        return QStringLiteral("wayfold-add-separator");
    case Command::MoveUp:
        return QStringLiteral("go-up");
    case Command::MoveDown:
        return QStringLiteral("go-down");
    case Command::ExpandAll:
        return QStringLiteral("wayfold-expand-all");
    case Command::CollapseAll:
        return QStringLiteral("wayfold-collapse-all");
    case Command::Apply:
        return QStringLiteral("dialog-ok-apply");
    case Command::SelectFromRoot:
        return QStringLiteral("wayfold-select-from-root");
    case Command::RenameSelected:
        return QStringLiteral("edit-rename");
    // Each of the run commands has a name of its own, since they differ in how much they run and
    // must be told apart by picture.
    case Command::RunToCursor:
        return QStringLiteral("wayfold-run-to-cursor");
    case Command::Run:
        return QStringLiteral("media-playback-start");
    case Command::RunBranchToCursor:
        return QStringLiteral("wayfold-run-branch-to-cursor");
    case Command::RunBranch:
        return QStringLiteral("wayfold-run-branch");
    case Command::RunAllSelected:
        return QStringLiteral("wayfold-run-selected");
    case Command::ShowPopup:
        return QStringLiteral("wayfold-show-popup");
    case Command::WordWrap:
        return QStringLiteral("wayfold-word-wrap");
    case Command::SpecialChars:
        return QStringLiteral("wayfold-show-whitespace");
    case Command::CheckForUpdates:
        return QStringLiteral("system-software-update");
    // These return the same empty name as the fallback below, but listing them keeps the switch
    // complete and shows that they go without a picture.
    case Command::ZentyrConfig:
    case Command::Page:
    case Command::TreeHide:
    case Command::TreeMaximize:
    case Command::TreeRestore:
        return {};
    }
    // Reached by a value that matches no case. Without it the function could run off its end
    // without returning a value, which is undefined behaviour.
    return {};
}

// Command::Save becomes "document-save" and then the theme's icon of that name. Command::Page
// passes an empty name on to themedIcon, and the header's promise of a null icon rests on how that
// call treats it. CommandTable::add tests the action's icon for null first, so an action that
// brings its own picture keeps it.
QIcon commandIcon(organizer::Command command) {
    return platform::themedIcon(commandIconName(command));
}

} // namespace config
