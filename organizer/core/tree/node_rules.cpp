#include "organizer/core/tree/node_rules.h"

#include "organizer/core/schedule/schedule.h"
#include "organizer/core/tree/text_coding.h"

#include "platform/codec.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <vector>

namespace organizer {

namespace {

// The n-th candidate for a name that a sibling holds already.
QByteArray copyName(const QByteArray& name, int n) {
    return n == 1 ? "Copy of " + name : "Copy (" + QByteArray::number(n) + ") of " + name;
}

} // namespace

QByteArray NewConnectionName(const ConnectionTree& tree) {
    QByteArray joined;
    tree.visitSubtree(tree.root(),
                      [&](NodeId, const rVTNodeData& data, int) { joined.append(data.Name); });
    for (int n = 1;; ++n) {
        QByteArray candidate = "Unnamed connection #" + QByteArray::number(n);
        if (!joined.contains(candidate))
            return candidate;
    }
}

QByteArray UniqueSiblingName(const ConnectionTree& tree, NodeId node) {
    QByteArray name = tree.data(node).Name;
    if (name.startsWith('-'))
        return name;
    const NodeId parent = tree.parent(node);
    if (parent == kNoNode)
        return name;
    QSet<QByteArray> siblings;
    for (NodeId sibling : tree.children(parent))
        if (sibling != node)
            siblings.insert(tree.data(sibling).Name);
    QByteArray candidate = name;
    for (int n = 1; siblings.contains(candidate); ++n)
        candidate = copyName(name, n);
    return candidate;
}

namespace {

// Whether two of the children may share a name that is not a separator's: false only
// when no two such names even have the same hash. A wide level usually holds none, and
// this answers without building a table of its names.
bool mayHoldDuplicateNames(const ConnectionTree& tree, const QList<NodeId>& kids) {
    // Open addressing over the names' hashes; 0 marks a free place.
    size_t capacity = 16;
    while (capacity < size_t(kids.size()) * 2)
        capacity *= 2;
    std::vector<size_t> table(capacity, 0);
    for (const NodeId kid : kids) {
        const QByteArray& name = tree.data(kid).Name;
        if (name.startsWith('-'))
            continue;
        size_t hash = qHash(name);
        hash += hash == 0 ? 1 : 0;
        for (size_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
            if (table[at] == hash)
                return true;
            if (table[at] == 0) {
                table[at] = hash;
                break;
            }
        }
    }
    return false;
}

// UniqueSiblingName for every child of one parent, last child first, renaming as it goes.
// A child is renamed only while another sibling still holds its name, so a name once
// present stays present: a candidate found taken stays taken, and the search for the
// next duplicate of the same name may start where the last one ended. This keeps a
// group of thousands of equal names (a hostile file to import) linear.
int renameDuplicatesAmong(ConnectionTree& tree, const QList<NodeId>& kids) {
    if (kids.size() < 2 || !mayHoldDuplicateNames(tree, kids))
        return 0;
    QHash<QByteArray, int> holders;
    holders.reserve(kids.size());
    for (NodeId kid : kids)
        ++holders[tree.data(kid).Name];
    QHash<QByteArray, int> nextCopy;
    int renamed = 0;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const QByteArray name = tree.data(*it).Name;
        if (name.startsWith('-') || holders.value(name) < 2)
            continue;
        int n = nextCopy.value(name, 1);
        while (holders.value(copyName(name, n)) > 0)
            ++n;
        const QByteArray unique = copyName(name, n);
        nextCopy[name] = n + 1;
        --holders[name];
        ++holders[unique];
        tree.modify(*it, [&](rVTNodeData& d) { d.Name = unique; });
        ++renamed;
    }
    return renamed;
}

} // namespace

int RenameDuplicateSiblings(ConnectionTree& tree, NodeId node) {
    // Sibling groups do not affect each other, so the subtree is walked with a stack
    // (deep trees must not exhaust the call stack); within a group the last child goes
    // first, so of two equal names the later one is renamed.
    int renamed = 0;
    std::vector<NodeId> pending{node};
    while (!pending.empty()) {
        const NodeId parent = pending.back();
        pending.pop_back();
        const QList<NodeId> kids = tree.children(parent);
        renamed += renameDuplicatesAmong(tree, kids);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (tree.childCount(*it) > 0)
                pending.push_back(*it);
    }
    return renamed;
}

