/*
 * Builds the search, replace and confirm-replace dialogs in code and hands their values to the
 * caller. The search and replace dialogs share one build routine and keep their values in the
 * controls, which the getters and setters read and write directly. Accepting passes through
 * done(), which moves the typed text to the top of its history before the dialog closes. The
 * confirm dialog gets its text and position from PlaceNearMatch and is then run by ask(), which
 * takes scripted answers instead of showing a window while box tests are enabled.
 */
#include "organizer/shared-ui/search_dialogs.h"

#include "organizer/shared-ui/search_options.h"
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace organizer {

namespace {

QComboBox* historyCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Enter must not add entries by itself: the list changes only through setHistoryOf and
    // moveTextToHistoryTop, which keep its order.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(search_history::kMaxEntries);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// The answers still to be given by ask(), and the question and window rectangle of each call it
// has recorded.
struct ConfirmTestState {
    QList<TConfirmReplaceDialog::Answer> script;
    QStringList questions;
    QList<QRect> placements;
};

// One state serves all confirm dialogs and lasts until clear(), so answers left over from one test
// would reach the next.
ConfirmTestState& confirmTest() {
    static ConfirmTestState state;
    return state;
}

} // namespace

TTextSearchDialog::TTextSearchDialog(QWidget* owner) : TTextSearchDialog(owner, false) {}

TTextSearchDialog::TTextSearchDialog(QWidget* owner, bool withReplace) : QDialog(owner) {
    // The desktop's general font stands in for the icon-title font.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The font is set first because build() ends by measuring the controls.
    build(withReplace);
}

void TTextSearchDialog::build(bool withReplace) {
    setWindowTitle(withReplace ? QStringLiteral("Replace text") : QStringLiteral("Search Text"));
    // The window keeps a fixed size and loses the "?" button of its title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* texts = new QGridLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Search for"), this);
    cbSearchText = historyCombo(this);
    searchLabel->setBuddy(cbSearchText);
    texts->addWidget(searchLabel, 0, 0);
    texts->addWidget(cbSearchText, 0, 1);
    if (withReplace) {
        auto* replaceLabel = new QLabel(QStringLiteral("&Replace with"), this);
        cbReplaceTextSlot = historyCombo(this);
        replaceLabel->setBuddy(cbReplaceTextSlot);
        texts->addWidget(replaceLabel, 1, 0);
        texts->addWidget(cbReplaceTextSlot, 1, 1);
    }
    top->addLayout(texts);

    auto* groups = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral(" Options "), this);
    auto* optionsLayout = new QVBoxLayout(options);
    cbSearchCaseSensitive = new QCheckBox(QStringLiteral("C&ase sensitivity"), options);
    cbSearchWholeWords = new QCheckBox(QStringLiteral("&Whole words only"), options);
    cbSearchFromCursor = new QCheckBox(QStringLiteral("Search from &caret"), options);
    cbSearchSelectedOnly = new QCheckBox(QStringLiteral("Selected &text only"), options);
    cbRegularExpression = new QCheckBox(QStringLiteral("&Regular expression"), options);
    for (QCheckBox* box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor,
                           cbSearchSelectedOnly, cbRegularExpression})
        optionsLayout->addWidget(box);
    groups->addWidget(options);

    rgSearchDirection = new QGroupBox(QStringLiteral(" Direction "), this);
    auto* directionLayout = new QVBoxLayout(rgSearchDirection);
    // Radio buttons with the same parent exclude each other, so both must be children of this
    // group box.
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbForward->setChecked(true);
    directionLayout->addWidget(rbForward);
    directionLayout->addWidget(rbBackward);
    directionLayout->addStretch();
    groups->addWidget(rgSearchDirection, 0);
    top->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);

    // The replace dialog is 30 pixels higher for its second text row. This is a minimum that
    // fitToContents may exceed.
    designedSize_ = QSize(332, withReplace ? 210 : 180);
    fitToContents();
}

// Takes the larger of the designed size and the layout's need in each direction: 332 x 180 against
// a need of 300 x 220 gives 332 x 220. Without a layout it does nothing, since a font change can
// arrive from the constructor before build() has run.
void TTextSearchDialog::fitToContents() {
    // The designed client size suits the original's small font; here every control keeps
    // the room its font and style need, so that no option box is squeezed or clipped.
    if (QLayout* top = layout()) {
        // The layout caches its size hints; they are dropped and worked out again so that a new
        // font or style counts.
        top->invalidate();
        top->activate();
        setFixedSize(designedSize_.expandedTo(top->totalSizeHint()));
    }
}

