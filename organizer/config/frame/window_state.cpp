// The main window's own state: the top node and the stored selection, the title and
// the file's modified marks, the status panels, the command update's requests and the
// settings it writes.
#include "organizer/config/command_update.h"
#include "organizer/config/frame/toolbar_places.h"
#include "organizer/config/frame/tree_panel_states.h"
#include "organizer/config/frame/window_keys.h"
#include "organizer/config/macro/run_commands.h"
#include "organizer/config/macro/search_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/file_prompt.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"

#include <QLabel>

namespace config {

// --- tree and window state ---

void TMainForm::CreateRootNode() {
    tree_.clear();
    // The top node is selected and focused, so that the commands have a node to act
    // on (Add child) and none of them stays enabled from the tree that went.
    tree_.clearSelection();
    tree_.setSelected(tree_.root(), true);
    tree_.setFocusedNode(tree_.root());
    tree_.setExpanded(tree_.root(), true);
    repaintTree();
    setTreeRowHeight();
}

void TMainForm::SelectStoredNode() {
    const int wanted = organizer::organizerSettings().SelectedNodeIndex;
    const organizer::NodeId node = tree_.nodeAt(wanted);
    if (node == organizer::NoNode) {
        CurrentNode = organizer::NoNode;
        return;
    }
    tree_.clearSelection();
    tree_.setSelected(node, true);
    tree_.setFocusedNode(node);
    CurrentNode = node;
    repaintTree();
}

void TMainForm::repaintTree() {
    treePane_->repaintView();
}

QByteArray TMainForm::CurrentFileName() const {
    return organizer::organizerSettings().LastWFXFile;
}

void TMainForm::UpdateWindowTitle(bool modified) {
    document_.setModified(modified);
    // The file name may have changed while the mark stayed.
    showTitle();
}

void TMainForm::showTitle() {
    const QByteArray file = CurrentFileName();
    const QString name = file.isEmpty() ? QString::fromLatin1(organizer::NonameFileName)
                                        : platform::fromCodePage(organizer::FileDisplayName(file));
    setWindowTitle(organizer::ConfigWindowTitle(name, document_.modified()));
}

void TMainForm::SetNodeModified(bool on) {
    document_.setNodeEditsPending(on && !TreeBusy);
}

void TMainForm::ShowLockKeys() {
    ShowLockKeyPanels(*this);
}

bool TMainForm::CommandUpdateWaiting() const {
    return commandUpdate_ && commandUpdate_->timer().isActive();
}

void TMainForm::RequestCommandUpdate() {
    if (TreeBusy)
        return;
    if (commandUpdate_)
        commandUpdate_->request();
    if (runCommands_)
        runCommands_->UpdateEnabling();
    if (searchCommands_)
        searchCommands_->UpdateEnabling();
    if (pageCommands_)
        pageCommands_->UpdateEnabling();
}

void TMainForm::CommandUpdate() {
    commandUpdate_->run();
}

organizer::CommandStates TMainForm::ContextMenuStates() const {
    return organizer::ComputeContextMenuStates(commandUpdate_->snapshot());
}

void TMainForm::ShowSelectionState() {
    treeCommands_->ShowSelectionState();
}

void TMainForm::setPanelText(int panel, const QString& text) {
    if (layout_.panels.at(panel)->text() != text)
        layout_.panels.at(panel)->setText(text);
}

void TMainForm::ShowFocusedNode() {
    if (services_.showFocusedNode)
        services_.showFocusedNode();
}

// --- settings ---

void TMainForm::RememberStoredSettings() {
    launcherValues_.remember(organizer::organizerSettings());
}

void TMainForm::RestoreToolbars() {
    RestoreToolbarPlaces(*this, layout_, organizer::organizerSettings());
}

organizer::SettingsWriteResult TMainForm::SaveSettings() {
    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    // Tag 0: the window has been shown and laid out.
    StoreToolbarPlaces(*this, layout_, property("Tag").toInt() == 0, settings);
    if (treePanel_->treePanelWidth() > 0)
        settings.TreeWidth = treePanel_->treePanelWidth();
    organizer::SettingsWriteResult result =
        organizer::SaveSettingsAndNotify(launcherValues_.merged(settings));
    launcherValues_.remember(settings);
    return result;
}

} // namespace config
