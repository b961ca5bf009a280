#include "organizer/config/tree/tree_pane.h"

#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_images.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace config {

using organizer::kNoNode;
using organizer::NodeId;

namespace {

// The tree view with the rename rules and the drop place.
//
// Rename by click: a slow second click on the focused, selected node opens the name
// editor after the edit delay, unless a key, another click, a double click or a focus
// change comes first; the click that gives the tree the focus never renames (the rename
// guard), and neither does a single click on a node that was selected otherwise. F2
// always can.
//
// Drop place: a drop lands where the drop mark was shown last, not where the button
// happened to be released.
//
// Auto-expand: a folder the drag rests on for the delay opens, and stays open. (The view's
// own auto-expand toggles the row under the cursor each time its timer runs out, so a
// folder hovered a little longer closes again under the drop.)
class ConnectionTreeView : public QTreeView {
public:
    ConnectionTreeView(QTimer& guard, QWidget* parent) : QTreeView(parent), guard_(guard) {
        QTreeView::setAutoExpandDelay(-1);
        hoverExpand_.setSingleShot(true);
        hoverExpand_.setInterval(TreePane::kAutoExpandMs);
        connect(&hoverExpand_, &QTimer::timeout, this, [this] {
            const QModelIndex folder(hovered_);
            if (state() == DraggingState && folder.isValid() && !isExpanded(folder) &&
                model()->hasChildren(folder))
                expand(folder);
        });
        renameDelay_.setSingleShot(true);
        renameDelay_.setInterval(
            qMax(TreePane::kRenameDelayMs, QApplication::doubleClickInterval()));
        connect(&renameDelay_, &QTimer::timeout, this, [this] {
            const QModelIndex index = currentIndex();
            if (hasFocus() && !editing() && index.isValid() && index.parent().isValid() &&
                selectionModel()->isSelected(index))
                QTreeView::edit(index);
        });
    }

    bool editing() const { return state() == EditingState; }
    // Opens the name editor on a row that may have come just now: the rows are laid out
    // first, so that the editor has its place at once. An editor opened on a row not yet
    // laid out is hidden by the next layout, which hands the keyboard focus elsewhere.
    void editNow(const QModelIndex& index) {
        executeDelayedItemsLayout();
        scrollTo(index);
        // Not the view's own setCurrentIndex: it reads the keys held now, and the Ctrl of
        // Ctrl+I would toggle the new node out of the selection.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        QTreeView::edit(index);
    }
    // After a drag (dropped or not): the view shows the tree's focus and selection again.
    std::function<void()> dragFinished;

protected:
    // The name editor lies over the view, not in it (see RowDelegate): it is moved with
    // the rows here, as the view moves its own children.
    void scrollContentsBy(int dx, int dy) override {
        QTreeView::scrollContentsBy(dx, dy);
        updateEditorGeometries();
    }

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (trigger == EditKeyPressed) {
            guard_.stop();
            renameDelay_.stop();
        }
        return QTreeView::edit(index, trigger, event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        renameDelay_.stop();
        const QModelIndex hit = indexAt(event->position().toPoint());
        // The focus came with this press already: the rename guard runs then.
        renameOnClick_ = event->button() == Qt::LeftButton && !editing() && !guard_.isActive() &&
                         hit.isValid() && hit.parent().isValid() && hit == currentIndex() &&
                         selectionModel()->isSelected(hit) && QModelIndex(lastPressed_) == hit;
        lastPressed_ = hit;
        QTreeView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTreeView::mouseReleaseEvent(event);
        const QModelIndex hit = indexAt(event->position().toPoint());
        if (renameOnClick_ && hit == currentIndex() && selectionModel()->isSelected(hit))
            renameDelay_.start();
        renameOnClick_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        forgetClick();
        QTreeView::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        forgetClick();
        QTreeView::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        renameDelay_.stop();
        QTreeView::focusOutEvent(event);
    }

