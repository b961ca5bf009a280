// The configuration utility's tree commands on one node of a wide level: selecting it,
// adding a sibling, deleting, moving, cutting and pasting, dropping and applying the
// node's edits, each timed until the window shows the result (command update, layout
// and paint included). The node is the one in the middle of a flat file (-shape flat,
// the default here), and beside it the same command on the node in the middle of a
// tree-shaped file of the same size, in the same run; the goal holds for both. Each file is opened
// by a fresh process (this program again as its own child) in private folders with its own settings
// store. Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/widgets/message_box.h"
#include "tests/bench/bench_support.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QProcess>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include <cstdlib>
#include <map>

namespace {

using organizer::kNoNode;
using organizer::NodeId;

constexpr char kChildSwitch[] = "-child";
constexpr double kGoalMs = 50;

// The commands in the order they run and are reported.
const char* const kOperations[] = {"select",
                                   "add sibling",
                                   "delete",
                                   "move down",
                                   "move up",
                                   "cut",
                                   "paste into a node",
                                   "paste into the level",
                                   "drop onto a node",
                                   "drop into the level",
                                   "apply",
                                   "select all",
                                   "select one after all",
                                   "add after select all"};

// The child: opens the file as the utility does at start, then runs each command `runs`
// times and prints "op <name> <best ms>" per command.
class Child {
public:
    Child(config::TMainForm& form)
        : form_(form), tree_(form.tree()), view_(form.treeView()), model_(form.treePane().model()),
          commands_(form.treeCommands()) {}

    // Everything the command set in motion, done: the command update, the view's
    // layout and a paint.
    void settle() {
        form_.CommandUpdate();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        view_->viewport()->repaint();
    }

    double timed(const std::function<void()>& work) {
        QElapsedTimer t;
        t.start();
        work();
        settle();
        return double(t.nsecsElapsed()) / 1e6;
    }

    // The user clicks the node.
    void select(NodeId node) {
        const QModelIndex index = model_->indexOf(node);
        view_->scrollTo(index);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view_->setFocus();
    }

    void cancelRename() {
        for (QLineEdit* editor : form_.treePane().findChildren<QLineEdit*>()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(editor, &escape);
        }
        settle();
    }

    // The node's subtree moved by the model's drop as the view hands it over.
    void drop(NodeId node, int row, NodeId parent) {
        select(node);
        settle();
        QMimeData* data = model_->mimeData({model_->indexOf(node)});
        model_->dropMimeData(data, Qt::MoveAction, row, 0, model_->indexOf(parent));
        delete data;
    }

    // A command that did not do its work makes the figures worthless.
    void check(const char* what, bool done) {
        if (!done)
            std::printf("failed %s\n", what);
        failed_ = failed_ || !done;
    }

