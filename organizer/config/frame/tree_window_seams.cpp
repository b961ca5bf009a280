// The main window's side of the connection file's reads and writes: the boxes of their
// questions and messages, the hourglass, the splash progress, painting during a long
// read, the tree's row height, the stored selection, the current file and the
// selection status panel.
#include "organizer/config/file/file_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/tree_rules.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"

#include <QApplication>
#include <QLabel>
#include <QTreeView>

namespace config {

platform::BoxResult TMainForm::ask(platform::BoxKind kind, const QByteArray& text,
                                   platform::BoxButtons buttons) {
    return organizer::showMessage(this, kind, text, buttons);
}

void TMainForm::showHourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++overrideCursors_;
}

void TMainForm::restoreCursor() {
    if (overrideCursors_ > 0) {
        --overrideCursors_;
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::processPendingMessages() {
    // Paint only: no input and no suite message may run in the middle of a file read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void TMainForm::setSplashMaximum(int maximum) {
    if (!splash_)
        return;
    splash_->setMaximum(maximum);
    // The splash window shows the last file's reading at start; a start without a file
    // to read does not wait for a window of its own before the main window.
    if (!splash_->isVisible()) {
        splash_->show();
        splash_->repaint();
        processPendingMessages();
    }
}

void TMainForm::setSplashProgress(int position) {
    if (splash_)
        splash_->setPosition(position);
}

void TMainForm::setSplashProgressToMaximum() {
    if (splash_)
        splash_->setPositionToMaximum();
}

void TMainForm::setTreeRowHeight() {
    const QFont font = organizer::FontFromMenuSettings(organizer::organizerSettings().menuFont);
    treePane_->view()->setFont(font);
    treePane_->setRowHeight(
        organizer::treeRowHeight(font.pointSize(), treePane_->nodeIconsShown()));
}

int TMainForm::selectedNodeIndex() {
    return organizer::organizerSettings().SelectedNodeIndex;
}

void TMainForm::setSelectedNodeIndex(int index) {
    organizer::organizerSettings().SelectedNodeIndex = index;
}

void TMainForm::nodeChanged(organizer::NodeId node) {
    CurrentNode = node;
    ShowFocusedNode();
}

void TMainForm::storeSettingsAndNotifyLauncher() {
    organizer::reportSettingsWriteError(this, SaveSettings());
}

void TMainForm::saveConnectionFileAs() {
    fileCommands_->saveElsewhere();
}

void TMainForm::setCurrentConnectionFile(const QByteArray& fileName) {
    organizer::organizerSettings().LastWFXFile = fileName;
    // An empty tree has no file whose version could be overwritten.
    if (fileName.isEmpty())
        document_.onDisk().forget();
}

platform::KnownFile* TMainForm::connectionFileOnDisk() {
    return &document_.onDisk();
}

QByteArray TMainForm::statusPanelText() {
    return platform::toCodePage(layout_.panels[kSelectionPanel]->text());
}

void TMainForm::setStatusPanelText(const QByteArray& text) {
    const QString shown = platform::fromCodePage(text);
    if (layout_.panels[kSelectionPanel]->text() != shown)
        layout_.panels[kSelectionPanel]->setText(shown);
}

} // namespace config
