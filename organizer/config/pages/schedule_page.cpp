/*
 * Edits a schedule as five text fields and checks them on request. Stored text enters through
 * loadSchedule, which splits it and fills the edits; fields() hands the current texts back as code
 * page bytes. A typed key is filtered in keyPressEvent, while other user edits are cleaned after
 * they happened; both end in userEdited, which enables the Verify button. Texts set by code send
 * no such signal, so loading and verifying do not count as edits.
 */
#include "organizer/config/pages/schedule_page.h"

#include "organizer/shared-ui/user_messages.h"

#include "platform/codec.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace config {

namespace {

// Indexed by the same i as edits_ and kScheduleFieldInfos, so the order here must follow those
// labels.
constexpr const char* kFieldNames[] = {"edtMinute", "edtHour", "edtDayOfMonth", "edtMonth",
                                       "edtDayOfWeek"};

const char kHelpText[] = "Enter numeric values separated by commas or asterisk (*) to represent "
                         "all possible values. No spaces are allowed. \r\n"
                         "For week days 1=Monday ... 7=Sunday";
const char kNoteText[] = "NOTE: To be able running macros according to the schedule make sure "
                         "Wayfold application is executed and appears iconized in Windows "
                         "system tray.";

} // namespace

ScheduleFieldEdit::ScheduleFieldEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited comes for typing, paste, drop and undo alike, never for setText.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Cleaning comes first, so that whoever handles userEdited reads the cleaned text.
        cleanEditedText();
        emit userEdited();
    });
}

void ScheduleFieldEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Backspace, arrows and shortcuts such as Ctrl+V are not typed characters; they skip the
    // filter and go straight to QLineEdit.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        const char key = text.size() == 1 ? text.at(0).toLatin1() : 0;
        if (!organizer::isScheduleFieldKey(key))
            return;
        // Selecting the next character lets QLineEdit replace it: in "12,5" with the caret at 1,
        // typing 3 gives "13,5". At the end of the text nothing is selected and the key is
        // appended.
        if (!hasSelectedText() && overwrite_ && overwrite_() &&
            cursorPosition() < this->text().size())
            setSelection(cursorPosition(), 1);
    }
    QLineEdit::keyPressEvent(event);
}

void ScheduleFieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit entered();
}

void ScheduleFieldEdit::focusOutEvent(QFocusEvent* event) {
    // setText sends no textEdited, so filling in the "*" on leaving the field does not enable
    // Verify.
    if (text().isEmpty())
        setText(QStringLiteral("*"));
    QLineEdit::focusOutEvent(event);
}

void ScheduleFieldEdit::cleanEditedText() {
    const QByteArray typed = platform::toCodePage(text());
    const QByteArray clean = organizer::normalizeScheduleInput(typed);
    // Returning here matters for ordinary typing, because setText would clear the undo history and
    // move the caret to the end.
    if (clean == typed)
        return;
    // Pasted text may carry blanks and letters; "*" takes the whole field.
    const int caret = clean == "*" ? 1 : qMin(cursorPosition(), int(clean.size()));
    // The caret was worked out beforehand, since setText moves it. A caret at 6 in a text cleaned
    // to 4 characters lands at 4.
    setText(QString::fromLatin1(clean));
    setCursorPosition(caret);
}

SchedulePage::SchedulePage(QWidget* parent) : QWidget(parent) {
    disabledLabel_ = new QLabel(QStringLiteral("Scheduled execution is disabled"), this);
    disabledLabel_->setObjectName(QStringLiteral("lbNoSchedule"));
    disabledLabel_->setAlignment(Qt::AlignCenter);

    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("gbSchedule"));
    auto* form = new QFormLayout;
    for (int i = 0; i < organizer::kScheduleFieldCount; ++i) {
        auto* edit = new ScheduleFieldEdit(group_);
        edit->setObjectName(QString::fromLatin1(kFieldNames[i]));
        edits_[i] = edit;
        form->addRow(QString::fromLatin1(organizer::kScheduleFieldInfos[i].label), edit);
        connect(edit, &ScheduleFieldEdit::userEdited, this, [this] {
            verifyButton_->setEnabled(true);
            emit edited();
        });
        connect(edit, &ScheduleFieldEdit::entered, this, &SchedulePage::fieldEntered);
    }
    verifyButton_ = new QPushButton(QStringLiteral("Verify values"), group_);
    verifyButton_->setObjectName(QStringLiteral("bValidate"));
    verifyButton_->setEnabled(false);
    connect(verifyButton_, &QPushButton::clicked, this, [this] { verify(true); });
    auto* help = new QLabel(platform::fromCodePage(kHelpText), group_);
    help->setWordWrap(true);
    auto* note = new QLabel(QString::fromLatin1(kNoteText), group_);
    note->setObjectName(QStringLiteral("lbScheduleNote"));
    note->setWordWrap(true);

    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addLayout(form);
    groupLayout->addWidget(verifyButton_, 0, Qt::AlignLeft);
    groupLayout->addWidget(help);
    groupLayout->addWidget(note);
    groupLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(disabledLabel_);
    layout->addWidget(group_);
    setScheduleShown(false);
}

void SchedulePage::loadSchedule(const QByteArray& schedule) {
    setFields(organizer::splitScheduleText(schedule));
    verifyButton_->setEnabled(false);
}

QList<QByteArray> SchedulePage::fields() const {
    QList<QByteArray> list;
    for (const ScheduleFieldEdit* edit : edits_)
        list.append(platform::toCodePage(edit->text()));
    return list;
}

void SchedulePage::setFields(const QList<QByteArray>& fields) {
    for (int i = 0; i < organizer::kScheduleFieldCount; ++i) {
        // value(i) gives an empty array past the end of the list, so a short list blanks the
        // remaining fields.
        const QString text = platform::fromCodePage(fields.value(i));
        if (edits_[i]->text() != text)
            edits_[i]->setText(text);
    }
}

void SchedulePage::setScheduleShown(bool shown) {
    // Hidden widgets of an unshown page report not visible; keep the state explicitly.
    group_->setVisible(shown);
    disabledLabel_->setVisible(!shown);
    group_->setProperty("scheduleShown", shown);
}

bool SchedulePage::scheduleShown() const {
    return group_->property("scheduleShown").toBool();
}

void SchedulePage::setOverwrite(const std::function<bool()>& overwrite) {
    // Each field keeps the function and asks it at a key press, so a change of mode needs no new
    // call here.
    for (ScheduleFieldEdit* edit : edits_)
        edit->setOverwrite(overwrite);
}

organizer::ScheduleCheck SchedulePage::verify(bool report) {
    organizer::ScheduleCheck check = organizer::checkScheduleFields(fields());
    // The checked texts are written back even when report is false; that silent call leaves the
    // button as it was.
    setFields(check.after);
    if (report) {
        organizer::showMessage(window(), platform::BoxKind::Information,
                               organizer::scheduleVerifyText(check.total()));
        verifyButton_->setEnabled(false);
    }
    return check;
}

} // namespace config