    void startDrag(Qt::DropActions actions) override {
        forgetClick();
        dropPlace_ = {};
        QTreeView::startDrag(actions);
        dropPlace_ = {};
        forgetHover();
        if (dragFinished)
            dragFinished();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeView::dragMoveEvent(event);
        // The delay runs from when the drag came to the row, not from its last move.
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under != QModelIndex(hovered_)) {
            hovered_ = under;
            hoverExpand_.start();
        }
        // The mark as the user sees it now: the node and the side of it.
        dropPlace_ = {};
        if (!event->isAccepted())
            return;
        dropPlace_.shown = true;
        dropPlace_.index = indexAt(event->position().toPoint());
        dropPlace_.indicator = dropIndicatorPosition();
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override {
        dropPlace_ = {};
        forgetHover();
        QTreeView::dragLeaveEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        forgetHover();
        if (!dropPlace_.shown) {
            // No mark was shown (the drag reached the tree with its release): the
            // release point decides, as the mark would have.
            QTreeView::dropEvent(event);
            return;
        }
        int row = -1;
        QModelIndex parent;
        const QModelIndex at(dropPlace_.index);
        switch (dropPlace_.indicator) {
        case AboveItem:
            row = at.row();
            parent = at.parent();
            break;
        case BelowItem:
            row = at.row() + 1;
            parent = at.parent();
            break;
        case OnItem:
            parent = at;
            break;
        case OnViewport:
            break;
        }
        const bool onViewport = dropPlace_.indicator == OnViewport;
        dropPlace_ = {};
        // The node under the mark went meanwhile: nothing is dropped.
        if ((!onViewport && !at.isValid()) ||
            !model()->dropMimeData(event->mimeData(), event->dropAction(), row, 0, parent))
            event->ignore();
        else
            event->acceptProposedAction();
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
    }

private:
    void forgetHover() {
        hoverExpand_.stop();
        hovered_ = QPersistentModelIndex();
    }
    void forgetClick() {
        renameDelay_.stop();
        renameOnClick_ = false;
        lastPressed_ = QPersistentModelIndex();
    }

    struct DropPlace {
        bool shown = false;
        QPersistentModelIndex index;
        DropIndicatorPosition indicator = OnViewport;
    };

    QTimer& guard_;
    QTimer renameDelay_;
    bool renameOnClick_ = false;
    QPersistentModelIndex lastPressed_;
    DropPlace dropPlace_;
    QTimer hoverExpand_;
    QPersistentModelIndex hovered_;
};

// Whether nodes lie under a collapsed node, so that no row shows them; known per parent.
class HiddenNodes {
public:
    explicit HiddenNodes(const organizer::ConnectionTree& tree) : tree_(tree) {}

    bool contains(NodeId node) {
        const NodeId parent = tree_.parent(node);
        if (parent == kNoNode)
            return false;
        const auto known = parents_.constFind(parent);
        if (known != parents_.constEnd())
            return *known;
        const bool hidden = !tree_.isExpanded(parent) || contains(parent);
        parents_.insert(parent, hidden);
        return hidden;
    }

private:
    const organizer::ConnectionTree& tree_;
    QHash<NodeId, bool> parents_;
};

} // namespace

// Paints the rows as the style does, all of one height, and edits the node names.
//
// The name editor is a child of the pane, laid over the node's row, rather than of the
// view's viewport: the view's accessible children are its cells only, so an editor inside
// it would never reach a screen reader. Beside the view it is a text of its own, named,
// focused and heard as the user types.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(QTreeView* view, QWidget* pane) : QStyledItemDelegate(view), pane_(pane) {}
    int height = 0;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (!editor)
            return nullptr;
        editor->setParent(pane_);
        editor->setAccessibleName(QStringLiteral("Node name"));
        editor->setAccessibleDescription(
            QStringLiteral("New name of %1").arg(index.data(Qt::DisplayRole).toString()));
        return editor;
    }
    // The view places the editor in its viewport's coordinates; the pane's are offset
    // by the frame, and the editor keeps within the viewport, off the scroll bar.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || editor->parentWidget() == view->viewport())
            return;
        const QWidget* viewport = view->viewport();
        const QRect inViewport = editor->geometry() & viewport->rect();
        editor->setGeometry(QRect(viewport->mapTo(editor->parentWidget(), inViewport.topLeft()),
                                  inViewport.size()));
        editor->raise();
    }

    // A name editor left empty when the focus goes elsewhere keeps the old name: the
    // user walked away from it (Return on an empty name still gets the warning).
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && event->type() == QEvent::FocusOut && editor->text().trimmed().isEmpty() &&
            QApplication::focusWidget() != editor &&
            !editor->isAncestorOf(QApplication::focusWidget())) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height > 0)
            size.setHeight(height);
        return size;
    }
    // The rows are laid out again.
    void heightChanged() { emit sizeHintChanged(QModelIndex()); }

