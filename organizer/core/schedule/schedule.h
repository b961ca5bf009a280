#pragma once
// The schedule of a connection node: five fields separated by single blanks (minute,
// hour, day of month, month, day of week), each "*" or a comma list of numbers. The
// configuration utility cleans each field before it stores it; the launcher matches
// the stored text against the clock.
#include <QByteArray>
#include <QList>

#include <array>

namespace organizer {

enum ScheduleField { sfMinute = 0, sfHour, sfDayOfMonth, sfMonth, sfDayOfWeek };
constexpr int kScheduleFieldCount = 5;

struct ScheduleFieldInfo {
    int minimum;
    int maximum;
    const char* label; // the schedule page's label of the field
};
extern const std::array<ScheduleFieldInfo, kScheduleFieldCount> kScheduleFieldInfos;

// What the schedule page shows for an empty or incomplete schedule.
QList<QByteArray> defaultScheduleFields();

// The stored schedule text as the five fields the page shows: one leading "=" (the
// older files' "scheduled" mark) dropped, the text trimmed, then split at blanks four
// times; the defaults when the text is empty or any field comes out empty.
QList<QByteArray> splitScheduleText(const QByteArray& schedule);
// The five fields, trimmed, joined by single blanks: the stored schedule text.
QByteArray joinScheduleFields(const QList<QByteArray>& fields);

// Cleans one field into a sorted list of numbers within the field's bounds; "*" stays
// "*". Adds one to `corrections` per correction: a part that is not an integer (it
// becomes 100 and is then clamped), a number clamped to a bound, a repeated number
// dropped. A part is an integer when it is an optional "+" or "-" followed by decimal
// digits only, within 32 bits: no blanks, no hexadecimal prefix.
QByteArray CheckScheduleField(const QByteArray& text, ScheduleField field, int& corrections);

// The five fields checked in their order.
struct ScheduleCheck {
    QList<QByteArray> before;
    QList<QByteArray> after;
    std::array<int, kScheduleFieldCount> corrections{};
    int total() const;
};
// Checks the five fields (fewer are taken as empty) and returns what became of them.
ScheduleCheck checkScheduleFields(const QList<QByteArray>& fields);

// The Verify values report: "All fields are entered correctly.", "1 invalid entry
// corrected." or "<n> invalid entries corrected.".
QByteArray scheduleVerifyText(int corrections);
// The report given when applied edits had their schedule corrected: the Verify text,
// then one line per corrected field with its text before and after. Empty when
// nothing was corrected.
QByteArray scheduleCorrectionReport(const ScheduleCheck& check);

// The schedule edits' key filter: Backspace, "*", "," and the digits.
bool isScheduleFieldKey(char key);
// A field's text after a change: just "*" when it holds one.
QByteArray collapseScheduleStar(const QByteArray& text);
// Text pasted or dropped into a field: only "*", "," and the digits are kept, then the
// star rule applies.
QByteArray normalizeScheduleInput(const QByteArray& text);

} // namespace organizer
