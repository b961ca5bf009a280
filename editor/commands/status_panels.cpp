/*
 * Shows the editor's state in a row of labels and buttons that other code fills through setters.
 * The panels hold no logic about the document; they display what they are given. The keyboard
 * panel is the exception in that its text combines two separately reported states, the insert mode
 * and the lock keys, so both are remembered and the text is rebuilt when either is set.
 */
#include "editor/commands/status_panels.h"

#include <QStringList>

#include <QLabel>
#include <QToolButton>

namespace zysedit {

namespace {

// The caret panel's width for the usual texts.
constexpr int kCaretPanelWidth = 100;

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("dxSBar"));
    setSizeGripEnabled(false);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("statusMessage"));
    message_->setFixedWidth(200);
    caret_ = new QLabel(this);
    caret_->setObjectName(QStringLiteral("statusCaret"));
    caret_->setFixedWidth(kCaretPanelWidth);
    caret_->setAlignment(Qt::AlignCenter);
    modified_ = new QToolButton(this);
    modified_->setObjectName(QStringLiteral("dxModified"));
    modified_->setText(QStringLiteral("  Modified"));
    modified_->setToolTip(QStringLiteral("  Save changes"));
    modified_->setAutoRaise(true);
    modified_->hide();
    encoding_ = new QToolButton(this);
    encoding_->setObjectName(QStringLiteral("dxBarEncodeingCombo"));
    // A press opens the button's menu at once instead of triggering the button itself.
    encoding_->setPopupMode(QToolButton::InstantPopup);
    encoding_->setAutoRaise(true);
    keyboard_ = new QLabel(this);
    keyboard_->setObjectName(QStringLiteral("statusKeyboard"));
    addWidget(message_);
    addWidget(caret_);
    addWidget(modified_);
    addWidget(encoding_);
    // The only panel with a stretch factor, so it takes the width the others leave.
    addWidget(keyboard_, 1);
}

void StatusPanels::setMessage(const QString& text) {
    message_->setText(text);
}

QString StatusPanels::message() const {
    return message_->text();
}

void StatusPanels::setCaretText(const QString& text) {
    if (caret_->text() == text)
        return;
    caret_->setText(text);
    // A long macro's line and column (or a preview's page count) need more than the
    // panel's usual width. The panel keeps the widest it has been, so that it does not
    // jump back and forth as the caret moves between short and long columns.
    const int margin = caret_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // One digit's width is left free on each side. With a digit of 8 pixels, a text of 110 and no
    // contents margins, 110 + 16 = 126 exceeds the initial 100 and the panel widens to 126; a
    // later text needing 60 leaves it there.
    const int needed = caret_->fontMetrics().horizontalAdvance(text) + 2 * margin +
                       caret_->contentsMargins().left() + caret_->contentsMargins().right();
    if (needed > caret_->width())
        caret_->setFixedWidth(needed);
}

QString StatusPanels::caretText() const {
    return caret_->text();
}

void StatusPanels::showModified(bool visible) {
    modified_->setVisible(visible);
}

void StatusPanels::setEncodingName(const QString& name) {
    encoding_->setText(name);
}

void StatusPanels::setInsertState(bool insert) {
    insert_ = insert;
    showKeyboardState();
}

void StatusPanels::setLockKeys(const platform::LockKeys& keys) {
    locks_ = keys;
    showKeyboardState();
}

void StatusPanels::refreshLockKeys() {
    // A failed reading replaces the earlier state with a default LockKeys, so outdated indicators
    // do not linger.
    setLockKeys(platform::readLockKeys().value_or(platform::LockKeys{}));
}

void StatusPanels::showKeyboardState() {
    QStringList parts;
    if (locks_.caps)
        parts << QStringLiteral("CAPS");
    if (locks_.num)
        parts << QStringLiteral("NUM");
    if (locks_.scroll)
        parts << QStringLiteral("SCRL");
    // The insert state comes last and is always present, so the panel is never empty: caps and num
    // on while overwriting gives "CAPS  NUM  OVR".
    parts << (insert_ ? QStringLiteral("INS") : QStringLiteral("OVR"));
    keyboard_->setText(parts.join(QStringLiteral("  ")));
}

QString StatusPanels::keyboardText() const {
    return keyboard_->text();
}

} // namespace zysedit