// The fixed size would otherwise stay at the measure of the old font or style. The base class
// handles the event first.
void TTextSearchDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToContents();
}

bool TTextSearchDialog::Backward() const {
    return rbBackward->isChecked();
}
// Checks the wanted button and lets the group uncheck the other one; unchecking the checked button
// of an exclusive group would have no effect.
void TTextSearchDialog::setBackward(bool on) {
    (on ? rbBackward : rbForward)->setChecked(true);
}
bool TTextSearchDialog::MatchCase() const {
    return cbSearchCaseSensitive->isChecked();
}
void TTextSearchDialog::setMatchCase(bool on) {
    cbSearchCaseSensitive->setChecked(on);
}
bool TTextSearchDialog::FromCaret() const {
    return cbSearchFromCursor->isChecked();
}
void TTextSearchDialog::setFromCaret(bool on) {
    cbSearchFromCursor->setChecked(on);
}
bool TTextSearchDialog::SelectionOnly() const {
    return cbSearchSelectedOnly->isChecked();
}
void TTextSearchDialog::setSelectionOnly(bool on) {
    cbSearchSelectedOnly->setChecked(on);
}
bool TTextSearchDialog::WholeWord() const {
    return cbSearchWholeWords->isChecked();
}
void TTextSearchDialog::setWholeWord(bool on) {
    cbSearchWholeWords->setChecked(on);
}
bool TTextSearchDialog::RegExp() const {
    return cbRegularExpression->isChecked();
}
void TTextSearchDialog::setRegExp(bool on) {
    cbRegularExpression->setChecked(on);
}
QString TTextSearchDialog::SearchFor() const {
    return cbSearchText->currentText();
}
// Changes only the edit field; the text enters the history when the dialog is accepted.
void TTextSearchDialog::setSearchFor(const QString& text) {
    cbSearchText->setEditText(text);
}
QString TTextSearchDialog::SearchForHistory() const {
    return historyOf(cbSearchText);
}
void TTextSearchDialog::setSearchForHistory(const QString& history) {
    setHistoryOf(cbSearchText, history);
}

// Reads the list and not the edit field, so a text still being typed is left out. Entries past
// kMaxEntries are dropped.
QString TTextSearchDialog::historyOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count() && i < search_history::kMaxEntries; ++i)
        items << combo->itemText(i);
    return search_history::toText(items);
}

void TTextSearchDialog::setHistoryOf(QComboBox* combo, const QString& history) {
    // clear() empties the edit field too, and adding items to an empty combo box selects the
    // first, so the text being edited is saved and put back.
    const QString editing = combo->currentText();
    combo->clear();
    combo->addItems(search_history::fromText(history));
    combo->setEditText(editing);
}

// Rebuilds the list with the current text pushed to the top. An empty text leaves the history
// unchanged, and the text is read before clear() because that wipes it.
void TTextSearchDialog::moveTextToHistoryTop(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    combo->clear();
    combo->addItems(search_history::pushToTop(items, text));
    combo->setEditText(text);
}

void TTextSearchDialog::FormCloseQuery() {
    moveTextToHistoryTop(cbSearchText);
}

// accept() and reject() both end here, so OK and the Enter key are covered alike, while cancelling
// leaves the history untouched. The history is updated before the base class closes the dialog, so
// a caller finds it ready when exec() returns.
void TTextSearchDialog::done(int result) {
    if (result == QDialog::Accepted)
        FormCloseQuery();
    QDialog::done(result);
}

TTextReplaceDialog::TTextReplaceDialog(QWidget* owner) : TTextSearchDialog(owner, true) {
    // The base constructor has already built this combo box, as it was called with `true`; the
    // methods below depend on that.
    cbReplaceText = cbReplaceTextSlot;
}

QString TTextReplaceDialog::ReplaceWith() const {
    return cbReplaceText->currentText();
}
void TTextReplaceDialog::setReplaceWith(const QString& text) {
    cbReplaceText->setEditText(text);
}
QString TTextReplaceDialog::ReplaceHistory() const {
    return historyOf(cbReplaceText);
}
void TTextReplaceDialog::setReplaceHistory(const QString& history) {
    setHistoryOf(cbReplaceText, history);
}

