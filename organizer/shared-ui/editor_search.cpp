/*
 * Finds and replaces text in a Scintilla editor and runs the dialogs around it. The search reads
 * one line at a time as a QString, lists its matches by character column, and turns columns into
 * Scintilla byte positions to select and replace them. The command object keeps the options
 * between searches: the dialog fills them, a search turns them into a request, and the search
 * calls back with a question before a replacement. ContinueFromCaret, set after the dialog's first
 * search, makes the following ones go on from the caret.
 */
#include "organizer/shared-ui/editor_search.h"

#include "platform/widgets/message_box.h"

#include <Qsci/qsciscintilla.h>

#include <QRegularExpression>

namespace organizer {

namespace {

using Sci = QsciScintillaBase;

// Editor bytes taken by a text's characters.
int byteLength(const QString& text, int from, int to, bool utf8) {
    // Outside UTF-8 mode each character counts as one byte.
    if (!utf8)
        return to - from;
    // Counts UTF-8 bytes from UTF-16 units: U+0041, U+00E9 and U+20AC take 1 + 2 + 3 = 6. A
    // surrogate pair takes four bytes, all counted at its high half, so the sum is right for
    // ranges that do not split a pair.
    int n = 0;
    for (int i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c))
            n += 4;
        else if (QChar::isLowSurrogate(c))
            n += 0;
        else
            n += 3;
    }
    return n;
}

struct Place {
    int line = 0;
    int col = 0; // characters from the line start
};

class EditorText {
public:
    explicit EditorText(QsciScintilla* ed) : ed_(ed), utf8_(ed->isUtf8()) {}

    int lineCount() const { return int(ed_->SendScintilla(Sci::SCI_GETLINECOUNT)); }
    // The line without its line end, so a column lies between 0 and the size of this text.
    QString line(int n) const {
        QString t = ed_->text(n);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        return t;
    }
    long position(const Place& p) const {
        return ed_->SendScintilla(Sci::SCI_POSITIONFROMLINE, p.line) +
               byteLength(line(p.line), 0, p.col, utf8_);
    }
    // The reverse of position(): adds up the bytes of one character after another until the offset
    // is reached. With U+00E9 first in a UTF-8 line, byte offset 2 gives column 1. An offset
    // inside the line end stops at the text's size.
    Place place(long pos) const {
        Place p;
        p.line = int(ed_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
        const long bytes = pos - ed_->SendScintilla(Sci::SCI_POSITIONFROMLINE, p.line);
        const QString t = line(p.line);
        int used = 0;
        while (p.col < t.size() && used < bytes) {
            used += byteLength(t, p.col, p.col + 1, utf8_);
            ++p.col;
        }
        return p;
    }
    Place caret() const { return place(ed_->SendScintilla(Sci::SCI_GETCURRENTPOS)); }
    Place selectionStart() const { return place(ed_->SendScintilla(Sci::SCI_GETSELECTIONSTART)); }
    Place selectionEnd() const { return place(ed_->SendScintilla(Sci::SCI_GETSELECTIONEND)); }
    // Scintilla puts the caret at the second position, so the order of the arguments decides which
    // end of the selection the caret takes.
    void select(const Place& anchor, const Place& caret) const {
        ed_->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(position(anchor)),
                           position(caret));
    }

private:
    QsciScintilla* ed_;
    bool utf8_;
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A match in one line, in characters; `re` carries the captured groups and stays empty for a plain
// search.
struct Match {
    int pos;
    int len;
    QRegularExpressionMatch re;
};

// Lists the matches of one line from left to right without overlaps: "aa" in "aaaa" gives columns
// 0 and 2. `search` must not be empty for a plain search, as the loop moves on by its length. An
// invalid expression gives no matches.
QList<Match> findAll(const QString& line, const QString& search, const SearchRequest& request,
                     const QRegularExpression& re) {
    QList<Match> matches;
    const auto wholeWordOk = [&](int pos, int len) {
        if (!request.wholeWord)
            return true;
        // The line's ends count as word boundaries. "cat" is refused in "cat_1", because the
        // underscore after it is a word character.
        return (pos == 0 || !isWordChar(line[pos - 1])) &&
               (pos + len >= line.size() || !isWordChar(line[pos + len]));
    };
    if (request.regularExpression) {
        if (!re.isValid())
            return matches;
        auto it = re.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Empty matches, such as those of "x*" where there is no x, are dropped: they would
            // leave nothing to select.
            if (m.capturedLength() > 0 && wholeWordOk(m.capturedStart(), m.capturedLength()))
                matches.append({int(m.capturedStart()), int(m.capturedLength()), m});
        }
        return matches;
    }
    const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype from = 0; (from = line.indexOf(search, from, cs)) >= 0;) {
        if (wholeWordOk(int(from), int(search.size()))) {
            matches.append({int(from), int(search.size()), {}});
            from += search.size();
        } else {
            // A refused hit may overlap a good one, so the search moves on by one character only.
            // For the whole words "a a" in "ba a a", the hit at 1 is refused after the "b" and the
            // one at 3 is accepted; a step of three would miss it.
            ++from;
        }
    }
    return matches;
}

