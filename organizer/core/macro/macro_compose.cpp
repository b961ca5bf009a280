/*
 * Turns the macro of a tree node into the final text of a run. ComposeConnectionMacro takes the
 * node's text, puts the macros of its ancestors before it and builds the base of the log name;
 * ExpandMacroVariables then replaces the other variables, and finish packs the result. That order
 * is needed: name, parent and branch variables must be resolved while it is still known whose text
 * holds them, and the log file name needs the finished base. Tree and flat list are both read
 * through MacroNodes, so they share this path, and VariableValue sends a single word along it.
 */
#include "organizer/core/macro/macro_compose.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"

#include "platform/codec.h"

#include <array>

namespace organizer {

namespace {

constexpr char kCrlf[] = "\r\n";

// The code page's letter mapping as two byte tables, rebuilt when the code page changes.
struct CaseTables {
    QByteArray codePage;
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
};

// Changes case by way of Unicode and checks the way back; in Latin-1 the capital of 0xFF has no
// byte, so 0xFF maps to itself.
char mapByte(unsigned char byte, bool toUpper) {
    const QChar c = platform::charFromCodePage(byte);
    const QChar mapped = toUpper ? c.toUpper() : c.toLower();
    if (mapped == c)
        return static_cast<char>(byte);
    const char out = platform::charToCodePage(mapped);
    // A letter whose other case the code page lacks keeps its byte.
    if (platform::charFromCodePage(static_cast<unsigned char>(out)) != mapped)
        return static_cast<char>(byte);
    return out;
}

// Each thread has its own tables, so no lock is needed. The reference stays valid for the thread,
// but a later call may rewrite the tables behind it when the code page has changed.
const CaseTables& caseTables() {
    thread_local CaseTables tables;
    const QByteArray current = platform::codePage();
    // The test for an empty name forces a build when the current code page name is empty too; the
    // two would compare equal and the zero-filled tables would be used.
    if (tables.codePage != current || tables.codePage.isEmpty()) {
        for (int b = 0; b < 256; ++b) {
            tables.upper[b] = mapByte(static_cast<unsigned char>(b), true);
            tables.lower[b] = mapByte(static_cast<unsigned char>(b), false);
        }
        tables.codePage = current;
    }
    return tables;
}

QByteArray mapBytes(const QByteArray& text, const std::array<char, 256>& table) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = table[static_cast<unsigned char>(text[i])];
    return out;
}

// An empty folder stays empty; a separator alone would turn it into the root.
QByteArray withSeparator(QByteArray folder) {
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder.append('/');
    return folder;
}

QByteArray withoutQuotes(QByteArray text) {
    return text.replace('"', QByteArray());
}

// A path in the emulator's form. A folder (ending with the separator) keeps a trailing
// separator in that form too; an empty path stays empty.
QByteArray emulatorPath(const MacroContext& context, const QByteArray& path) {
    if (path.isEmpty())
        return path;
    if (!context.emulatorPath)
        return path;
    QByteArray mapped = context.emulatorPath(nativePath(path));
    // Restores a separator the callback dropped, in the style of its answer: "Z:\logs" becomes
    // "Z:\logs\", while an answer with a "/" in it or with no separator gets "/".
    if (path.endsWith('/') && !mapped.isEmpty() && !mapped.endsWith('/') && !mapped.endsWith('\\'))
        mapped.append(mapped.contains('\\') && !mapped.contains('/') ? '\\' : '/');
    return mapped;
}

QByteArray fileNamePart(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The name, parent and branch variables of the node whose text was just added.
void replaceNodeVariables(const MacroNodes& nodes, MacroNodes::Ref node, MacroText& macro) {
    ReplaceNameVariable(macro, nodes.nameOf(node), "$connection$", "$CONNECTION$");
    if (macro.containsAnyCase("$PARENT$")) {
        const MacroNodes::Ref parent = nodes.parentOf(node);
        ReplaceNameVariable(macro,
                            parent == MacroNodes::kNone ? QByteArray() : nodes.nameOf(parent),
                            "$parent$", "$PARENT$");
    }
    // The check ignores case, but "$branch$" and "$BRANCH$" are separate variables: for the path
    // "\Servers\Web" the first gives "\Servers\" and the second the whole path. A mixed spelling
    // such as "$Branch$" stays in the text.
    if (macro.containsAnyCase("$BRANCH$")) {
        const QByteArray path = nodes.branchPathOf(node);
        ReplaceMacroVariable(macro, "$branch$", QuoteIfSpaced(branchPathPrefix(path)), false);
        ReplaceMacroVariable(macro, "$BRANCH$", QuoteIfSpaced(path), false);
    }
}

// Picks the source of the node's own text: the editor's lines up to the caret for a partial run,
// the editor's text when edits are pending, else the stored macro. A text callback that is not set
// yields empty text.
QByteArray startingText(const MacroNodes& nodes, MacroNodes::Ref node, bool wholeText,
                        const MacroEditorSeam& editor) {
    if (!wholeText)
        return editor.linesToCaret ? editor.linesToCaret() : QByteArray();
    if (editor.nodeEditsPending && editor.nodeEditsPending())
        return editor.wholeText ? editor.wholeText() : QByteArray();
    return nodes.macroOf(node);
}

// A blank value leaves the variable standing in the text, which VariableValue reads as not set.
void replacePersonal(MacroText& macro, const QByteArray& variable, const QByteArray& value) {
    if (!trimText(value).isEmpty())
        ReplaceMacroVariable(macro, variable, value, true);
}

void replacePhone(MacroText& macro, const QByteArray& variable, const QByteArray& number) {
    const QByteArray digits = FilterPhoneDigits(number);
    if (!digits.isEmpty())
        ReplaceMacroVariable(macro, variable, digits, true);
}

MacroComposition finish(const MacroText& macro, const QByteArray& logBase, const QDateTime& runTime,
                        const ExpandResult& expanded) {
    MacroComposition result;
    result.text = macro.text();
    result.logBase = logBase;
    result.logName = EncodeLogName(logBase);
    result.logIt = expanded.logIt;
    result.runTime = runTime;
    result.logFilePath = expanded.logFilePath;
    result.cancelledPrompts = expanded.cancelledPrompts;
    return result;
}

// A valid context.now fixes the time. A run asks once and uses the answer for both the log file
// name and the result, so the two agree.
QDateTime runTimeOf(const MacroContext& context) {
    return context.now.isValid() ? context.now : QDateTime::currentDateTime();
}

} // namespace

// --- text rules ---

QByteArray normalizeMacroLines(const QByteArray& text) {
    // The last line gets a break even if it had none: "a\nb" becomes "a\r\nb\r\n". Empty text
    // stays empty, and text already in this form comes back the same.
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != '\r' && text[i] != '\n')
            ++i;
        out.append(text.constData() + start, i - start);
        out.append(kCrlf);
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
    }
    return out;
}

