/*
 * Converts schedules between stored text and five fields, and corrects what the user typed.
 * splitScheduleText and joinScheduleFields are the two directions of the conversion.
 * checkScheduleFields runs CheckScheduleField over the five fields and keeps the texts before and
 * after with a count per field, from which the report is built. Field order is shared by the
 * ScheduleField values, the bounds table and these lists, so they must change together.
 */
#include "organizer/core/schedule/schedule.h"

#include "organizer/core/tree/text_coding.h"

#include <algorithm>
#include <vector>

namespace organizer {

const std::array<ScheduleFieldInfo, kScheduleFieldCount> kScheduleFieldInfos = {{
    {0, 59, "Minute (0..59)"},
    {0, 23, "Hour (0..23)"},
    {1, 31, "Day of the month (1..31)"},
    {1, 12, "Month (1..12)"},
    {1, 7, "Day of the week (1..7)"},
}};

QList<QByteArray> defaultScheduleFields() {
    return {"0", "0", "1", "*", "*"};
}

QList<QByteArray> splitScheduleText(const QByteArray& schedule) {
    QByteArray rest = schedule.startsWith('=') ? schedule.mid(1) : schedule;
    rest = trimText(rest);
    if (rest.isEmpty())
        return defaultScheduleFields();
    QList<QByteArray> fields;
    // Four splits leave the remainder to the fifth field, so "1 2 3 4 5 6" ends in "5 6". Two
    // blanks in a row produce an empty field, and "5 6" leaves three empty ones; both give the
    // defaults.
    for (int i = 0; i < kScheduleFieldCount - 1; ++i) {
        const qsizetype blank = rest.indexOf(' ');
        if (blank < 0) {
            fields.append(trimText(rest));
            rest.clear();
        } else {
            fields.append(trimText(rest.left(blank)));
            rest = rest.mid(blank + 1);
        }
    }
    fields.append(trimText(rest));
    for (const QByteArray& field : fields)
        if (field.isEmpty())
            return defaultScheduleFields();
    return fields;
}

// An empty field leaves two adjacent blanks or a blank at an end, and splitScheduleText then reads
// the text back as the defaults.
QByteArray joinScheduleFields(const QList<QByteArray>& fields) {
    QList<QByteArray> trimmed;
    for (const QByteArray& field : fields)
        trimmed.append(trimText(field));
    return trimmed.join(' ');
}

namespace {

// Optional sign, then decimal digits only, within 32 bits.
bool parseScheduleNumber(const QByteArray& part, int& number) {
    qsizetype digits = 0;
    if (part.startsWith('+') || part.startsWith('-'))
        digits = 1;
    if (digits == part.size())
        return false;
    // Checked by hand because toInt also accepts surrounding blanks; after this loop it can only
    // fail on a number beyond 32 bits.
    for (qsizetype i = digits; i < part.size(); ++i)
        if (part[i] < '0' || part[i] > '9')
            return false;
    bool ok = false;
    number = part.toInt(&ok, 10);
    return ok;
}

} // namespace

QByteArray CheckScheduleField(const QByteArray& text, ScheduleField field, int& corrections) {
    // One star anywhere settles the field without counting a correction: "5,*,x" becomes "*".
    if (text.contains('*'))
        return "*";
    const ScheduleFieldInfo& bounds = kScheduleFieldInfos[field];
    // Every part ends at a ","; the text gets one more, so an empty text is one empty part.
    std::vector<int> numbers;
    for (const QByteArray& part : text.split(',')) {
        int number = 0;
        if (!parseScheduleNumber(part, number)) {
            // 100 lies above the maximum of all five fields, so a bad part is clamped below and
            // counts twice: once here, once there.
            number = 100;
            ++corrections;
        }
        numbers.push_back(number);
    }
    // Sorting puts equal numbers side by side, which the duplicate test relies on. For minutes,
    // "5,5,x,70" becomes 5,5,70,100; the last two clamp to 59, one 5 is dropped, and the result is
    // "5,59,59" with four corrections.
    std::sort(numbers.begin(), numbers.end());
    // From the last to the first: a clamped number is not compared with its neighbour,
    // so two values clamped to one bound both stay.
    for (qsizetype i = qsizetype(numbers.size()) - 1; i >= 0; --i) {
        int& number = numbers[size_t(i)];
        if (number < bounds.minimum) {
            number = bounds.minimum;
            ++corrections;
        } else if (number > bounds.maximum) {
            number = bounds.maximum;
            ++corrections;
        } else if (i > 0 && number == numbers[size_t(i - 1)]) {
            // Walking downwards keeps the remaining indexes valid after the erase. `number` refers
            // into the vector and must not be used past this point.
            numbers.erase(numbers.begin() + i);
            ++corrections;
        }
    }
    QList<QByteArray> parts;
    for (int number : numbers)
        parts.append(QByteArray::number(number));
    return parts.join(',');
}

int ScheduleCheck::total() const {
    int sum = 0;
    for (int n : corrections)
        sum += n;
    return sum;
}

ScheduleCheck checkScheduleFields(const QList<QByteArray>& fields) {
    ScheduleCheck check;
    for (int i = 0; i < kScheduleFieldCount; ++i) {
        // value() gives an empty text for a missing field, which is then corrected like any bad
        // part; fields beyond the fifth are ignored.
        const QByteArray text = fields.value(i);
        check.before.append(text);
        check.after.append(CheckScheduleField(text, ScheduleField(i), check.corrections[i]));
    }
    return check;
}

QByteArray scheduleVerifyText(int corrections) {
    if (corrections == 0)
        return "All fields are entered correctly.";
    if (corrections == 1)
        return "1 invalid entry corrected.";
    return QByteArray::number(corrections) + " invalid entries corrected.";
}

QByteArray scheduleCorrectionReport(const ScheduleCheck& check) {
    if (check.total() == 0)
        return {};
    QByteArray report = "Schedule: " + scheduleVerifyText(check.total());
    for (int i = 0; i < kScheduleFieldCount; ++i) {
        // Goes by the count, not by comparing texts: "3,1" sorted to "1,3" or "+5" rewritten as
        // "5" is not reported.
        if (check.corrections[i] == 0)
            continue;
        report += "\r";
        report += kScheduleFieldInfos[i].label;
        report += ": \"" + check.before[i] + "\" became \"" + check.after[i] + "\"";
    }
    return report;
}

bool isScheduleFieldKey(char key) {
    return key == '\b' || key == '*' || key == ',' || (key >= '0' && key <= '9');
}

QByteArray collapseScheduleStar(const QByteArray& text) {
    return text.contains('*') ? QByteArray("*") : text;
}

QByteArray normalizeScheduleInput(const QByteArray& text) {
    QByteArray kept;
    for (char c : text)
        if (c != '\b' && isScheduleFieldKey(c))
            kept.append(c);
    return collapseScheduleStar(kept);
}

} // namespace organizer
