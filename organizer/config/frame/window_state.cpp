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
    if (node == organizer::kNoNode) {
        CurrentNode = organizer::kNoNode;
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

QByteArray TMainForm::currentFileName() const {
    return organizer::organizerSettings().LastWFXFile;
}

void TMainForm::UpdateWindowTitle(bool modified) {
    document_.setModified(modified);
    // The file name may have changed while the mark stayed.
    showTitle();
}

void TMainForm::showTitle() {
    const QByteArray file = currentFileName();
    const QString name = file.isEmpty() ? QString::fromLatin1(organizer::kNonameFileName)
                                        : platform::fromCodePage(organizer::FileDisplayName(file));
    setWindowTitle(organizer::configWindowTitle(name, document_.modified()));
}

void TMainForm::SetNodeModified(bool on) {
    document_.setNodeEditsPending(on && !TreeBusy);
}

void TMainForm::ShowLockKeys() {
    showLockKeyPanels(*this);
}

bool TMainForm::commandUpdateWaiting() const {
    return commandUpdate_ && commandUpdate_->timer().isActive();
}

void TMainForm::RequestCommandUpdate() {
    if (TreeBusy)
        return;
    if (commandUpdate_)
        commandUpdate_->request();
    if (runCommands_)
        runCommands_->updateEnabling();
    if (searchCommands_)
        searchCommands_->updateEnabling();
    if (pageCommands_)
        pageCommands_->updateEnabling();
}

void TMainForm::CommandUpdate() {
    commandUpdate_->run();
}

organizer::CommandStates TMainForm::contextMenuStates() const {
    return organizer::computeContextMenuStates(commandUpdate_->snapshot());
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

void TMainForm::rememberStoredSettings() {
    launcherValues_.remember(organizer::organizerSettings());
}

void TMainForm::restoreToolbars() {
    restoreToolbarPlaces(*this, layout_, organizer::organizerSettings());
}

organizer::SettingsWriteResult TMainForm::SaveSettings() {
    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    // Tag 0: the window has been shown and laid out.
    storeToolbarPlaces(*this, layout_, property("Tag").toInt() == 0, settings);
    if (treePanel_->treePanelWidth() > 0)
        settings.TreeWidth = treePanel_->treePanelWidth();
    organizer::SettingsWriteResult result =
        organizer::SaveSettingsAndNotify(launcherValues_.merged(settings));
    launcherValues_.remember(settings);
    return result;
}

} // namespace config
