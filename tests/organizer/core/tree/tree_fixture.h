#pragma once
// A small connection tree for the tree tests, built from (level, name) entries in
// pre-order, with its nodes found by name and its shape as text.
#include "organizer/core/tree/connection_tree.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <utility>

namespace tree_test {

using organizer::ConnectionTree;
using organizer::kNoNode;
using organizer::NodeId;
using organizer::rVTNodeData;

// A tree built from "name" entries with levels: {1,"A"},{2,"A1"},... in pre-order.
struct Fixture {
    ConnectionTree tree;
    QHash<QByteArray, NodeId> ids;
    explicit Fixture(const QList<std::pair<int, QByteArray>>& nodes) {
        QList<NodeId> stack{tree.root()};
        for (const auto& [level, name] : nodes) {
            while (stack.size() > level)
                stack.removeLast();
            rVTNodeData data;
            data.Name = name;
            data.Level = level;
            const NodeId id = tree.addChild(stack.last(), data);
            ids.insert(name, id);
            stack.append(id);
        }
    }
    NodeId operator[](const char* name) const { return ids.value(name); }
    QByteArray shape(NodeId from = kNoNode) const {
        // "A(A1,A2),B" for the children of `from`.
        const NodeId start = from == kNoNode ? tree.root() : from;
        QList<QByteArray> parts;
        for (const NodeId child : tree.children(start)) {
            QByteArray part = tree.data(child).Name;
            if (tree.childCount(child) > 0)
                part += "(" + shape(child) + ")";
            parts << part;
        }
        return parts.join(',');
    }
    void select(const QList<NodeId>& nodes) {
        tree.clearSelection();
        for (const NodeId node : nodes)
            tree.setSelected(node, true);
        tree.setFocusedNode(nodes.value(0));
    }
    bool levelsConsistent() const {
        for (const NodeId node : tree.preOrder())
            if (tree.data(node).Level != tree.depth(node))
                return false;
        return true;
    }
};

} // namespace tree_test
