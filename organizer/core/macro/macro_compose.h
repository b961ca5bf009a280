#pragma once
// Composing the macro of a connection run: the node's macro, in branch mode with its
// ancestors' macros in front, and the organizer's variables (words between dollar signs)
// replaced by names, paths, personal data and the user's answers.
//
// One composer serves both organizer programs. The configuration utility walks its
// connection tree (TreeMacroNodes) and has run modes, the macro editor's text and the
// prompted "$[n]$" values; the tray launcher walks its flat node array in file order
// (ArrayMacroNodes) and uses MacroVariant::Launcher: always the stored macro of the whole
// branch, no prompts, and "$WAYFOLDDIR$" replaced before "$WINDIR$".
//
// Everything outside the text comes in through MacroContext: the clock (read once per
// run, so that "$LOGFILENAME$" and the emulator's session-log path name the same file),
// user and computer names, personal variables, folders, the current connection file,
// the mapping of paths into the form the emulator understands (wine's Z: form for a
// Windows emulator), the prompt for "$[n]$" and the macro editor's text.
//
// All texts are 8-bit text of the code page; paths are organizer paths (organizerPath).
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/node_data.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace organizer {

struct OrganizerSettings;

// ---------------------------------------------------------------------------------------
// Text rules

// Line breaks of any kind (CR LF, CR, LF) become CR LF and the last line gets one too;
// an empty text stays empty.
QByteArray normalizeMacroLines(const QByteArray& text);

// Lines 0..caretLine (zero-based) of an editor text, each followed by CR LF: what Run to
// cursor runs. A caret beyond the last line gives every line.
QByteArray linesToCaret(const QByteArray& editorText, int caretLine);

// Upper and lower case by the code page's own letter mapping, byte for byte.
QByteArray upperCodePage(const QByteArray& text);
QByteArray lowerCodePage(const QByteArray& text);

// Every occurrence of `variable` replaced by `value`, exactly or without regard to letter
// case (code page upper-case compare); inserted values are never searched again.
QByteArray replaceVariable(const QByteArray& text, const QByteArray& variable,
                           const QByteArray& value, bool anyCase);
bool containsAnyCase(const QByteArray& text, const QByteArray& variable);

// Keeps "#", "*", "+", ",", the digits, "P" and "p".
QByteArray FilterPhoneDigits(const QByteArray& text);

// Keeps the blank, "(", ")", "-", digits, ASCII letters and "_"; every other byte becomes
// "%" and two upper-case hexadecimal digits. Makes a log base safe as a file name.
QByteArray EncodeLogName(const QByteArray& text);

// The leading part of a branch path up to and including its last "\" or ":".
QByteArray branchPathPrefix(const QByteArray& branchPath);

// "\" and the escaped names (EscapeNodeName) from the top level down to the node, joined
// by "\"; empty for RootNode and unknown ids.
QByteArray GetBranchPath(const ConnectionTree& tree, NodeId node);

// The launcher's lookups over its node array VTData (file order, with levels):
// the nearest slot at or before `slot` whose level is one less, or -1;
int ParentNodeIndex(const QList<rVTNodeData>& nodes, int slot);
// and the branch path, each ancestor being the nearest earlier slot with a smaller level.
QByteArray GetBranchPath(const QList<rVTNodeData>& nodes, int slot);

// The input box of a prompted value, for `variable` such as "$[3]".
QByteArray promptVariableName(int digit);             // "$[" digit "]"
QByteArray promptCaption(const QByteArray& variable); // "Value of $[3] required"
QByteArray promptLabel(const QByteArray& variable);   // "Enter the value of variable $[3]"

// ---------------------------------------------------------------------------------------
// The macro being built

// MacroText: the macro as a list of lines. Every change stores the text back as lines,
// so the text is always normalised (NormalizeMacroLines).
class MacroText {
public:
    MacroText() = default;
    explicit MacroText(const QByteArray& text) { setText(text); }

    const QByteArray& text() const { return text_; }
    void setText(const QByteArray& text) { text_ = normalizeMacroLines(text); }
    bool containsAnyCase(const QByteArray& variable) const;
    // The ancestor's macro, CR LF, then the text so far.
    void prepend(const QByteArray& macro);

private:
    QByteArray text_;
};

// Every occurrence of the variable in the macro replaced by the value, exactly or in any
// case.
void ReplaceMacroVariable(MacroText& macro, const QByteArray& variable, const QByteArray& value,
                          bool anyCase);
// The rule of a name variable pair: a name without blank replaces `lowerVariable` in any
// case (all spellings); a name with a blank replaces `lowerVariable` (exact) by its first
// word and then `upperVariable` (exact) by the whole name, other spellings staying.
void ReplaceNameVariable(MacroText& macro, const QByteArray& name, const QByteArray& lowerVariable,
                         const QByteArray& upperVariable);

// ---------------------------------------------------------------------------------------
// The nodes the composer walks

class MacroNodes {
public:
    using Ref = qint64; // a node of the source
    static constexpr Ref kNone = -1;

    virtual ~MacroNodes() = default;
    // The node whose macro is prepended next; None above the top level.
    virtual Ref parentOf(Ref node) const = 0;
    virtual QByteArray nameOf(Ref node) const = 0;
    // The node's stored macro as plain text.
    virtual QByteArray macroOf(Ref node) const = 0;
    virtual bool isOrphan(Ref node) const = 0;
    virtual QByteArray branchPathOf(Ref node) const = 0;
};

// The configuration utility's tree; a Ref is a NodeId. RootNode is never walked.
class TreeMacroNodes : public MacroNodes {
public:
    explicit TreeMacroNodes(const ConnectionTree& tree) : tree_(tree) {}
    Ref parentOf(Ref node) const override;
    QByteArray nameOf(Ref node) const override;
    QByteArray macroOf(Ref node) const override; // UrlDecodeText of the stored Macro
    bool isOrphan(Ref node) const override;
    QByteArray branchPathOf(Ref node) const override;

private:
    const ConnectionTree& tree_;
};

// The launcher's VTData: records in file order with their levels and decoded macros; a
// Ref is a slot. The walk ends at a record of level 1 or where ParentNodeIndex finds none.
class ArrayMacroNodes : public MacroNodes {
public:
    explicit ArrayMacroNodes(const QList<rVTNodeData>& nodes) : nodes_(nodes) {}
    Ref parentOf(Ref node) const override;
    QByteArray nameOf(Ref node) const override;
    QByteArray macroOf(Ref node) const override; // Macro as held (already decoded)
    bool isOrphan(Ref node) const override;
    QByteArray branchPathOf(Ref node) const override;

private:
    const rVTNodeData* at(Ref node) const;
    const QList<rVTNodeData>& nodes_;
};

// ---------------------------------------------------------------------------------------
// What the composer is given

enum class MacroVariant {
    Utility, // the configuration utility: run modes, editor text, prompted values
    Launcher // the tray launcher: no prompts, "$WAYFOLDDIR$" before "$WINDIR$"
};

// The answer to a prompted value; std::nullopt when the user cancelled.
using PromptFunction = std::function<std::optional<QByteArray>(const QByteArray& variable)>;
// A native path (file or folder) in the form the emulator receives it.
using EmulatorPathFunction = std::function<QByteArray(QString)>;

// The macro editor of the node pages (configuration utility only).
struct MacroEditorSeam {
    std::function<bool()> nodeEditsPending;   // NodeEditsPending: unapplied page edits
    std::function<QByteArray()> wholeText;    // the macro editor's whole text
    std::function<QByteArray()> linesToCaret; // MacroLinesToCaret (see LinesToCaret)
};

struct MacroContext {
    // The time of the run; an invalid value means "now", read once per composition.
    QDateTime now;
    QByteArray userName;     // as the system gives it
    QByteArray computerName; // LocalComputerName
    // Personal variables (settings VarName, VarEmail, VarPhone, VarMobile, VarPager).
    QByteArray varName, varEmail, varPhone, varMobile, varPager;
    // Folders as organizer paths (native); a trailing separator is added where missing.
    QByteArray logsFolder;    // the per-user Logs work folder
    QByteArray emulatorDir;   // EmulatorDir: the folder of "zyview.exe"
    QByteArray programFolder; // AppFilePath of an empty name
    // The Windows folder as the emulator sees it, already in its form ("C:\windows\"
    // under wine); empty when there is none.
    QByteArray windowsDir;
    QByteArray connectionFile; // the current connection file; empty for an unsaved tree
    // Maps folders and files for the folder variables; unset means native paths as they
    // are. The run's log path is given unmapped (MacroComposition::logFilePath).
    EmulatorPathFunction emulatorPath;
    // PromptVariableValue: asks for "$[n]$" with the input box of PromptCaption and
    // PromptLabel and an empty default (configuration utility); unset counts as cancelled.
    PromptFunction prompt;
    MacroEditorSeam editor;

    // The personal variables from the settings.
    void setPersonalVariables(const OrganizerSettings& settings);
};

// The clock, the user and computer names, the program folder and the personal variables
// of the utility's settings (organizerSettings()); the run adds its folders, windowsDir,
// emulatorPath, connectionFile, prompt and editor.
MacroContext systemMacroContext();

// ---------------------------------------------------------------------------------------
// Composition and expansion

// Steps of the composition: the starting text, the name, parent and branch variables of
// each node whose text goes in, and in branch mode the walk up to the top level, ended
// early by "$ORPHAN$" or an orphan node. Fills `macro` and returns the log base (the
// names of the nodes whose macros went in, outermost first, each followed by "_").
// The editor seam is used only by the utility's modes (wholeText false, pending edits).
QByteArray ComposeConnectionMacro(const MacroNodes& nodes, MacroNodes::Ref node, bool wholeText,
                                  bool branch, const MacroContext& context, MacroText& macro);

struct ExpandResult {
    bool logIt = false;          // "$LOGIT$" was found: the run logs its session
    QList<int> cancelledPrompts; // digits whose prompt the user cancelled (value empty)
    QByteArray logFilePath;      // Logs folder + log name + stamp + ".log", unmapped
};

// Replaces the user, personal, folder, log-file, connection-file, snippet, computer,
// prompted and log variables in this order. `logName` is EncodeLogName(log base).
ExpandResult ExpandMacroVariables(MacroText& macro, const QByteArray& logName,
                                  const QDateTime& runTime, const MacroContext& context,
                                  MacroVariant variant);

// "yyyymmddhhnnss" of log-file names.
QByteArray logTimeStamp(const QDateTime& time);

// A composed and expanded macro, ready to be written and run.
struct MacroComposition {
    QByteArray text;    // lines each ending in CR LF
    QByteArray logBase; // e.g. "Servers_web1_"
    QByteArray logName; // EncodeLogName(logBase)
    bool logIt = false; // "$LOGIT$" asked for a session log
    QDateTime runTime;  // the one time of this run
    // The session log as an organizer path: give it to the emulator as "/L=" (through
    // the same path mapping) so that it matches "$LOGFILENAME$".
    QByteArray logFilePath;
    QList<int> cancelledPrompts;
    bool promptCancelled() const { return !cancelledPrompts.isEmpty(); }
};

// The configuration utility's run: ComposeConnectionMacro over the tree, then
// ExpandMacroVariables.
MacroComposition composeRunMacro(const ConnectionTree& tree, NodeId node, bool wholeText,
                                 bool branch, const MacroContext& context);

// The launcher's run of VTData[slot]: the stored macros of the branch, no prompts.
MacroComposition composeLauncherMacro(const QList<rVTNodeData>& nodes, int slot,
                                      const MacroContext& context);

// What the variable hint shows for a variable a run leaves alone or replaces by nothing.
constexpr char kVariableNotSet[] = "[Not set]";

// The value that a run of `node` in branch mode gives the organizer variable `word`: the
// word alone goes through ComposeConnectionMacro and ExpandMacroVariables with the run's
// context (the ancestors' own macros left out, prompted values not asked), so the hint
// and the run cannot disagree. Without a node (NoNode) only the node-independent
// variables are answered. VariableNotSet when the run keeps the word or inserts nothing.
QByteArray VariableValue(const ConnectionTree& tree, NodeId node, const QByteArray& word,
                         const MacroContext& context);

} // namespace organizer