private:
    QWidget* pane_;
};

TreePane::TreePane(organizer::ConnectionTree& tree, QWidget* parent)
    : QWidget(parent), tree_(tree) {
    setObjectName(QStringLiteral("Panel2"));
    model_ = new ConnectionTreeModel(tree_, this);
    renameGuard_.setObjectName(QStringLiteral("Timer7"));
    renameGuard_.setSingleShot(true);
    renameGuard_.setInterval(kRenameGuardMs);
    selectionSync_.setSingleShot(true);
    selectionSync_.setInterval(0);
    connect(&selectionSync_, &QTimer::timeout, this, &TreePane::syncSelectionFromTree);
    view_ = new ConnectionTreeView(renameGuard_, this);
    view_->setObjectName(QStringLiteral("VT"));
    view_->setAccessibleName(QStringLiteral("Connection tree"));
    view_->setHeaderHidden(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setUniformRowHeights(true);
    // Scrolling and resizing keep whole rows at the top of the view: the offset is always
    // a number of rows.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A click renames through the view's own rule (a slow second click), F2 at once.
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view_->setExpandsOnDoubleClick(true);
    view_->setDragDropMode(QAbstractItemView::DragDrop);
    view_->setDefaultDropAction(Qt::MoveAction);
    view_->setDragEnabled(true);
    view_->setAcceptDrops(true);
    view_->setDropIndicatorShown(true);
    view_->setAutoScroll(true);
    view_->setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    delegate_ = new RowDelegate(view_, this);
    view_->setItemDelegate(delegate_);
    view_->setModel(model_);
    view_->installEventFilter(this);
    static_cast<ConnectionTreeView*>(view_)->dragFinished = [this] { syncViewFromTree(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    QItemSelectionModel* selection = view_->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TreePane::takeViewSelection);
    connect(selection, &QItemSelectionModel::currentChanged, this, &TreePane::takeViewSelection);
    connect(view_, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { takeExpansion(index, true); });
    connect(view_, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { takeExpansion(index, false); });
    connect(model_, &ConnectionTreeModel::cutMarksChanged, view_->viewport(),
            qOverload<>(&QWidget::update));

    connect(model_, &ConnectionTreeModel::nodeSelectionChanged, this, &TreePane::showNodeSelection);
    // One change of the view's selection for many nodes: one by one, each would cost
    // what the whole selection holds.
    connect(model_, &ConnectionTreeModel::nodeSelectionReplaced, this, [this] {
        if (!fromView_)
            syncSelectionFromTree();
    });
    connect(model_, &ConnectionTreeModel::nodeFocusChanged, this, &TreePane::showFocus);
    connect(model_, &ConnectionTreeModel::nodeExpansionChanged, this, &TreePane::showExpansion);
}

bool TreePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::FocusIn)
        renameGuard_.start();
    return QWidget::eventFilter(watched, event);
}

void TreePane::collapseAll() {
    bool collapsed = false;
    {
        // Not shown one by one: the view follows as a whole below.
        const QScopedValueRollback guard(fromView_, true);
        for (const NodeId node : tree_.subtree(tree_.root()))
            if (!tree_.isRoot(node) && tree_.isExpanded(node)) {
                tree_.setExpanded(node, false);
                collapsed = true;
            }
    }
    // Nothing was open below the top level (a flat file): the rows stay as they are.
    if (!collapsed)
        return;
    {
        const QScopedValueRollback guard(fromTree_, true);
        view_->collapseAll();
        view_->expand(model_->indexOf(tree_.root()));
    }
    // The selected nodes the collapse hid leave the view's selection.
    repaintView();
}