// "$0".."$9" in a regular-expression replacement stand for the captured groups.
QString substitute(const QString& replacement, const QRegularExpressionMatch& m) {
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        // One digit is read, so "$12" is group 1 followed by "2". A group that took no part gives
        // an empty text, and a "$" without a digit after it is copied as it is.
        if (replacement[i] == QLatin1Char('$') && i + 1 < replacement.size() &&
            replacement[i + 1].isDigit()) {
            out += m.captured(replacement[i + 1].digitValue());
            ++i;
        } else {
            out += replacement[i];
        }
    }
    return out;
}

} // namespace

// Settles the range first, then walks its lines in the search direction and handles each match in
// turn. `found` also counts matches that were skipped or cancelled at the question, so a caller
// can tell "nothing there" from "nothing replaced".
SearchOutcome searchReplace(QsciScintilla* ed, const QString& search, const QString& replacement,
                            const SearchRequest& request, const ReplaceQuestion& ask) {
    SearchOutcome outcome;
    if (!ed || search.isEmpty())
        return outcome;
    const EditorText text(ed);
    QRegularExpression re;
    if (request.regularExpression)
        re = QRegularExpression(search, request.matchCase
                                            ? QRegularExpression::NoPatternOption
                                            : QRegularExpression::CaseInsensitiveOption);

    const bool backward = request.backward;
    // Without a callback there is no question, since calling an empty std::function would throw.
    bool prompt = request.prompt && ask;
    bool replaceAll = request.replaceAll;
    const bool replace = request.replace || request.replaceAll;

    // The range searched: the selection, or the whole text, cut at the caret.
    Place start, end;
    // With nothing selected, selectedOnly has no effect and the range comes from entireScope.
    if (request.selectedOnly && ed->hasSelectedText()) {
        start = text.selectionStart();
        end = text.selectionEnd();
    } else {
        end.line = text.lineCount() - 1;
        end.col = int(text.line(end.line).size());
        // From the caret: a selected match is passed over in either direction.
        if (!request.entireScope) {
            if (backward)
                end = text.selectionStart();
            else
                start = text.selectionEnd();
        }
    }

    bool undoOpen = false;
    if (replace) {
        // Groups the replacements into one undo step. Each way out after this must end the action,
        // or later edits would join the same step.
        ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
        undoOpen = true;
    }
    bool done = false;
    for (int line = backward ? end.line : start.line;
         !done && line >= start.line && line <= end.line; line += backward ? -1 : 1) {
        const QString lineText = text.line(line);
        // The matches are listed before the line is changed, so text that a replacement brings in
        // is not searched again.
        const QList<Match> matches = findAll(lineText, search, request, re);
        int offset = 0; // shift of later matches in this line after a replacement
        for (int k = 0; k < matches.size(); ++k) {
            // Backward, the last match comes first. Each replacement then lies to the right of the
            // matches still to come, whose columns stay valid without an offset.
            const Match& m = matches[backward ? matches.size() - 1 - k : k];
            const int first = m.pos + offset;
            const int last = first + m.len;
            // Columns limit the range only on its first and last line, and a match must lie wholly
            // inside. With the range ending at column 5, a match from 4 to 6 is passed over.
            if ((line == start.line && first < start.col) || (line == end.line && last > end.col))
                continue;
            ++outcome.found;
            const Place matchStart{line, first}, matchEnd{line, last};
            // The caret goes to the match's start in a backward search and to its end in a forward
            // one.
            if (backward)
                text.select(matchEnd, matchStart);
            else
                text.select(matchStart, matchEnd);
            ed->SendScintilla(Sci::SCI_SCROLLCARET);
            // A plain find stops at the first match and leaves it selected.
            if (!replace) {
                if (undoOpen)
                    ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
                return outcome;
            }
            ReplaceAction action = ReplaceAction::Replace;
            if (prompt) {
                action = ask(ed->selectedText(), replacement, line, first);
                if (action == ReplaceAction::Cancel) {
                    done = true;
                    break;
                }
            }
            if (action == ReplaceAction::ReplaceAll) {
                // The current match is replaced too, and the rest follow without a question.
                replaceAll = true;
                prompt = false;
            }
            if (action != ReplaceAction::Skip) {
                const QString with =
                    request.regularExpression ? substitute(replacement, m.re) : replacement;
                ed->replaceSelectedText(with);
                ++outcome.replaced;
                if (!backward) {
                    // Moves the later matches along with the text. Replacing "ab" by "xyz" in "ab
                    // ab" gives a delta of 1, so the second match, listed at 3, is taken at 4. The
                    // range's end moves as well, or matches near it would fall outside.
                    const int delta = int(with.size()) - m.len;
                    offset += delta;
                    if (line == end.line)
                        end.col += delta;
                }
            }
            // In single mode one match ends the search, even if the answer was to skip it.
            if (!replaceAll) {
                done = true;
                break;
            }
        }
    }
    if (undoOpen)
        ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
    return outcome;
}

