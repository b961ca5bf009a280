/*
 * Shows a completion list inside a Scintilla editor and draws its entries with inline formatting
 * commands. The popup watches the editor's events: Ctrl+Space, or a pause after a dot, opens the
 * list, further typing narrows it, and complete() replaces the word before the caret. refilter()
 * rebuilds the model and shown_ together, so that a row number leads back to its entry in items_.
 * The delegate and the tool tips both rely on parseFormattedText(), which splits an entry into
 * runs of one style.
 */
#include "organizer/shared-ui/completion_popup.h"

#include "platform/system_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <Qsci/qsciscintilla.h>

namespace zymacro {

namespace {

// The colour names of the formatting commands, as 0xRRGGBB.
QColor namedColor(const QString& name) {
    static const QList<std::pair<const char*, QRgb>> names = {
        {"clblack", 0x000000},  {"clmaroon", 0x800000}, {"clgreen", 0x008000},
        {"clolive", 0x808000},  {"clnavy", 0x000080},   {"clpurple", 0x800080},
        {"clteal", 0x008080},   {"clgray", 0x808080},   {"clgrey", 0x808080},
        {"clsilver", 0xC0C0C0}, {"clred", 0xFF0000},    {"cllime", 0x00FF00},
        {"clyellow", 0xFFFF00}, {"clblue", 0x0000FF},   {"clfuchsia", 0xFF00FF},
        {"claqua", 0x00FFFF},   {"clwhite", 0xFFFFFF},
    };
    const QString lower = name.trimmed().toLower();
    // An invalid colour stands for the default; paint() then uses the palette's text colour.
    if (lower.isEmpty() || lower == QLatin1String("cldefault") ||
        lower == QLatin1String("clwindowtext"))
        return {};
    for (const auto& [known, rgb] : names)
        if (lower == QLatin1String(known))
            return QColor(rgb);
    // A number is a Windows colour value, 0x00BBGGRR, in "$" hexadecimal or decimal.
    bool ok = false;
    // The lowest byte is red: "$0000FF" gives 255, which is red and not blue. Text that is no
    // number ends as the default colour.
    const uint value = lower.startsWith('$') ? lower.mid(1).toUInt(&ok, 16) : lower.toUInt(&ok);
    if (!ok)
        return {};
    return platform::colorFromRef(value);
}

// Characters that accept the selected entry while the list is open.
bool isTokenEnd(QChar c) {
    return QStringLiteral("()[]<>. ").contains(c);
}

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

} // namespace

// Formatting holds until a later command changes it. For "\color{clRed}int \style{+B}x" the result
// is two runs: "int " in red, then "x" in red and bold.
QList<FormattedRun> parseFormattedText(const QString& text) {
    QList<FormattedRun> runs;
    FormattedRun current;
    // Ends the run so far. Only the text is cleared; colour, style and column carry over to the
    // next run.
    const auto flush = [&] {
        if (!current.text.isEmpty())
            runs.append(current);
        current.text.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A backslash at the end of the text, or before something that is not a letter, is kept as
        // an ordinary character.
        if (text[i] != '\\' || i + 1 >= text.size() || !text[i + 1].isLetter()) {
            current.text.append(text[i++]);
            continue;
        }
        qsizetype nameEnd = i + 1;
        while (nameEnd < text.size() && text[nameEnd].isLetter())
            ++nameEnd;
        const QString command = text.mid(i + 1, nameEnd - i - 1).toLower();
        // A command is a backslash, a name and a braced argument; anything else is text.
        const qsizetype close =
            nameEnd < text.size() && text[nameEnd] == '{' ? text.indexOf('}', nameEnd) : -1;
        // Without a braced argument the backslash and the name stay visible, and scanning goes on
        // right after the name.
        if (close < 0) {
            current.text.append(text.mid(i, nameEnd - i));
            i = nameEnd;
            continue;
        }
        const QString argument = text.mid(nameEnd + 1, close - nameEnd - 1);
        const qsizetype next = close + 1;
        flush();
        if (command == QLatin1String("color")) {
            current.color = namedColor(argument);
        } else if (command == QLatin1String("style")) {
            // The argument is read in pairs of sign and letter: "+B-I" sets bold and clears
            // italic, and a sign other than plus or minus toggles. Unknown letters are skipped,
            // and so is a single character left at the end.
            for (qsizetype k = 0; k + 1 < argument.size(); k += 2) {
                const QChar sign = argument[k];
                const QChar style = argument[k + 1].toUpper();
                bool* flag = style == 'B'   ? &current.bold
                             : style == 'I' ? &current.italic
                             : style == 'U' ? &current.underline
                                            : nullptr;
                if (!flag)
                    continue;
                *flag = sign == '+' ? true : sign == '-' ? false : !*flag;
            }
        } else if (command == QLatin1String("column")) {
            ++current.column;
        }
        // Also passes over commands that are not known, so neither their name nor their argument
        // is shown.
        i = next;
    }
    flush();
    return runs;
}

QString plainFormattedText(const QString& text) {
    QString plain;
    for (const FormattedRun& run : parseFormattedText(text))
        plain += run.text;
    return plain;
}

// Lets the style draw the item without its text, which gives background and selection, and then
// draws the runs itself from left to right. The option must carry its widget, because the style is
// taken from it.
void FormattedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString shown = opt.text;
    opt.text.clear();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    const int columnWidth = qMax(80, opt.rect.width() / 4);
    int x = opt.rect.left() + 3;
    int column = 0;
    for (const FormattedRun& run : parseFormattedText(shown)) {
        if (run.column != column) {
            column = run.column;
            // In an item 400 wide a column is 100, so column 1 starts 103 from the left edge. If
            // the text before it reaches further, the column begins 6 pixels after that text
            // instead of overlapping it.
            x = qMax(x + 6, opt.rect.left() + 3 + column * columnWidth);
        }
        QFont font = opt.font;
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setUnderline(run.underline);
        painter->setFont(font);
        // A selected row ignores the runs' own colours, which could be unreadable on the
        // highlight.
        painter->setPen(selected || !run.color.isValid() ? plain : run.color);
        const QFontMetrics metrics(font);
        const QRect area(x, opt.rect.top(), opt.rect.right() - x, opt.rect.height());
        painter->drawText(area, Qt::AlignVCenter | Qt::TextSingleLine, run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    painter->restore();
}

// Makes room for bold text, which may be taller than the plain font the base class measures.
QSize FormattedItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    size.setHeight(qMax(size.height(), QFontMetrics(bold).height() + 2));
    return size;
}

CompletionPopup::CompletionPopup(QsciScintilla* editor, QObject* parent)
    : QObject(parent), editor_(editor) {
    list_ = new QListView(editor_);
    list_->setObjectName(QStringLiteral("SCP"));
    // The keyboard focus stays in the editor, so typing goes on there and eventFilter() sees the
    // keys that steer the list.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new FormattedItemDelegate(list_));
    model_ = new QStandardItemModel(list_);
    list_->setModel(model_);
    list_->hide();
    connect(list_, &QListView::doubleClicked, this, [this] { complete(); });
    // Single shot, so one dot opens the list at most once; another dot within the half second
    // starts the wait anew.
    trigger_.setSingleShot(true);
    trigger_.setInterval(500);
    connect(&trigger_, &QTimer::timeout, this, &CompletionPopup::open);
    editor_->installEventFilter(this);
}

// An open list is filtered again at once, because shown_ holds indexes into the old items.
void CompletionPopup::setItems(const QList<CompletionItem>& items) {
    items_ = items;
    if (isOpen())
        refilter();
}

bool CompletionPopup::isOpen() const {
    return list_->isVisible();
}

// With no items onEmpty_ is called, if set, and nothing is shown. The list is filtered before it
// is placed, since place() measures the first row.
void CompletionPopup::open() {
    trigger_.stop();
    if (items_.isEmpty()) {
        if (onEmpty_)
            onEmpty_();
        return;
    }
    refilter();
    if (shown_.isEmpty())
        return;
    place();
    list_->show();
    list_->raise();
}

void CompletionPopup::close() {
    trigger_.stop();
    list_->hide();
}

// Walks back from the caret over word bytes. With "foo.ba" and the caret at 6, it stops at the dot
// and returns 4; with no word before the caret it returns the caret position.
int CompletionPopup::wordStart() const {
    // Scintilla positions are byte offsets of the UTF-8 text; a word is ASCII only.
    long pos = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    while (pos > 0) {
        const char c = char(editor_->SendScintilla(QsciScintilla::SCI_GETCHARAT, pos - 1));
        if (!isWordByte(c))
            break;
        --pos;
    }
    return int(pos);
}

QString CompletionPopup::currentWord() const {
    const long start = wordStart();
    const long end = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    QByteArray bytes;
    for (long p = start; p < end; ++p)
        bytes.append(char(editor_->SendScintilla(QsciScintilla::SCI_GETCHARAT, p)));
    // Latin-1 is enough, as wordStart() lets only ASCII bytes into the word.
    return QString::fromLatin1(bytes);
}

// Keeps the entries whose insert text begins with the current word, ignoring case; an empty word
// keeps them all. Rows and shown_ are filled in the same pass and must stay in step.
void CompletionPopup::refilter() {
    const QString word = currentWord();
    shown_.clear();
    model_->clear();
    for (int i = 0; i < items_.size(); ++i) {
        if (!items_[i].insertText.startsWith(word, Qt::CaseInsensitive))
            continue;
        shown_.append(i);
        auto* row = new QStandardItem(items_[i].shownText);
        row->setToolTip(plainFormattedText(items_[i].shownText));
        model_->appendRow(row);
    }
    // Clearing the model dropped the selection, so the first match is selected anew. When nothing
    // matches, the list hides.
    if (!shown_.isEmpty())
        list_->setCurrentIndex(model_->index(0, 0));
    else
        list_->hide();
}

// Anchored to the start of the word and not to the caret, so the list stays put while the word
// grows. It opens one line lower and is four rows high.
void CompletionPopup::place() {
    const long pos = wordStart();
    const int x = int(editor_->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(editor_->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int lineHeight = int(editor_->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL, 0L));
    const int rowHeight = qMax(list_->sizeHintForRow(0), 16);
    const QPoint inEditor = editor_->viewport()->mapTo(editor_, QPoint(x, y + lineHeight));
    list_->setGeometry(inEditor.x(), inEditor.y(), width_, rowHeight * 4 + 2 * list_->frameWidth());
}

void CompletionPopup::complete() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || current.row() >= shown_.size()) {
        close();
        return;
    }
    // The row is turned into an index of items_ through shown_, as the filter may have left
    // entries out.
    const QString insert = items_[shown_[current.row()]].insertText;
    const long end = editor_->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    // Selects the typed part, so that the insertion replaces it and the entry's own upper and
    // lower case wins.
    editor_->SendScintilla(QsciScintilla::SCI_SETSEL, long(wordStart()), end);
    close();
    editor_->replaceSelectedText(insert);
}

