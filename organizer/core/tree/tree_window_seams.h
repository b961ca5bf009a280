#pragma once
// What the connection file and node routines ask of the window that shows the tree.
// Every step is a no-op here, and nobody is there to answer a question; the
// configuration utility's main window overrides the ones it has (its message boxes,
// cursor, splash, tree lock, status bar, settings, modified marks).
#include "organizer/core/common/user_questions.h"
#include "organizer/core/schedule/schedule.h"
#include "organizer/core/tree/connection_tree.h"
#include "platform/file_stamp.h"

#include <QByteArray>
#include <QList>

namespace organizer {

class TreeWindowSeams : public UserQuestions {
public:
    // Hourglass cursor on and back.
    virtual void showHourglass() {}
    virtual void restoreCursor() {}
    // The tree window's TreeBusy: its change, copy and move events do nothing meanwhile.
    virtual void setTreeBusy(bool /*busy*/) {}
    // Tree updates locked (no repaint) and unlocked.
    virtual void lockTree() {}
    virtual void unlockTree() {}
    virtual void repaintTree() {}
    // Let pending window messages run (the splash window paints).
    virtual void processPendingMessages() {}

    // Start-up splash progress; ignored when the splash window is not shown.
    virtual void setSplashMaximum(int /*maximum*/) {}
    virtual void setSplashProgress(int /*position*/) {}
    virtual void setSplashProgressToMaximum() {}

    // The setting SelectedNodeIndex: absolute index of the node selected at start.
    virtual int selectedNodeIndex() { return 0; }
    virtual void setSelectedNodeIndex(int /*index*/) {}
    // The tree window treats the node as changed (loads it into the pages).
    virtual void nodeChanged(NodeId /*node*/) {}

    // The current connection file of the window (setting LastWFXFile).
    virtual void setCurrentConnectionFile(const QByteArray& /*fileName*/) {}
    // The version of the current connection file the window last read or wrote; none
    // where the window does not keep one.
    virtual platform::KnownFile* connectionFileOnDisk() { return nullptr; }
    // The file-modified mark ("*" in the title) and the node-modified mark ("Modified").
    virtual void setFileModified(bool /*modified*/) {}
    virtual void setNodeModified(bool /*modified*/) {}
    virtual void requestCommandUpdate() {}
    // Row height after the tree font changed.
    virtual void setTreeRowHeight() {}
    // After a file was written: store the settings and tell the launcher to re-read.
    virtual void storeSettingsAndNotifyLauncher() {}
    // The file cannot be saved where it is: the Save As command.
    virtual void saveConnectionFileAs() {}

    // Node pages: status panel 0, the checked schedule fields to show, the editor colours.
    virtual QByteArray statusPanelText() { return {}; }
    virtual void setStatusPanelText(const QByteArray& /*text*/) {}
    virtual void scheduleChecked(const ScheduleCheck& /*check*/) {}
    virtual void applyEditorColors() {}
};

} // namespace organizer
