/*
 * Shows a modal QMessageBox built from the suite's own button sets and kinds, and turns the button
 * Qt reports back into a BoxResult. The order of a button set is what gives the 1-based positions
 * their meaning, for the default button in the real box and in test mode alike. In test mode the
 * call returns before any widget is made, after recording the request in a state that all callers
 * in the program share.
 */
#include "platform/widgets/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {

namespace {

// Answers are taken from the front of the script as boxes come up; records grow at the end, so the
// newest is last.
struct TestState {
    bool enabled = false;
    QList<BoxResult> script;
    QList<BoxRecord> records;
};

TestState& testState() {
    static TestState state;
    return state;
}

std::vector<BoxResult> buttonSet(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return {BoxResult::Ok};
    case BoxButtons::OkCancel:
        return {BoxResult::Ok, BoxResult::Cancel};
    case BoxButtons::YesNo:
        return {BoxResult::Yes, BoxResult::No};
    case BoxButtons::YesNoCancel:
        return {BoxResult::Yes, BoxResult::No, BoxResult::Cancel};
    case BoxButtons::RetryCancel:
        return {BoxResult::Retry, BoxResult::Cancel};
    case BoxButtons::AbortRetryIgnore:
        return {BoxResult::Abort, BoxResult::Retry, BoxResult::Ignore};
    }
    return {BoxResult::Ok};
}

QMessageBox::StandardButton standardButton(BoxResult r) {
    switch (r) {
    case BoxResult::Ok:
        return QMessageBox::Ok;
    case BoxResult::Cancel:
        return QMessageBox::Cancel;
    case BoxResult::Abort:
        return QMessageBox::Abort;
    case BoxResult::Retry:
        return QMessageBox::Retry;
    case BoxResult::Ignore:
        return QMessageBox::Ignore;
    case BoxResult::Yes:
        return QMessageBox::Yes;
    case BoxResult::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(BoxKind kind) {
    switch (kind) {
    case BoxKind::Plain:
        return QMessageBox::NoIcon;
    case BoxKind::Error:
        return QMessageBox::Critical;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// For YesNoCancel, position 2 gives No; 0 or 4 lies outside the set and gives its first button,
// Yes.
BoxResult boxButtonAt(BoxButtons buttons, int position) {
    const auto set = buttonSet(buttons);
    if (position < 1 || position > static_cast<int>(set.size()))
        return set.front();
    return set[position - 1];
}

BoxResult messageBox(QWidget* parent, const QString& text, const QString& caption, BoxKind kind,
                     BoxButtons buttons, int defaultButton) {
    TestState& state = testState();
    if (state.enabled) {
        // The record keeps the text as the caller passed it, before any line breaks are changed.
        state.records.append({kind, caption, text, buttons, defaultButton});
        if (!state.script.isEmpty())
            return state.script.takeFirst();
        return boxButtonAt(buttons, defaultButton);
    }

    // Texts break their lines the Windows way, with CR or CR LF.
    QString shown = text;
    // The pairs must go first: replacing single CRs before them would turn "a\r\nb" into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const auto set = buttonSet(buttons);
    QMessageBox box(icon(kind), caption, shown, QMessageBox::NoButton, parent);
    for (BoxResult r : set)
        box.addButton(standardButton(r));
    box.setDefaultButton(standardButton(boxButtonAt(buttons, defaultButton)));
    // box.button() finds only buttons already added, so this has to come after the loop that adds
    // them.
    box.setEscapeButton(box.button(standardButton(closedBoxResult(buttons))));
    // What a box says can be selected and copied (an address, a file name).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // For a standard button, exec() returns its enum value, which the loop below matches against
    // the set to get back to a BoxResult.
    const int chosen = box.exec();
    for (BoxResult r : set)
        if (chosen == standardButton(r))
            return r;
    return closedBoxResult(buttons);
}

namespace box_test {
void enable() {
    testState().enabled = true;
}
// Drops the script and the records along with the mode, so nothing carries over into the next
// test.
void disable() {
    testState() = TestState{};
}
bool enabled() {
    return testState().enabled;
}
void answer(BoxResult next) {
    testState().script.append(next);
}
void answer(std::initializer_list<BoxResult> next) {
    for (BoxResult r : next)
        testState().script.append(r);
}
QList<BoxRecord> records() {
    return testState().records;
}
// With nothing recorded, a plain empty box with an Ok button stands for the last one.
BoxRecord last() {
    const auto& r = testState().records;
    return r.isEmpty() ? BoxRecord{BoxKind::Plain, {}, {}, BoxButtons::Ok, 1} : r.last();
}
// Unlike disable(), leaves the mode as it is.
void clear() {
    testState().records.clear();
    testState().script.clear();
}
} // namespace box_test

} // namespace platform