void TreePane::startRename(NodeId node) {
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid() || tree_.isRoot(node))
        return;
    renameGuard_.stop();
    static_cast<ConnectionTreeView*>(view_)->editNow(index);
}

bool TreePane::renameInProgress() const {
    return static_cast<const ConnectionTreeView*>(view_)->editing();
}

bool TreePane::isNameEditor(const QWidget* widget) const {
    // The pane holds the view and, while a rename runs, the name editor.
    return widget && widget != this && isAncestorOf(widget) && widget != view_ &&
           !view_->isAncestorOf(widget);
}

void TreePane::setNodeIconsShown(bool shown) {
    iconsShown_ = shown;
    model_->setImages(shown ? TreeImages() : QList<QIcon>());
    view_->viewport()->update();
}

void TreePane::setRowHeight(int height) {
    if (delegate_->height == height)
        return;
    delegate_->height = height;
    delegate_->heightChanged();
}

int TreePane::rowHeight() const {
    return delegate_->height;
}

void TreePane::takeExpansion(const QModelIndex& index, bool expanded) {
    if (fromTree_)
        return;
    const NodeId node = model_->nodeOf(index);
    if (!expanded && allowCollapse && !allowCollapse(node)) {
        const QScopedValueRollback guard(fromTree_, true);
        view_->expand(index);
        return;
    }
    {
        const QScopedValueRollback guard(fromView_, true);
        tree_.setExpanded(node, expanded);
    }
    if (expanded)
        selectionSync_.start(); // its selected children show now
    else
        emit nodeCollapsed(node);
}

void TreePane::takeViewSelection() {
    if (fromTree_)
        return;
    QItemSelectionModel* selection = view_->selectionModel();
    const QPersistentModelIndex wantedIndex(selection->currentIndex());
    const NodeId wanted = model_->nodeOf(wantedIndex);
    const NodeId before = tree_.focusedNode();
    if (wanted != before && allowFocusChange) {
        // The question may repaint the view from the tree (an apply does), which still
        // has the old node focused: what the user chose is kept to be taken afterwards.
        const QItemSelection chosen = selection->selection();
        if (!allowFocusChange(before, wanted)) {
            // Back to the old node, as the tree has it.
            syncViewFromTree();
            return;
        }
        if (wantedIndex.isValid() && selection->currentIndex() != wantedIndex) {
            const QScopedValueRollback guard(fromTree_, true);
            selection->select(chosen, QItemSelectionModel::ClearAndSelect);
            selection->setCurrentIndex(wantedIndex, QItemSelectionModel::NoUpdate);
        }
    }
    const QScopedValueRollback guard(fromView_, true);
    QSet<NodeId> selected;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        selected.insert(model_->nodeOf(index));
    // Hidden selected nodes are not in the view's selection: a plain click or key starts
    // a new selection and drops them too, Ctrl or Shift adds to the selection and keeps
    // them.
    const bool adding =
        QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    HiddenNodes hidden(tree_);
    for (const NodeId id : tree_.selectedNodes())
        if (!selected.contains(id) && !(adding && hidden.contains(id)))
            tree_.setSelected(id, false);
    for (const NodeId id : selected)
        tree_.setSelected(id, true);
    const NodeId focused = model_->nodeOf(view_->selectionModel()->currentIndex());
    if (tree_.focusedNode() != focused)
        tree_.setFocusedNode(focused);
    emit viewSelectionTaken();
}

void TreePane::showInView(NodeId node, const std::function<void(const QModelIndex&)>& show) {
    if (fromView_)
        return;
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    const QScopedValueRollback guard(fromTree_, true);
    show(index);
}