// Returning true keeps a key from the editor; returning false lets the editor handle it as usual.
bool CompletionPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Also stops a waiting trigger, so the list does not open after the focus has gone
        // elsewhere.
        close();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
        open();
        return true;
    }
    if (!isOpen()) {
        // The dot itself still reaches the editor, because the filter returns false.
        if (key->text() == QLatin1String("."))
            trigger_.start();
        return false;
    }
    const auto move = [&](int by) {
        // Keeps the selection within the list: with 10 rows and row 8 selected, Page Down aims for
        // 12 and ends at 9.
        const int row = qBound(0, list_->currentIndex().row() + by, int(shown_.size()) - 1);
        list_->setCurrentIndex(model_->index(row, 0));
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Up:
        return move(-1);
    case Qt::Key_Down:
        return move(1);
    case Qt::Key_PageUp:
        return move(-4);
    case Qt::Key_PageDown:
        return move(4);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        complete();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (text.size() == 1 && isTokenEnd(text[0])) {
        // The entry goes in first; the character follows it.
        complete();
        return false;
    }
    // Other keys edit the word; the list follows once the editor has them.
    QTimer::singleShot(0, this, [this] {
        // The list may have been closed before this delayed call runs, and it should not be
        // filtered then.
        if (isOpen())
            refilter();
    });
    return false;
}

} // namespace zymacro