EditorSearchCommands::EditorSearchCommands(QWidget* mainWindow, QsciScintilla* editor)
    : QObject(mainWindow), mainWindow_(mainWindow), editor_(editor) {
    // The default runner shows the dialog modally and returns its result code, which
    // OpenSearchDialog compares with QDialog::Accepted.
    runDialog_ = [](TTextSearchDialog& dialog) { return dialog.exec(); };
}

EditorSearchCommands::~EditorSearchCommands() {
    // The question dialog is created without a parent, so it has to be deleted here; deleting a
    // null pointer does nothing.
    delete confirmDialog_;
}

void EditorSearchCommands::OpenSearchDialog(bool replace) {
    if (!editor_)
        return;
    std::unique_ptr<TTextSearchDialog> dialog;
    // Points to the same object as `dialog`, which owns it, and gives access to the replace
    // fields; null when only finding.
    TTextReplaceDialog* replaceDialog = nullptr;
    if (replace) {
        replaceDialog = new TTextReplaceDialog(mainWindow_);
        dialog.reset(replaceDialog);
    } else {
        dialog = std::make_unique<TTextSearchDialog>(mainWindow_);
    }
    if (dialogFont_)
        dialog->setFont(*dialogFont_);

    dialog->setBackward(options_.backward);
    dialog->setMatchCase(options_.matchCase);
    dialog->setFromCaret(options_.fromCaret);
    dialog->setSelectionOnly(options_.selectionOnly);
    dialog->setRegExp(options_.regularExpression);
    QString findText = options_.findText;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor_->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // Only a selection within one line becomes the search text, as matches do not span lines.
    // Otherwise the last search text is offered again.
    if (editor_->hasSelectedText() && lineFrom == lineTo)
        findText = editor_->selectedText();
    dialog->setSearchFor(findText);
    dialog->setSearchForHistory(options_.findHistory);
    if (replaceDialog) {
        replaceDialog->setReplaceWith(options_.replaceText);
        replaceDialog->setReplaceHistory(options_.replaceHistory);
    }
    dialog->setWholeWord(options_.wholeWord);

    // A dismissed dialog leaves the stored options as they were.
    if (runDialog_(*dialog) != QDialog::Accepted)
        return;
    options_.backward = dialog->Backward();
    options_.matchCase = dialog->MatchCase();
    options_.fromCaret = dialog->FromCaret();
    options_.selectionOnly = dialog->SelectionOnly();
    options_.wholeWord = dialog->WholeWord();
    options_.regularExpression = dialog->RegExp();
    options_.findText = dialog->SearchFor();
    options_.findHistory = dialog->SearchForHistory();
    if (replaceDialog) {
        options_.replaceText = replaceDialog->ReplaceWith();
        options_.replaceHistory = replaceDialog->ReplaceHistory();
    }
    // The first search follows the dialog's choice of scope. After it the flag is set, so Find
    // Next and Find Previous move on from the match instead of starting over at the edge of the
    // text.
    ContinueFromCaret = options_.fromCaret;
    if (!options_.findText.isEmpty()) {
        PerformSearchReplace(replace, options_.backward);
        ContinueFromCaret = true;
    }
}

