#pragma once
// The completion list of the macro editors: a list under the caret that offers the
// entries of the completion file, limited to those that begin with the word before the
// caret. It opens on Ctrl+Space and a moment after a "." is typed; Enter, Tab or one of
// the end-of-token characters "()[]<>. " inserts the chosen entry's insert text in place
// of that word. The shown texts carry formatting commands (\color{...}, \style{...},
// \column{}), which the list draws.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>

class QListView;
class QStandardItemModel;
class QsciScintilla;

namespace zymacro {

// One run of a formatted item text.
struct FormattedRun {
    QString text;
    QColor color; // invalid: the list's text colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int column = 0; // the column the run belongs to (\column{} moves to the next)
    bool operator==(const FormattedRun&) const = default;
};
// Splits a shown text at its formatting commands. Unknown commands are dropped.
QList<FormattedRun> parseFormattedText(const QString& text);
// The text without its commands.
QString plainFormattedText(const QString& text);

// Draws the formatted item texts.
class FormattedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

struct CompletionItem {
    QString insertText;
    QString shownText;
};

class CompletionPopup : public QObject {
    Q_OBJECT
public:
    explicit CompletionPopup(QsciScintilla* editor, QObject* parent = nullptr);

    void setItems(const QList<CompletionItem>& items);
    int itemCount() const { return int(items_.size()); }
    void setListWidth(int width) { width_ = width; }
    // Called instead of opening when there are no items at all.
    void setEmptyListHandler(std::function<void()> handler) { onEmpty_ = std::move(handler); }
    // The delay between a typed "." and the list.
    void setTriggerDelay(int ms) { trigger_.setInterval(ms); }

    void open();
    void close();
    bool isOpen() const;
    // Inserts the current entry in place of the word before the caret.
    void complete();
    QListView* list() const { return list_; }
    // The entries the list shows now (indexes into the items).
    QList<int> shownItems() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The word before the caret: its start as a byte position, and its text.
    int wordStart() const;
    QString currentWord() const;
    void refilter();
    void place();

    QsciScintilla* editor_;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QList<CompletionItem> items_;
    QList<int> shown_;
    QTimer trigger_;
    int width_ = 600;
    std::function<void()> onEmpty_;
};

} // namespace zymacro