bool SelectWithAncestors(ConnectionTree& tree, bool ask, TreeWindowSeams& window) {
    const NodeId root = tree.root();
    tree.setSelected(root, false);
    // Nodes selected on the way are ancestors, earlier in pre-order: the list taken
    // now is the one a walk over the live selection would visit.
    for (NodeId x : tree.selectedNodes()) {
        if (tree.data(x).hasFlag(nfOrphan))
            continue;
        NodeId a = tree.parent(x);
        qint32 level = tree.data(x).Level;
        bool orphanAncestor = false;
        // Stored levels may claim more ancestors than there are; the walk ends at RootNode.
        while (level > 1 && a != root) {
            if (!tree.isSelected(a) && ask) {
                const auto answer = window.ask(
                    platform::BoxKind::Warning,
                    "Connection nodes have to be exported together with their parent nodes.\r"
                    "Press Ok to automatically expand your selection.",
                    platform::BoxButtons::OkCancel);
                if (answer != platform::BoxResult::Ok)
                    return false;
                ask = false;
            }
            tree.setSelected(a, true);
            if (tree.data(a).hasFlag(nfOrphan)) {
                orphanAncestor = true;
                break;
            }
            a = tree.parent(a);
            level = tree.data(a).Level;
        }
        if (!orphanAncestor)
            tree.setSelected(a, true);
    }
    tree.setSelected(root, false);
    return true;
}

std::optional<QString> codePageRefusal(const QString& subject, const QString& typed,
                                       CharacterListing listing) {
    const QString outside = platform::charactersOutsideCodePage(typed);
    if (outside.isEmpty())
        return std::nullopt;
    const QString page = platform::codePage() == "WINDOWS-1252"
                             ? QStringLiteral("Windows-1252")
                             : QString::fromLatin1(platform::codePage());
    const QString only = QStringLiteral(".\rOnly characters of the code page ") + page +
                         QStringLiteral(" can be stored.");
    if (listing == CharacterListing::Hidden)
        return subject + QStringLiteral(" cannot contain characters outside the code page") + only;
    // Listed one by one, and only as many as a box shows on one line.
    constexpr int kListed = 8;
    QStringList listed;
    int characters = 0;
    for (qsizetype i = 0; i < outside.size(); ++i) {
        const qsizetype length = outside[i].isHighSurrogate() && i + 1 < outside.size() ? 2 : 1;
        if (characters++ < kListed)
            listed.append(QLatin1Char('\'') + outside.mid(i, length) + QLatin1Char('\''));
        i += length - 1;
    }
    if (characters > kListed)
        listed.append(QStringLiteral("..."));
    const QString what =
        characters == 1 ? listed.first() + QStringLiteral(" character")
                        : QStringLiteral("the characters ") + listed.join(QStringLiteral(", "));
    return subject + QStringLiteral(" cannot contain ") + what + only;
}

QByteArray formatNodeStamp(const QDateTime& when) {
    const QLocale locale;
    const QDate date = when.date();
    const QString text = locale.dayName(date.dayOfWeek(), QLocale::LongFormat) +
                         QStringLiteral(", ") +
                         QStringLiteral("%1-").arg(date.day(), 2, 10, QLatin1Char('0')) +
                         locale.monthName(date.month(), QLocale::ShortFormat) +
                         QStringLiteral("-%1 ").arg(date.year(), 4, 10, QLatin1Char('0')) +
                         when.time().toString(QStringLiteral("hh:mm:ss"));
    return platform::toCodePage(text);
}

QByteArray StampStatusText(const QByteArray& stamp) {
    // p is the 1-based position of the first ":" (0 when there is none); the head is
    // the first p - 3 characters and the tail starts at position p - 2 (at least 1).
    const qsizetype p = stamp.indexOf(':') + 1;
    const QByteArray head = stamp.left(qMax<qsizetype>(p - 3, 0));
    const QByteArray tail = stamp.mid(qMax<qsizetype>(p - 2, 1) - 1);
    return head + "at " + tail;
}