void EditorSearchCommands::PerformSearchReplace(bool replace, bool backward) {
    if (!editor_)
        return;
    if (beforeSearch_)
        beforeSearch_();
    SearchRequest request;
    // A replacement starts out covering the whole range with a question at each match; the answer
    // can end the questions or the run.
    request.replace = request.replaceAll = request.prompt = replace;
    request.backward = backward;
    request.matchCase = options_.matchCase;
    request.wholeWord = options_.wholeWord;
    request.selectedOnly = options_.selectionOnly;
    request.entireScope = !ContinueFromCaret;
    request.regularExpression = options_.regularExpression;

    const SearchOutcome outcome =
        searchReplace(editor_, options_.findText, options_.replaceText, request,
                      [this](const QString& found, const QString& with, int line, int column) {
                          return Memo1ReplaceText(found, with, line, column);
                      });
    if (outcome.found == 0) {
        platform::messageBox(mainWindow_, QStringLiteral("Search string not found"),
                             QStringLiteral("Warning"), platform::BoxKind::Warning);
        // Nothing matched, so the selection shrinks to its end on the side the search was heading
        // for: with 5 to 8 selected, the caret goes to 8 forward and to 5 backward.
        const long selStart = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
        const long selEnd = editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
        const long at = backward ? selStart : selEnd;
        editor_->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(at), at);
    }
    // The question dialog lasts for one run. Its QPointer becomes null here, so the next question
    // creates a new one.
    delete confirmDialog_;
}

ReplaceAction EditorSearchCommands::Memo1ReplaceText(const QString& found,
                                                     const QString& replacement, int line,
                                                     int column) {
    Q_UNUSED(line);
    Q_UNUSED(column);
    // Equal texts need no change and no question; the match still counts as found.
    if (found == replacement)
        return ReplaceAction::Skip;
    // The match is selected: its start gives the position on the screen.
    const long pos = editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, pos));
    const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, pos));
    const int lineHeight = int(editor_->SendScintilla(
        Sci::SCI_TEXTHEIGHT, editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos)));
    const QPoint match = editor_->viewport()->mapToGlobal(QPoint(x, y));
    QWidget* window = mainWindow_ ? mainWindow_ : editor_->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (!confirmDialog_)
        confirmDialog_ = new TConfirmReplaceDialog(nullptr);
    // Passes the screen heights just below the match's line and at its top, along with the
    // window's area, for placing the dialog near the match.
    confirmDialog_->PlaceNearMatch(area, match.x(), found, match.y() + lineHeight, match.y());
    switch (confirmDialog_->ask()) {
    case TConfirmReplaceDialog::Yes:
        return ReplaceAction::Replace;
    case TConfirmReplaceDialog::No:
        return ReplaceAction::Skip;
    case TConfirmReplaceDialog::YesToAll:
        return ReplaceAction::ReplaceAll;
    // Cancel, like a value not listed above, ends the run through the last return.
    case TConfirmReplaceDialog::Cancel:
        break;
    }
    return ReplaceAction::Cancel;
}

} // namespace organizer