    void run(int runs) {
        const NodeId node = tree_.nodeAt(tree_.nodeCount() / 2);
        const NodeId level = tree_.parent(node);
        NodeId other = tree_.nextSibling(node);
        if (other == kNoNode)
            other = tree_.previousSibling(node);
        std::map<QByteArray, double> best;
        const auto take = [&](const char* name, double ms) {
            auto it = best.find(name);
            if (it == best.end() || ms < it->second)
                best[name] = ms;
        };
        for (int i = 0; i < runs; ++i) {
            select(other);
            settle();
            take("select", timed([&] { select(node); }));

            const int count = tree_.nodeCount();
            take("add sibling", timed([&] { commands_.AddTreeNode(organizer::AddKind::Sibling); }));
            check("add sibling", tree_.nodeCount() == count + 1);
            cancelRename();
            take("delete", timed([&] { commands_.deleteSelected(); }));
            check("delete", tree_.nodeCount() == count);

            select(node);
            settle();
            const int row = tree_.row(node);
            take("move down", timed([&] { commands_.moveDown(); }));
            check("move down", tree_.row(node) == row + 1);
            take("move up", timed([&] { commands_.moveUp(); }));
            check("move up", tree_.row(node) == row);

            select(node);
            settle();
            take("cut", timed([&] { commands_.editCut(); }));
            select(other);
            settle();
            take("paste into a node", timed([&] { commands_.editPaste(); }));
            check("paste into a node", tree_.parent(node) == other);
            select(node);
            settle();
            commands_.editCut();
            select(level);
            settle();
            take("paste into the level", timed([&] { commands_.editPaste(); }));
            check("paste into the level", tree_.parent(node) == level);

            take("drop onto a node", timed([&] { drop(node, -1, other); }));
            check("drop onto a node", tree_.parent(node) == other);
            const int back = tree_.child(level, 0) == other ? 1 : 0;
            take("drop into the level", timed([&] { drop(node, back, level); }));
            check("drop into the level", tree_.parent(node) == level);

            select(node);
            settle();
            // The user types into the macro editor.
            form_.macroEditor()->setFocus();
            settle();
            form_.macroEditor()->setText(
                QStringLiteral("connect 'host.example:23'\r\nwait 'login:'\r\n"));
            settle();
            check("edit", form_.NodeEditsPending());
            take("apply", timed([&] { commands_.apply(); }));
            check("apply", !form_.NodeEditsPending() &&
                               tree_.data(node).Macro.startsWith("connect+%27host"));

            select(node);
            settle();
            take("select all", timed([&] { commands_.editSelectAll(); }));
            check("select all", tree_.selectedCount() == tree_.nodeCount());
            take("select one after all", timed([&] { select(other); }));
            check("select one after all", tree_.selectedCount() == 1);
            commands_.editSelectAll();
            settle();
            take("add after select all",
                 timed([&] { commands_.AddTreeNode(organizer::AddKind::Sibling); }));
            check("add after select all", tree_.selectedCount() == 1);
            cancelRename();
            commands_.deleteSelected();
            settle();
        }
        for (const auto& [name, ms] : best)
            std::printf("op %s=%.2f\n", name.constData(), ms);
        std::printf("nodes %d\n", failed_ ? -1 : tree_.nodeCount());
        std::fflush(stdout);
    }

private:
    config::TMainForm& form_;
    organizer::ConnectionTree& tree_;
    QTreeView* view_;
    config::ConnectionTreeModel* model_;
    config::TreeCommands& commands_;
    bool failed_ = false;
};

int runChild(int argc, char** argv, int runs) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The questions of the commands take their default answers; nothing waits.
    platform::box_test::enable();
    platform::SocketMessageBus bus;
    organizer::OrganizerMessages messages(bus, organizer::Program::ConfigUtility,
                                          QStringLiteral("bench"));
    config::MainFormServices services;
    services.launcherRunning = [] { return true; };
    std::unique_ptr<config::ConfigWindows> windows =
        config::createConfigWindows(messages, services);
    config::TMainForm& form = *windows->MainForm;
    form.show();
    form.activateWindow();
    QElapsedTimer waiting;
    waiting.start();
    while (QApplication::activeWindow() != &form && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Child(form).run(runs);
    std::_Exit(0);
}

// One child on `file`: the best time of every command by name, and the node count.
struct Figures {
    QMap<QByteArray, double> ms;
    int nodes = -1;
};

Figures runOnce(const QString& file, int runs) {
    organizer::OrganizerSettings settings;
    organizer::SetOrganizerDefaults(settings);
    settings.LastWFXFile = QFile::encodeName(file);
    // Without the stored file the child has nothing to open: no figures (nodes -1).
    if (!organizer::WriteOrganizerSettings(settings).ok())
        return {};

    Figures figures;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildSwitch), QString::number(runs)});
    if (!child.waitForFinished(1800000))
        child.kill();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("failed "))
            std::printf("%s: the command did not do its work\n", line.mid(7).constData());
        else if (line.startsWith("op ")) {
            const qsizetype eq = line.indexOf('=');
            figures.ms[line.mid(3, eq - 3)] = line.mid(eq + 1).toDouble();
        } else if (line.startsWith("nodes ")) {
            figures.nodes = line.mid(6).toInt();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv, qMax(1, atoi(argv[2])));
    wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    bool shapeGiven = false;
    for (int i = 1; i < argc; ++i)
        shapeGiven = shapeGiven || qstrcmp(argv[i], "-shape") == 0;
    if (!shapeGiven)
        o.input.shape = wayfold_bench::Shape::Flat;

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir, QStringLiteral(WAYFOLD_BINARY_DIR "/bin"));
    wayfold_bench::GeneratedFile treeShaped = o.input;
    treeShaped.shape = wayfold_bench::Shape::Tree;
    treeShaped.depth = 6;
    const QString path = wayfold_bench::generateFile(dir, o.input);
    const QString treePath =
        wayfold_bench::generateFile(dir, treeShaped, QStringLiteral("tree.wfx"));
    if (path.isEmpty() || treePath.isEmpty())
        return 1;

    const Figures wide = runOnce(path, o.runs);
    const Figures tree = runOnce(treePath, o.runs);
    // Each run adds and deletes one node, so the count ends where it began.
    if (wide.nodes != o.input.records + 1 || tree.nodes != o.input.records + 1) {
        std::printf("the utility did not run the commands (nodes %d and %d)\n", wide.nodes,
                    tree.nodes);
        return 1;
    }
    // The goal holds on both shapes: a wide level and a deep tree each make their own
    // work (one long range of rows, or many short ones under many parents).
    bool allMet = true;
    for (const char* op : kOperations) {
        const double ms = wide.ms.value(op, -1);
        const double treeMs = tree.ms.value(op, -1);
        const bool met = ms >= 0 && ms < kGoalMs && treeMs >= 0 && treeMs < kGoalMs;
        allMet = allMet && met;
        std::printf("%s on a node of the %s file: %.1f ms; beside it the tree-shaped file: "
                    "%.1f ms; goal < %.0f ms on both: %s\n",
                    op, wayfold_bench::shapeName(o.input.shape), ms, treeMs, kGoalMs,
                    met ? "met" : "NOT met");
    }
    return allMet ? 0 : 2;
}