void TreePane::showNodeSelection(NodeId node) {
    showInView(node, [&](const QModelIndex& index) {
        view_->selectionModel()->select(index, tree_.isSelected(node)
                                                   ? QItemSelectionModel::Select
                                                   : QItemSelectionModel::Deselect);
    });
}

void TreePane::showFocus(NodeId node) {
    if (fromView_)
        return;
    const QScopedValueRollback guard(fromTree_, true);
    view_->selectionModel()->setCurrentIndex(model_->indexOf(node), QItemSelectionModel::NoUpdate);
}

void TreePane::showExpansion(NodeId node) {
    showInView(
        node, [&](const QModelIndex& index) { view_->setExpanded(index, tree_.isExpanded(node)); });
    if (!fromView_ && tree_.isExpanded(node))
        selectionSync_.start();
}

void TreePane::syncViewFromTree() {
    {
        const QScopedValueRollback guard(fromTree_, true);
        tree_.visitSubtree(tree_.root(), [&](NodeId id, const organizer::rVTNodeData&, int) {
            const QModelIndex index = model_->indexOf(id);
            if (view_->isExpanded(index) != tree_.isExpanded(id))
                view_->setExpanded(index, tree_.isExpanded(id));
        });
    }
    repaintView();
}

void TreePane::repaintView() {
    syncSelectionFromTree();
    view_->viewport()->update();
}

void TreePane::syncSelectionFromTree() {
    selectionSync_.stop();
    const QScopedValueRollback guard(fromTree_, true);
    QItemSelectionModel* selection = view_->selectionModel();
    const QList<NodeId> wanted = tree_.selectedNodes();
    // The selected children of each parent, in runs of neighbouring rows: one range per
    // run, so that a whole level, or a whole tree, takes as few ranges as it has parents
    // (each range holds persistent indexes that every later change of the rows updates).
    // Only the rows that can show are the view's selection: the selected nodes under a
    // collapsed node join it when it is expanded. A selection of thousands of hidden
    // nodes would cost the view at every paint and every change of its rows.
    struct Place {
        QModelIndex parent;
        int row;
    };
    std::vector<Place> places;
    places.reserve(size_t(wanted.size()));
    HiddenNodes hidden(tree_);
    for (const NodeId id : wanted) {
        if (hidden.contains(id))
            continue;
        const QModelIndex index = model_->indexOf(id);
        if (index.isValid())
            places.push_back({index.parent(), index.row()});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.parent.internalId() != b.parent.internalId()
                   ? a.parent.internalId() < b.parent.internalId()
                   : a.row < b.row;
    });
    QItemSelection ranges;
    for (size_t i = 0; i < places.size();) {
        size_t end = i + 1;
        while (end < places.size() && places[end].parent == places[i].parent &&
               places[end].row == places[end - 1].row + 1)
            ++end;
        ranges.select(model_->index(places[i].row, 0, places[i].parent),
                      model_->index(places[end - 1].row, 0, places[i].parent));
        i = end;
    }
    const QItemSelection shown = selection->selection();
    bool same = shown == ranges;
    if (!same) {
        qsizetype shownCount = 0;
        for (const QItemSelectionRange& range : shown)
            shownCount += range.height();
        if (shownCount == qsizetype(places.size())) {
            same = true;
            const QSet<NodeId> set(wanted.begin(), wanted.end());
            for (const QModelIndex& index : selection->selectedIndexes())
                same = same && set.contains(model_->nodeOf(index));
        }
    }
    if (!same) {
        // The view paints each row's selection from the selection model; told of a large
        // change range by range, it would work out the place of every range, shown or
        // not. One repaint of what it shows does the same at once. A small change is
        // told as usual (a screen reader hears of it).
        const bool large = ranges.size() + shown.size() > kLargeSelectionChange;
        {
            const QSignalBlocker quiet(large ? selection : nullptr);
            selection->select(ranges, QItemSelectionModel::ClearAndSelect);
        }
        if (large)
            view_->viewport()->update();
    }
    const QModelIndex current = model_->indexOf(tree_.focusedNode());
    if (selection->currentIndex() != current)
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

} // namespace config
