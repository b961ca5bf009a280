#pragma once
// The splitter between the tree panel and the pages panel, and the tree panel's three
// states of View > Connection Tree: Hide (the pages fill the window), Maximize (the tree
// fills the window) and Restore (both, with the width the tree had before).
//
// The splitter is dragged through SplitterTimer: each mouse move stores the pointer's
// offset and restarts the timer; when it fires (or at once on release) the tree panel
// takes its width plus that offset, limited to the window. Hovering highlights the
// splitter with the inverse of its colour.
#include <QObject>

class QAction;
class QSplitter;
class QTimer;
class QWidget;

namespace config {

class TMainForm;

class TreePanelStates : public QObject {
    Q_OBJECT
public:
    static constexpr int kSplitterDragMs = 20;

    TreePanelStates(TMainForm& form, QSplitter& splitter);

    void hide();
    void maximize();
    void restore();

    // The width remembered by Hide or Maximize, 0 when none is.
    int rememberedWidth() const { return rememberedWidth_; }
    int treePanelWidth() const;
    // Sets the tree panel's width, the pages panel taking the rest.
    void setTreePanelWidth(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rememberWidth();
    void applyDrag();
    void invertSplitterColor();

    TMainForm& form_;
    QSplitter& splitter_;
    QWidget* tree_;
    QWidget* pages_;
    QAction* hide_;
    QAction* maximize_;
    QAction* restore_;
    QTimer* dragTimer_; // SplitterTimer
    bool dragging_ = false;
    int pressX_ = 0;
    int offset_ = 0;
    int rememberedWidth_ = 0;
};

} // namespace config
