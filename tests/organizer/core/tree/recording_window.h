#pragma once
// A tree window for tests: records the steps the core routines ask of it and the
// messages they put to the user, and answers their questions from a script.
#include "tests/organizer/core/recording_questions.h"

#include "organizer/core/tree/tree_window_seams.h"

#include <QStringList>

struct RecordingWindow : RecordingQuestions<organizer::TreeWindowSeams> {
    QStringList steps;
    int selectedIndex = 0;
    int storedSelectedIndex = -1;
    QByteArray currentFile;
    bool busy = false;
    int lockDepth = 0;
    int hourglassDepth = 0;
    bool fileModified = false;
    bool nodeModified = true;
    QByteArray statusText;
    QList<organizer::NodeId> changedNodes;
    QList<QByteArray> scheduleAfter; // the checked fields the window was given

    void showHourglass() override { ++hourglassDepth; }
    void restoreCursor() override { --hourglassDepth; }
    void setTreeBusy(bool b) override { busy = b; }
    void lockTree() override { ++lockDepth; }
    void unlockTree() override { --lockDepth; }
    int selectedNodeIndex() override { return selectedIndex; }
    void setSelectedNodeIndex(int i) override { storedSelectedIndex = i; }
    void nodeChanged(organizer::NodeId node) override {
        // The tree window sees the change only while TreeBusy is off.
        if (!busy)
            changedNodes.append(node);
    }
    void setCurrentConnectionFile(const QByteArray& f) override { currentFile = f; }
    void setFileModified(bool m) override { fileModified = m; }
    void setNodeModified(bool m) override { nodeModified = m; }
    void requestCommandUpdate() override { steps << "commandUpdate"; }
    void setTreeRowHeight() override { steps << "rowHeight"; }
    void storeSettingsAndNotifyLauncher() override { steps << "settingsStored"; }
    QByteArray statusPanelText() override { return statusText; }
    void setStatusPanelText(const QByteArray& t) override { statusText = t; }
    void scheduleChecked(const organizer::ScheduleCheck& check) override {
        steps << "scheduleChecked";
        scheduleAfter = check.after;
    }
    void applyEditorColors() override { steps << "editorColors"; }
};