quint8 flagsFromBoxes(const NodeBoxes& b) {
    return quint8((b.logSession ? nfLogSession : 0) | (b.snippet ? nfSnippet : 0) |
                  (b.orphan ? nfOrphan : 0) | (b.hidden ? nfHidden : 0) |
                  (b.scheduled ? nfScheduled : 0));
}

qint32 imageIndexFor(const NodeBoxes& b, const QByteArray& storedMacro) {
    if (b.hidden)
        return imgHidden;
    if (trimText(storedMacro).isEmpty())
        return imgEmptyMacro;
    if (b.snippet)
        return b.orphan ? imgSnippetOrphan : imgSnippet;
    return (b.orphan ? imgOrphan : imgNormal) + (b.scheduled ? imgScheduledOffset : 0);
}

void takeEditorMarkers(QByteArray& macroText, NodeBoxes& boxes) {
    if (containsNoCase(macroText, "$SNIPPET$")) {
        macroText = removeNoCase(macroText, "$SNIPPET$");
        boxes.snippet = true;
    }
    bool logIt = false;
    if (containsNoCase(macroText, "$LOGIT$")) {
        macroText = removeNoCase(macroText, "$LOGIT$");
        logIt = true;
    }
    boxes.logSession = (boxes.logSession || logIt) && !boxes.snippet;
}

void ApplyNodeEdits(ConnectionTree& tree, NodeId node, NodePages& pages, TreeWindowSeams& window,
                    const QDateTime& now) {
    if (!tree.contains(node))
        return;
    if (tree.hasClipboardMark(node))
        tree.cancelClipboardMarks();
    takeEditorMarkers(pages.macroText, pages.boxes);
    // The check corrects what it cannot take; the user is told below what changed, so a
    // typo never silently becomes a schedule nobody asked for.
    QByteArray correctionReport;
    if (pages.boxes.scheduled) {
        const ScheduleCheck check = checkScheduleFields(pages.scheduleFields);
        pages.scheduleFields = check.after;
        window.scheduleChecked(check);
        correctionReport = scheduleCorrectionReport(check);
    }

    rVTNodeData data = tree.data(node);
    data.Colors = pages.colorSetText;
    data.Macro = UrlEncodeText(trimText(pages.macroText), true);
    data.PopupText = UrlEncodeText(trimText(pages.popupText), true);
    data.LastUpdated = formatNodeStamp(now);
    data.Schedule = joinScheduleFields(pages.scheduleFields);
    data.Flags = flagsFromBoxes(pages.boxes);
    data.ImageIndex = imageIndexFor(pages.boxes, data.Macro);
    tree.setData(node, data);

    if (!window.statusPanelText().contains(data.LastUpdated))
        window.setStatusPanelText(" Node last updated on " + StampStatusText(data.LastUpdated));
    window.repaintTree();
    window.setFileModified(true);
    window.setNodeModified(false);
    window.applyEditorColors();
    window.requestCommandUpdate();
    if (!correctionReport.isEmpty())
        window.tell(platform::BoxKind::Information, correctionReport);
}

NodeBoxStates ShowNodeFlags(const QByteArray& macroText, quint8 flags) {
    NodeBoxStates s;
    s.enabled.snippet = !macroText.isEmpty();
    s.checked.snippet = s.enabled.snippet && (flags & nfSnippet);
    s.enabled.logSession = s.enabled.snippet && !s.checked.snippet;
    s.checked.logSession = s.enabled.logSession && (flags & nfLogSession);
    s.enabled.orphan = s.enabled.snippet;
    s.checked.orphan = s.enabled.orphan && (flags & nfOrphan);
    s.enabled.hidden = true;
    s.checked.hidden = (flags & nfHidden) != 0;
    s.enabled.scheduled = s.enabled.snippet && !s.checked.snippet;
    s.checked.scheduled = s.enabled.scheduled && (flags & nfScheduled);
    s.scheduleGroupVisible = s.checked.scheduled;
    s.scheduleGroupWidth = s.scheduleGroupVisible ? 329 : 0;
    s.scheduleGroupHeight = s.scheduleGroupVisible ? 321 : 0;
    s.noScheduleLabelVisible = !s.scheduleGroupVisible;
    return s;
}

} // namespace organizer
