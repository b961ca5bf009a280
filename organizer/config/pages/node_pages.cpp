/*
 * Carries one node between the connection tree and the node pages. ShowFocusedNode fills the pages
 * and remembers the node in shown_; the user's changes then mark the node modified through the
 * window, and applyEdits writes the pages back to shown_, not to whatever has the focus by then.
 * While edits are pending ShowFocusedNode does nothing, so they are not overwritten. loading_ is
 * up whenever code fills the pages, so that those changes do not count as edits.
 */
#include "organizer/config/pages/node_pages.h"

#include "organizer/config/pages/colors_page.h"
#include "organizer/config/pages/option_boxes.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/core/run/colors.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/tree/text_coding.h"
#include "organizer/core/tree/tree_window_seams.h"
#include "organizer/shared-ui/editor_when_shown.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include "platform/codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::kNoNode;
using organizer::NodeId;
using zymacro::TSynZYMacroSyn;

namespace {

// The values are tab positions in the tab widget, so they must follow the order in which the tabs
// are added.
enum PageIndex { MacroPage = 0, PopupPageIndex = 1, ColorsPageIndex = 2, SchedulePageIndex = 3 };

// The editor is a scroll area, so the focus may be on it or on its viewport.
bool editorFocused(const QsciScintilla* editor) {
    return editor->hasFocus() || editor->viewport()->hasFocus();
}

QString editorText(const QByteArray& text) {
    return platform::fromCodePage(text);
}

// The path is taken from the settings at each call, so a changed emulator folder takes effect at
// once.
QByteArray emulatorColors() {
    return organizer::EmulatorIniColors(
        organizer::EmulatorIniPath(organizer::organizerSettings().Path2Zentyr));
}

} // namespace

NodePages::NodePages(QTabWidget* pages, QsciScintilla* macroEditor, TSynZYMacroSyn* highlighter,
                     PopupPage* popup, ColorsPage* colors, SchedulePage* schedule,
                     OptionBoxes* options, NodePagesWiring wiring, QObject* parent)
    : QObject(parent), pages_(pages), memo1_(macroEditor), highlighter_(highlighter), popup_(popup),
      colors_(colors), schedule_(schedule), options_(options), wiring_(std::move(wiring)) {
    colors_->setSources({
        [] { return organizer::organizerSettings().UseSameBackGround; },
        emulatorColors,
        [this]() -> QByteArray {
            const organizer::ConnectionTree& tree = *wiring_.tree;
            // The node may have been deleted since it was shown, so shown_ is checked against the
            // tree before its parent is asked for.
            if (shown_ == kNoNode || !tree.contains(shown_))
                return {};
            const NodeId parent = tree.parent(shown_);
            // A node directly under the root has no parent with colours of its own; it gets the
            // emulator's.
            if (parent == kNoNode || tree.isRoot(parent))
                return emulatorColors();
            return organizer::NodeColorSet(
                &tree.data(parent),
                organizer::EmulatorIniPath(organizer::organizerSettings().Path2Zentyr));
        },
    });
    // The schedule edits overwrite only when the window says insert mode is off; without that
    // callback they insert.
    schedule_->setOverwrite([this] { return wiring_.insertMode && !wiring_.insertMode(); });

    connect(memo1_, &QsciScintilla::textChanged, this, &NodePages::macroChanged);
    connect(popup_->editor(), &QsciScintilla::textChanged, this, &NodePages::popupChanged);
    connect(colors_, &ColorsPage::edited, this, &NodePages::markModified);
    connect(schedule_, &SchedulePage::edited, this, &NodePages::markModified);
    connect(schedule_->verifyButton(), &QAbstractButton::clicked, this, [this] {
        if (wiring_.window)
            wiring_.window->requestCommandUpdate();
    });
    // One box can decide whether others are available, so all of them are worked out again after a
    // flag click. The schedule box only shows or hides its group.
    connect(options_, &OptionBoxes::flagClicked, this, [this] {
        markModified();
        reevaluateBoxes();
    });
    connect(options_, &OptionBoxes::scheduleClicked, this, [this](bool checked) {
        markModified();
        schedule_->setScheduleShown(checked);
    });
    connect(pages_, &QTabWidget::currentChanged, this, &NodePages::PGChange);
}

// The common end of every edit. It does nothing while the pages are being filled, and nothing
// without a window to tell.
void NodePages::markModified() {
    if (loading_ || !wiring_.window)
        return;
    wiring_.window->setNodeModified(true);
    wiring_.window->requestCommandUpdate();
}

