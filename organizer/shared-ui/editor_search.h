#pragma once
// Search and replace in a QScintilla editor, line by line as the macro editors have it,
// and the main-window commands around it: the Find and Replace dialogs, Find Next and
// Find Previous, and the question before each replacement.
#include "organizer/shared-ui/search_dialogs.h"
#include "organizer/shared-ui/search_options.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QsciScintilla;

namespace organizer {

enum class ReplaceAction { Replace, Skip, ReplaceAll, Cancel };

struct SearchRequest {
    bool backward = false;
    bool matchCase = false;
    bool wholeWord = false;
    bool selectedOnly = false;
    bool entireScope = false; // else from the caret
    bool replace = false;
    bool replaceAll = false;
    bool prompt = false;
    bool regularExpression = false;
};

struct SearchOutcome {
    int found = 0;    // matches reached
    int replaced = 0; // of them replaced
};

// Asked before each replacement in prompt mode with the matched text (selected in the
// editor), the replacement and the match's line and column (in characters, from 0).
using ReplaceQuestion = std::function<ReplaceAction(
    const QString& found, const QString& replacement, int line, int column)>;

// Finds the next match (or the previous one) and selects it; in replace mode replaces it,
// or every match when `replaceAll`. Matches never span lines.
SearchOutcome searchReplace(QsciScintilla* editor, const QString& search,
                            const QString& replacement, const SearchRequest& request,
                            const ReplaceQuestion& ask = {});

class EditorSearchCommands : public QObject {
    Q_OBJECT
public:
    // Searches `editor`; without one (until setEditor), the commands do nothing.
    EditorSearchCommands(QWidget* mainWindow, QsciScintilla* editor);
    ~EditorSearchCommands() override;
    void setEditor(QsciScintilla* editor) { editor_ = editor; }

    SearchOptions& options() { return options_; }
    bool ContinueFromCaret = false;

    // Find (false) and Replace (true).
    void OpenSearchDialog(bool replace);
    // Find Next is (false, false), Find Previous (false, true).
    void PerformSearchReplace(bool replace, bool backward);
    // The question before a replacement.
    ReplaceAction Memo1ReplaceText(const QString& found, const QString& replacement, int line,
                                   int column);

    // The macro editor's dialogs use its ribbon's font.
    void setDialogFont(const QFont& font) { dialogFont_ = font; }
    // Runs before each search (the macro editor clears a status panel).
    void setBeforeSearch(std::function<void()> hook) { beforeSearch_ = std::move(hook); }
    // Shows a search dialog modally; tests replace it.
    void setDialogRunner(std::function<int(TTextSearchDialog&)> runner) {
        runDialog_ = std::move(runner);
    }

private:
    QWidget* mainWindow_;
    QsciScintilla* editor_;
    SearchOptions options_;
    std::optional<QFont> dialogFont_;
    std::function<void()> beforeSearch_;
    std::function<int(TTextSearchDialog&)> runDialog_;
    QPointer<TConfirmReplaceDialog> confirmDialog_;
};

} // namespace organizer