// Runs the search text's step first, then does the same for the replacement; an empty replacement
// is not recorded.
void TTextReplaceDialog::FormCloseQuery() {
    TTextSearchDialog::FormCloseQuery();
    moveTextToHistoryTop(cbReplaceText);
}

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Confirm replace"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    lblConfirmation = new QLabel(this);
    lblConfirmation->setWordWrap(true);
    row->addWidget(icon, 0);
    row->addWidget(lblConfirmation, 1);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btnYes = new QPushButton(QStringLiteral("&Yes"), this);
    btnNo = new QPushButton(QStringLiteral("&No"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnYesToAll = new QPushButton(QStringLiteral("Yes to &all"), this);
    btnYes->setDefault(true);
    const std::pair<QPushButton*, Answer> answers[] = {
        {btnYes, Yes}, {btnNo, No}, {btnCancel, Cancel}, {btnYesToAll, YesToAll}};
    for (const auto& [button, answer] : answers) {
        buttons->addWidget(button);
        // The result code is the answer plus one, because QDialog uses 0 for a rejected dialog and
        // an answer of value 0 would look the same. ask() takes the one off again.
        connect(button, &QPushButton::clicked, this, [this, a = answer] { done(a + 1); });
    }
    top->addLayout(buttons);
    setFixedSize(328, 98);
}

// Sets the question and moves the window beside the match: `below` and `top` are the lower and
// upper edge to keep clear of, `x` the wanted left edge, all in the coordinates of `area`. Call it
// before ask(), which shows or records the dialog where it stands.
void TConfirmReplaceDialog::PlaceNearMatch(const QRect& area, int x, const QString& text, int below,
                                           int top) {
    lblConfirmation->setText(QStringLiteral("Replace this occurence of \"") + text +
                             QStringLiteral("\"?"));
    // The whole window, frame included, must keep clear of the match line: move() places
    // the frame's corner.
    const int w = frameGeometry().width();
    const int h = frameGeometry().height();
    int left;
    if (w >= area.width()) {
        // A window wider than the area sticks out equally on both sides: 328 in an area of 300
        // starts 14 pixels left of it.
        left = area.left() + (area.width() - w) / 2;
    } else {
        // Starts at the match and moves left only as far as the right edge demands: with an area
        // from 0 to 1000 and a width of 328, x 800 becomes 672.
        left = x;
        if (left + w > area.left() + area.width())
            left = area.left() + area.width() - w;
    }
    // Below the match unless that lies in the last third of the area, then above it, with 4 pixels
    // between. In an area from 0 to 900 the limit is 600: `below` 500 gives 504, while `below` 620
    // with `top` 600 and a height of 98 gives 498.
    const int y = below > area.top() + 2 * area.height() / 3 ? top - h - 4 : below + 4;
    move(left, y);
}

// Runs the dialog and returns the user's answer. While box tests are enabled nothing is shown: the
// question and position are recorded, and the next scripted answer is used up, or Yes is given
// when the script is empty.
TConfirmReplaceDialog::Answer TConfirmReplaceDialog::ask() {
    if (platform::box_test::enabled()) {
        ConfirmTestState& state = confirmTest();
        state.questions << lblConfirmation->text();
        state.placements << QRect(pos(), size());
        return state.script.isEmpty() ? Yes : state.script.takeFirst();
    }
    const int result = exec();
    // A result outside the range of the four buttons, such as the 0 from Escape or from closing
    // the window, counts as Cancel.
    return result >= Yes + 1 && result <= YesToAll + 1 ? Answer(result - 1) : Cancel;
}

namespace confirm_replace_test {
// Appends to the script, so the answers of several calls are given in the order they were added.
void answer(std::initializer_list<TConfirmReplaceDialog::Answer> next) {
    for (auto a : next)
        confirmTest().script << a;
}
QStringList questions() {
    return confirmTest().questions;
}
QList<QRect> placements() {
    return confirmTest().placements;
}
// Drops unused answers together with the recorded questions and positions.
void clear() {
    confirmTest() = ConfirmTestState{};
}
} // namespace confirm_replace_test

} // namespace organizer