// Works from the macro in the editor and the boxes as they stand, not from the stored node, so
// edits not yet applied count.
void NodePages::reevaluateBoxes() {
    const organizer::NodeBoxStates states =
        organizer::ShowNodeFlags(platform::toCodePage(memo1_->text()), options_->flags());
    options_->showStates(states);
    schedule_->setScheduleShown(states.scheduleGroupVisible);
}

// Only a change made while the editor has the focus is an edit here; text set by code without the
// focus leaves the node unmarked.
void NodePages::macroChanged() {
    if (loading_ || !editorFocused(memo1_))
        return;
    memo1_->ensureCursorVisible();
    markModified();
    // Emptying the macro switches off the boxes that need one, at once.
    reevaluateBoxes();
}

void NodePages::popupChanged() {
    if (loading_ || !editorFocused(popup_->editor()))
        return;
    popup_->editor()->ensureCursorVisible();
    markModified();
}

void NodePages::ShowFocusedNode() {
    if ((wiring_.treeBusy && wiring_.treeBusy()) ||
        (wiring_.editsPending && wiring_.editsPending()))
        return;
    // The caption and the pages' visibility follow the selection first: a caption left
    // from an empty tree would hide the pages of the node now selected.
    const NodeId node = wiring_.showSelectionState ? wiring_.showSelectionState() : kNoNode;
    const organizer::ConnectionTree& tree = *wiring_.tree;
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    // The root, a missing node and no selection all become kNoNode. The pages then keep their
    // former contents, but applyEdits stores nothing, as it has no node to write to.
    shown_ = node != kNoNode && tree.contains(node) && !tree.isRoot(node) ? node : kNoNode;
    loading_ = true;
    if (shown_ != kNoNode) {
        const organizer::rVTNodeData& data = tree.data(shown_);
        // Decoded before trimming, so blanks that were stored encoded at either end go as well.
        const QByteArray macro = organizer::trimText(organizer::UrlDecodeText(data.Macro));
        // Needs shown_ to be set already: with highlighting off, the editor takes its colours from
        // that node.
        ApplyEditorColors();
        // Setting the text again would send the caret to the start and lose the undo history, so
        // an unchanged macro is left in place.
        if (memo1_->text() != editorText(macro))
            memo1_->setText(editorText(macro));
        // Written only when the panel does not already contain this stamp, so showing the same
        // node again leaves the panel alone.
        if (!data.LastUpdated.isEmpty() && wiring_.window &&
            !wiring_.window->statusPanelText().contains(data.LastUpdated))
            wiring_.window->setStatusPanelText(" Node last updated on " +
                                               organizer::StampStatusText(data.LastUpdated));
        // The boxes follow the stored flags and the decoded macro, by the same rule
        // reevaluateBoxes uses while the user types.
        const organizer::NodeBoxStates states = organizer::ShowNodeFlags(macro, data.Flags);
        options_->showStates(states);
        schedule_->setScheduleShown(states.scheduleGroupVisible);
        schedule_->loadSchedule(data.Schedule);
        const QString popup = editorText(organizer::UrlDecodeText(data.PopupText));
        if (popup_->editor()->text() != popup)
            popup_->editor()->setText(popup);
        colors_->loadColorSet(data.Colors);
    }
    colors_->setColorsShown(!settings.NoColors, settings.NoColors
                                                    ? QStringLiteral("Color support is disabled")
                                                    : QString());
    popup_->setPopupsShown(!settings.NoPopups);
    loading_ = false;
}

// Reads the pages and changes nothing. Characters outside the code page are lost in the
// conversion, which is why applyEdits checks both texts before calling this.
organizer::NodePages NodePages::collect() const {
    organizer::NodePages pages;
    pages.colorSetText = colors_->colorSetText();
    pages.macroText = platform::toCodePage(memo1_->text());
    pages.popupText = platform::toCodePage(popup_->editor()->text());
    pages.boxes = options_->boxes();
    pages.scheduleFields = schedule_->fields();
    return pages;
}