// caretLine counts from 0 and its own line is included: with "a\nb\nc" and 1 the result is
// "a\r\nb\r\n". A caret beyond the last line gives the whole text.
QByteArray linesToCaret(const QByteArray& editorText, int caretLine) {
    if (caretLine < 0)
        return {};
    const QByteArray lines = normalizeMacroLines(editorText);
    qsizetype end = 0;
    for (int line = 0; line <= caretLine; ++line) {
        const qsizetype at = lines.indexOf(kCrlf, end);
        if (at < 0)
            break;
        end = at + 2;
    }
    return lines.left(end);
}

QByteArray upperCodePage(const QByteArray& text) {
    return mapBytes(text, caseTables().upper);
}

QByteArray lowerCodePage(const QByteArray& text) {
    return mapBytes(text, caseTables().lower);
}

// In any-case mode the search runs in the upper-cased copy and the output is built from the
// original: in "a$X$b" with "$x$" and value "1" the match at 1 gives "a1", from becomes 4 and the
// tail adds "b". The inserted value is not searched, so a value that contains its own variable
// cannot loop.
QByteArray replaceVariable(const QByteArray& text, const QByteArray& variable,
                           const QByteArray& value, bool anyCase) {
    // An empty variable would match without moving on, and the any-case loop below would not end.
    if (variable.isEmpty())
        return text;
    if (!anyCase)
        return text.contains(variable) ? QByteArray(text).replace(variable, value) : text;
    // Upper-casing keeps every byte in place, so positions in the upper-cased copy are
    // positions in the text.
    const QByteArray upperText = upperCodePage(text);
    const QByteArray upperVariable = upperCodePage(variable);
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at; (at = upperText.indexOf(upperVariable, from)) >= 0;
         from = at + variable.size()) {
        out.append(text.constData() + from, at - from);
        out.append(value);
    }
    if (from == 0)
        return text;
    out.append(text.constData() + from, text.size() - from);
    return out;
}

