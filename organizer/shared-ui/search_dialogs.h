#pragma once
// The search, replace and replace-confirmation dialogs shared by the configuration utility
// and the macro editor.
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QGroupBox;
class QPushButton;

namespace organizer {

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* owner = nullptr);

    bool Backward() const;
    void setBackward(bool on);
    bool MatchCase() const;
    void setMatchCase(bool on);
    bool FromCaret() const;
    void setFromCaret(bool on);
    bool SelectionOnly() const;
    void setSelectionOnly(bool on);
    bool WholeWord() const;
    void setWholeWord(bool on);
    bool RegExp() const;
    void setRegExp(bool on);
    QString SearchFor() const;
    void setSearchFor(const QString& text);
    // At most the first ten entries, joined by CR LF; writing replaces the entries by the
    // lines of the text and keeps the text being edited.
    QString SearchForHistory() const;
    void setSearchForHistory(const QString& history);

    QComboBox* cbSearchText;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbSearchSelectedOnly;
    QCheckBox* cbRegularExpression;
    QGroupBox* rgSearchDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void done(int result) override;

protected:
    TTextSearchDialog(QWidget* owner, bool withReplace);
    // Closing with OK moves the texts to the top of their histories.
    virtual void FormCloseQuery();
    static void moveTextToHistoryTop(QComboBox* combo);
    static QString historyOf(const QComboBox* combo);
    static void setHistoryOf(QComboBox* combo, const QString& history);

    QComboBox* cbReplaceTextSlot = nullptr;

    void changeEvent(QEvent* event) override;

private:
    void build(bool withReplace);
    // The designed size, grown where the desktop's font and check boxes need more room.
    void fitToContents();

    QSize designedSize_;
};

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* owner = nullptr);

    QString ReplaceWith() const;
    void setReplaceWith(const QString& text);
    QString ReplaceHistory() const;
    void setReplaceHistory(const QString& history);

    QComboBox* cbReplaceText;

protected:
    void FormCloseQuery() override;
};

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Answer { Yes, No, Cancel, YesToAll };

    explicit TConfirmReplaceDialog(QWidget* owner = nullptr);

    // Sets the question for `text` and places the dialog beside the match: `area` is the
    // main window's client area, `x` the match's left edge, `top` its top and `below` the
    // top of the next line, all in screen co-ordinates.
    void PlaceNearMatch(const QRect& area, int x, const QString& text, int below, int top);
    // Shows the dialog modally and returns the answer; closing it is Cancel. In the
    // message-box test mode the answer comes from confirm_replace_test instead.
    Answer ask();

    QLabel* lblConfirmation;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnCancel;
    QPushButton* btnYesToAll;
};

// Scripted answers for the confirmation dialog while message boxes run in test mode;
// with the script used up, the default button (Yes) answers.
namespace confirm_replace_test {
void answer(std::initializer_list<TConfirmReplaceDialog::Answer> next);
QStringList questions(); // the label texts asked so far
QList<QRect> placements();
void clear();
} // namespace confirm_replace_test

} // namespace organizer