void NodePages::applyEdits() {
    if (shown_ == kNoNode || !wiring_.tree->contains(shown_) || !wiring_.window)
        return;
    // Texts the file cannot hold are refused, before anything is stored: converted, they
    // would lose characters without a word. The edits stay pending in the pages.
    const std::pair<const char*, QString> typed[] = {{"Macro", memo1_->text()},
                                                     {"Popup message", popup_->editor()->text()}};
    for (const auto& [subject, text] : typed) {
        if (const auto refusal = organizer::codePageRefusal(QString::fromLatin1(subject), text)) {
            organizer::showMessageText(pages_->window(), platform::BoxKind::Warning, *refusal);
            return;
        }
    }
    organizer::NodePages pages = collect();
    // ApplyNodeEdits may change the macro in `pages`; this copy shows whether the editor has to
    // follow.
    const QByteArray before = pages.macroText;
    organizer::ApplyNodeEdits(*wiring_.tree, shown_, pages, *wiring_.window);
    // The editor may well have the focus during an apply, so the focus test in macroChanged would
    // not stop this text from marking the node modified again.
    loading_ = true;
    // The markers the apply took out of the text leave the editor too.
    if (pages.macroText != before)
        memo1_->setText(editorText(pages.macroText));
    options_->showStates(
        organizer::ShowNodeFlags(pages.macroText, organizer::flagsFromBoxes(pages.boxes)));
    loading_ = false;
}

void NodePages::showCheckedSchedule(const organizer::ScheduleCheck& check) {
    schedule_->setFields(check.after);
}

// Applies the editor's colours from the settings. It runs at each node shown, since with
// UseColorsInEditor on they depend on the node.
void NodePages::ApplyEditorColors() {
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    memo1_->setCaretLineBackgroundColor(
        TSynZYMacroSyn::colorFromStored(settings.EditorActLineColor));
    memo1_->setSelectionForegroundColor(
        TSynZYMacroSyn::colorFromStored(settings.EditorSelectionForeground));
    memo1_->setSelectionBackgroundColor(
        TSynZYMacroSyn::colorFromStored(settings.EditorSelectionBackground));
    memo1_->setPaper(TSynZYMacroSyn::colorFromStored(settings.EditorBgColor));
    // UseColorsInEditor stands for the node's own colours: off means the highlighter colours the
    // text, on means it is taken away.
    if (!settings.UseColorsInEditor) {
        if (highlighter_)
            zymacro::setLexerWhenShown(memo1_, highlighter_);
        return;
    }
    // Without highlighting the editor takes the node's Normal colours.
    zymacro::setLexerWhenShown(memo1_, nullptr);
    organizer::ColorTable table{};
    const QByteArray iniPath = organizer::EmulatorIniPath(settings.Path2Zentyr);
    // Null when no node is shown or the shown one has left the tree.
    const organizer::rVTNodeData* node =
        shown_ != kNoNode && wiring_.tree->contains(shown_) ? &wiring_.tree->data(shown_) : nullptr;
    const quint32 text = organizer::NodeTextColor(node, iniPath, table);
    const quint32 back = organizer::NodeBackColor(node, iniPath, table);
    // These come after the highlighter is removed, because an editor with a lexer takes its text
    // colour from the lexer. The paper set here replaces the one from EditorBgColor above.
    memo1_->setColor(TSynZYMacroSyn::colorFromStored(text));
    memo1_->setPaper(TSynZYMacroSyn::colorFromStored(back));
}

// Shows the text as it stands in the editor, applied or not. The answer to the box is not used.
void NodePages::showPopup() {
    const QByteArray text =
        platform::toCodePage(popup_->editor()->text()) + "\rPress Ok to continue.";
    organizer::showMessage(pages_->window(), platform::BoxKind::Information, text,
                           platform::BoxButtons::OkCancel);
}

// Gives the focus to the first useful control of the page just opened. Pop-up and colour support
// are read again here, as the settings may have changed since the node was loaded.
void NodePages::PGChange() {
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    switch (pages_->currentIndex()) {
    case MacroPage:
        memo1_->setFocus();
        break;
    case PopupPageIndex:
        popup_->setPopupsShown(!settings.NoPopups);
        if (!settings.NoPopups)
            popup_->editor()->setFocus();
        break;
    case ColorsPageIndex:
        colors_->setColorsShown(!settings.NoColors,
                                settings.NoColors ? QStringLiteral("Color support is disabled")
                                                  : QString());
        // With colours off, setColorsShown has just hidden the group that holds the schema box, so
        // the focus goes to another box.
        if (settings.NoColors)
            options_->hidden()->setFocus();
        else
            colors_->schemaBox()->setFocus();
        break;
    case SchedulePageIndex:
        // A disabled box cannot take the focus.
        if (options_->scheduled()->isEnabled())
            options_->scheduled()->setFocus();
        else
            options_->hidden()->setFocus();
        schedule_->setScheduleShown(options_->scheduled()->isChecked());
        break;
    default:
        break;
    }
    if (wiring_.window)
        wiring_.window->requestCommandUpdate();
}

} // namespace config