bool containsAnyCase(const QByteArray& text, const QByteArray& variable) {
    return upperCodePage(text).contains(upperCodePage(variable));
}

QByteArray FilterPhoneDigits(const QByteArray& text) {
    QByteArray out;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '#' || c == '*' || c == '+' || c == ',' || c == 'P' ||
            c == 'p')
            out.append(c);
    return out;
}

// The listed bytes stay as they are. A "/" in a node name is encoded, so the name cannot add a
// folder to the log path; "_" stays, which keeps the joints between names.
QByteArray EncodeLogName(const QByteArray& text) {
    return percentEncode(text, [](unsigned char b) {
        return b == ' ' || b == '(' || b == ')' || b == '-' || b == '_' || (b >= '0' && b <= '9') ||
               (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    });
}

QByteArray branchPathPrefix(const QByteArray& branchPath) {
    const qsizetype at = qMax(branchPath.lastIndexOf('\\'), branchPath.lastIndexOf(':'));
    return branchPath.left(at + 1);
}

QByteArray GetBranchPath(const ConnectionTree& tree, NodeId node) {
    QByteArray path;
    for (NodeId n = node; tree.contains(n) && !tree.isRoot(n); n = tree.parent(n))
        path.prepend('\\' + EscapeNodeName(tree.data(n).Name));
    return path;
}

// Expects each parent before its children: with levels 1, 2, 2, 3 slot 3 belongs to slot 2. The
// level must be exactly one less, so levels 1, 3 give -1 for slot 1.
int ParentNodeIndex(const QList<rVTNodeData>& nodes, int slot) {
    if (slot < 0 || slot >= nodes.size())
        return -1;
    const qint32 level = nodes[slot].Level - 1;
    for (int i = slot; i >= 0; --i)
        if (nodes[i].Level == level)
            return i;
    return -1;
}

// Takes the nearest earlier record of a lower level at each step, whatever the distance, so levels
// 1, 3 still give a path of two names where ParentNodeIndex finds no parent.
QByteArray GetBranchPath(const QList<rVTNodeData>& nodes, int slot) {
    if (slot < 0 || slot >= nodes.size())
        return {};
    QByteArray path = '\\' + EscapeNodeName(nodes[slot].Name);
    qint32 level = nodes[slot].Level;
    for (int i = slot - 1; i >= 0; --i) {
        if (nodes[i].Level < level) {
            path.prepend('\\' + EscapeNodeName(nodes[i].Name));
            level = nodes[i].Level;
        }
    }
    return path;
}

// Leaves out the closing "$"; ExpandMacroVariables adds it for the replacement, as in "$[3]$".
QByteArray promptVariableName(int digit) {
    return "$[" + QByteArray::number(digit) + ']';
}

QByteArray promptCaption(const QByteArray& variable) {
    return "Value of " + variable + " required";
}

QByteArray promptLabel(const QByteArray& variable) {
    return "Enter the value of variable " + variable;
}

// --- MacroText ---

bool MacroText::containsAnyCase(const QByteArray& variable) const {
    return organizer::containsAnyCase(text_, variable);
}

void ReplaceMacroVariable(MacroText& macro, const QByteArray& variable, const QByteArray& value,
                          bool anyCase) {
    const QByteArray replaced = replaceVariable(macro.text(), variable, value, anyCase);
    // The text is kept normalised; only a changed text needs it again.
    if (replaced != macro.text())
        macro.setText(replaced);
}

// For the name "Web Server" the lower-case variable gives "Web" and the upper-case one "Web
// Server". Without a blank one replacement in any case serves both, so the two variables must
// differ only in letter case.
void ReplaceNameVariable(MacroText& macro, const QByteArray& name, const QByteArray& lowerVariable,
                         const QByteArray& upperVariable) {
    const qsizetype blank = name.indexOf(' ');
    if (blank < 0) {
        ReplaceMacroVariable(macro, lowerVariable, name, true);
        return;
    }
    ReplaceMacroVariable(macro, lowerVariable, name.left(blank), false);
    ReplaceMacroVariable(macro, upperVariable, name, false);
}

// An empty macro still adds one empty line; VariableValue strips these again.
void MacroText::prepend(const QByteArray& macro) {
    setText(macro + kCrlf + text_);
}

// --- node sources ---

MacroNodes::Ref TreeMacroNodes::parentOf(Ref node) const {
    const NodeId parent = tree_.parent(static_cast<NodeId>(node));
    if (parent == kNoNode || tree_.isRoot(parent))
        return kNone;
    return static_cast<Ref>(parent);
}

QByteArray TreeMacroNodes::nameOf(Ref node) const {
    return tree_.data(static_cast<NodeId>(node)).Name;
}

QByteArray TreeMacroNodes::macroOf(Ref node) const {
    return UrlDecodeText(tree_.data(static_cast<NodeId>(node)).Macro);
}

bool TreeMacroNodes::isOrphan(Ref node) const {
    return tree_.data(static_cast<NodeId>(node)).hasFlag(nfOrphan);
}

QByteArray TreeMacroNodes::branchPathOf(Ref node) const {
    return GetBranchPath(tree_, static_cast<NodeId>(node));
}

const rVTNodeData* ArrayMacroNodes::at(Ref node) const {
    return node >= 0 && node < nodes_.size() ? &nodes_[node] : nullptr;
}

MacroNodes::Ref ArrayMacroNodes::parentOf(Ref node) const {
    const rVTNodeData* record = at(node);
    // Level 1 is the top here; a record of level 0 before it is not offered as a parent.
    if (!record || record->Level <= 1)
        return kNone;
    const int parent = ParentNodeIndex(nodes_, static_cast<int>(node));
    return parent < 0 ? kNone : parent;
}

QByteArray ArrayMacroNodes::nameOf(Ref node) const {
    const rVTNodeData* record = at(node);
    return record ? record->Name : QByteArray();
}

// Handed out as stored, without the decoding that TreeMacroNodes does.
QByteArray ArrayMacroNodes::macroOf(Ref node) const {
    const rVTNodeData* record = at(node);
    return record ? record->Macro : QByteArray();
}

bool ArrayMacroNodes::isOrphan(Ref node) const {
    const rVTNodeData* record = at(node);
    return record && record->hasFlag(nfOrphan);
}

QByteArray ArrayMacroNodes::branchPathOf(Ref node) const {
    return GetBranchPath(nodes_, static_cast<int>(node));
}

// --- context ---

void MacroContext::setPersonalVariables(const OrganizerSettings& settings) {
    varName = settings.VarName;
    varEmail = settings.VarEmail;
    varPhone = settings.VarPhone;
    varMobile = settings.VarMobile;
    varPager = settings.VarPager;
}

MacroContext systemMacroContext() {
    MacroContext context;
    // runTimeOf prefers this time to the clock, so a context kept for a second run would stamp it
    // with the time of the first.
    context.now = QDateTime::currentDateTime();
    context.userName = organizerPath(CurrentUserName());
    context.computerName = LocalComputerName();
    context.programFolder = AppFilePath(QByteArray());
    context.setPersonalVariables(organizerSettings());
    context.connectionFile = organizerSettings().LastWFXFile;
    return context;
}

// --- composition and expansion ---

QByteArray ComposeConnectionMacro(const MacroNodes& nodes, MacroNodes::Ref node, bool wholeText,
                                  bool branch, const MacroContext& context, MacroText& macro) {
    QByteArray logBase = nodes.nameOf(node) + '_';
    macro.setText(startingText(nodes, node, wholeText, context.editor));
    replaceNodeVariables(nodes, node, macro);

    // The variable in the text or the flag on the node stops the climb. For a stopping ancestor
    // the test comes after its macro was added, so its own text is still part of the result.
    if (branch && !macro.containsAnyCase("$ORPHAN$") && !nodes.isOrphan(node)) {
        for (MacroNodes::Ref a = nodes.parentOf(node); a != MacroNodes::kNone;
             a = nodes.parentOf(a)) {
            macro.prepend(nodes.macroOf(a));
            const QByteArray name = nodes.nameOf(a);
            // Builds from the inside out: "Web_" under Servers becomes "Servers_Web_"; an unnamed
            // ancestor leaves no extra "_".
            if (!name.isEmpty())
                logBase = name + '_' + logBase;
            // The node's own occurrences are gone, so these values land in a's text.
            replaceNodeVariables(nodes, a, macro);
            if (macro.containsAnyCase("$ORPHAN$") || nodes.isOrphan(a))
                break;
        }
    }
    // Removed only now, because the loop reads it as its stop sign.
    ReplaceMacroVariable(macro, "$orphan$", QByteArray(), true);
    return logBase;
}

// Fourteen digits from year to second, so the log names of one node sort by time; two runs within
// the same second get the same name.
QByteArray logTimeStamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

// Each replacement works on the whole text in turn, so a value put in early is searched by the
// later ones: a "$COMPUTERNAME$" inside a personal value is still expanded further down.
ExpandResult ExpandMacroVariables(MacroText& macro, const QByteArray& logName,
                                  const QDateTime& runTime, const MacroContext& context,
                                  MacroVariant variant) {
    ExpandResult result;

    ReplaceMacroVariable(macro, "$USER$", upperCodePage(context.userName), false);
    ReplaceMacroVariable(macro, "$user$", lowerCodePage(context.userName), false);
    ReplaceMacroVariable(macro, "$User$", context.userName, false);

    replacePersonal(macro, "$NAME$", context.varName);
    replacePersonal(macro, "$EMAIL$", context.varEmail);
    replacePhone(macro, "$PHONE$", context.varPhone);
    replacePhone(macro, "$MOBILE$", context.varMobile);
    replacePhone(macro, "$PAGER$", context.varPager);

    // Unlike the personal values, an unset folder still replaces its variable, by nothing.
    ReplaceMacroVariable(macro, "$LOGDIR$",
                         withoutQuotes(emulatorPath(context, withSeparator(context.logsFolder))),
                         true);
    ReplaceMacroVariable(macro, "$ZYDIR$",
                         withoutQuotes(emulatorPath(context, withSeparator(context.emulatorDir))),
                         true);
    const auto windowsDir = [&] {
        ReplaceMacroVariable(macro, "$WINDIR$", withoutQuotes(context.windowsDir), true);
    };
    const auto programDir = [&] {
        ReplaceMacroVariable(
            macro, "$WAYFOLDDIR$",
            withoutQuotes(emulatorPath(context, withSeparator(context.programFolder))), true);
    };
    // The order shows only when one folder's value contains the other's variable: inside the value
    // put in first it is still expanded, inside the second it stays.
    if (variant == MacroVariant::Launcher) {
        programDir();
        windowsDir();
    } else {
        windowsDir();
        programDir();
    }

    // logName ends in "_" when it comes from ComposeConnectionMacro, so a node Web below Servers
    // gets "Servers_Web_", the digits and ".log".
    const QByteArray logFile = logName + logTimeStamp(runTime) + ".log";
    result.logFilePath = withSeparator(context.logsFolder) + logFile;
    ReplaceMacroVariable(macro, "$logfilename$", QuoteIfSpaced(logFile), false);
    ReplaceMacroVariable(macro, "$LOGFILENAME$",
                         QuoteIfSpaced(emulatorPath(context, result.logFilePath)), false);

    const QByteArray& file = context.connectionFile;
    ReplaceMacroVariable(macro, "$wfxfilename$", QuoteIfSpaced(fileNamePart(file)), false);
    const QByteArray fullFile =
        file.contains('/') ? file : withSeparator(context.programFolder) + file;
    ReplaceMacroVariable(macro, "$WFXFILENAME$", QuoteIfSpaced(emulatorPath(context, fullFile)),
                         false);

    ReplaceMacroVariable(macro, "$SNIPPET$", QByteArray(), true);
    ReplaceMacroVariable(macro, "$COMPUTERNAME$", context.computerName, true);

    // Only this variant asks; for the launcher the prompt variables stay in the text. A digit is
    // asked for once, however often it occurs. A missing callback counts as cancelled, like an
    // empty optional, while an empty answer is a valid value: both put in nothing, but only the
    // cancelled digit is listed.
    if (variant == MacroVariant::Utility) {
        for (int digit = 1; digit <= 9; ++digit) {
            const QByteArray variable = promptVariableName(digit);
            if (!macro.containsAnyCase(variable))
                continue;
            std::optional<QByteArray> answer;
            if (context.prompt)
                answer = context.prompt(variable);
            if (!answer)
                result.cancelledPrompts.append(digit);
            ReplaceMacroVariable(macro, variable + '$', answer.value_or(QByteArray()), true);
        }
    }

    // Comes last, so "$LOGIT$" inside an inserted value or an answer also turns logging on.
    if (containsAnyCase(trimText(macro.text()), "$LOGIT$")) {
        ReplaceMacroVariable(macro, "$LOGIT$", QByteArray(), true);
        result.logIt = true;
    }
    return result;
}

MacroComposition composeRunMacro(const ConnectionTree& tree, NodeId node, bool wholeText,
                                 bool branch, const MacroContext& context) {
    const QDateTime runTime = runTimeOf(context);
    const TreeMacroNodes nodes(tree);
    MacroText macro;
    const QByteArray logBase = ComposeConnectionMacro(nodes, static_cast<MacroNodes::Ref>(node),
                                                      wholeText, branch, context, macro);
    const ExpandResult expanded = ExpandMacroVariables(macro, EncodeLogName(logBase), runTime,
                                                       context, MacroVariant::Utility);
    return finish(macro, logBase, runTime, expanded);
}

MacroComposition composeLauncherMacro(const QList<rVTNodeData>& nodes, int slot,
                                      const MacroContext& context) {
    const QDateTime runTime = runTimeOf(context);
    const ArrayMacroNodes array(nodes);
    // The launcher has no run modes and no macro editor.
    MacroContext launcherContext = context;
    // With an empty seam startingText falls through to the stored macro of the slot.
    launcherContext.editor = MacroEditorSeam();
    launcherContext.prompt = nullptr;
    MacroText macro;
    const QByteArray logBase =
        ComposeConnectionMacro(array, slot, true, true, launcherContext, macro);
    const ExpandResult expanded = ExpandMacroVariables(macro, EncodeLogName(logBase), runTime,
                                                       launcherContext, MacroVariant::Launcher);
    return finish(macro, logBase, runTime, expanded);
}

namespace {

// The tree as a run walks it, with `word` as the node's macro and no ancestor macros.
class WordMacroNodes : public MacroNodes {
public:
    WordMacroNodes(const ConnectionTree& tree, NodeId node, const QByteArray& word)
        : tree_(tree), node_(node), word_(word) {}
    Ref parentOf(Ref node) const override { return tree_.parentOf(node); }
    QByteArray nameOf(Ref node) const override { return tree_.nameOf(node); }
    // Ancestors are still walked for their names, which the log file name needs, but their macros
    // are empty so that just the word is expanded.
    QByteArray macroOf(Ref node) const override {
        return node == static_cast<Ref>(node_) ? word_ : QByteArray();
    }
    bool isOrphan(Ref node) const override { return tree_.isOrphan(node); }
    QByteArray branchPathOf(Ref node) const override { return tree_.branchPathOf(node); }

private:
    TreeMacroNodes tree_;
    NodeId node_;
    QByteArray word_;
};

// Compares the whole word, not a part of it. The log file name counts as dependent because it is
// built from the names along the branch.
bool dependsOnNode(const QByteArray& word) {
    for (const char* variable : {"$CONNECTION$", "$PARENT$", "$BRANCH$", "$LOGFILENAME$"})
        if (upperCodePage(word) == variable)
            return true;
    return false;
}

} // namespace

QByteArray VariableValue(const ConnectionTree& tree, NodeId node, const QByteArray& word,
                         const MacroContext& context) {
    const bool withNode = node != kNoNode && tree.contains(node) && !tree.isRoot(node);
    if (word.isEmpty() || (!withNode && dependsOnNode(word)))
        return kVariableNotSet;
    MacroContext hintContext = context;
    hintContext.editor = MacroEditorSeam();
    // Answers each prompt as cancelled, so a hint asks nothing and a prompt variable ends as not
    // set below.
    hintContext.prompt = [](const QByteArray&) { return std::optional<QByteArray>(); };
    const QDateTime runTime = runTimeOf(context);

    MacroText macro;
    QByteArray logBase;
    if (withNode) {
        const WordMacroNodes nodes(tree, node, word);
        logBase = ComposeConnectionMacro(nodes, static_cast<MacroNodes::Ref>(node), true, true,
                                         hintContext, macro);
    } else {
        macro.setText(word);
    }
    const ExpandResult expanded = ExpandMacroVariables(macro, EncodeLogName(logBase), runTime,
                                                       hintContext, MacroVariant::Utility);
    if (!expanded.cancelledPrompts.isEmpty())
        return kVariableNotSet;
    // The composed text is one empty line per ancestor, then the value's line.
    QByteArray value = macro.text();
    if (value.endsWith(kCrlf))
        value.chop(2);
    // For a node with two ancestors the text is "\r\n\r\nvalue\r\n": the break at the end goes
    // first, then the two in front.
    while (value.startsWith(kCrlf))
        value.remove(0, 2);
    // An unchanged word means nothing was replaced, as for "$NAME$" with a blank value.
    if (value.isEmpty() || value == word)
        return kVariableNotSet;
    return value;
}

} // namespace organizer
