#pragma once
// The Schedule page: the five schedule fields of the focused node, their key filter and
// the Verify values button.
#include "organizer/core/schedule/schedule.h"

#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace config {

// One schedule field: takes only digits, "*" and ","; pasted or dropped text is cleaned
// at once; a "*" makes the field just "*"; left empty, it becomes "*".
class ScheduleFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ScheduleFieldEdit(QWidget* parent = nullptr);
    // Overwrite mode: a typed key replaces the character after the caret.
    void setOverwrite(std::function<bool()> overwrite) { overwrite_ = std::move(overwrite); }

signals:
    // The user changed the text.
    void userEdited();
    void entered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void cleanEditedText();
    std::function<bool()> overwrite_;
};

class SchedulePage : public QWidget {
    Q_OBJECT
public:
    explicit SchedulePage(QWidget* parent = nullptr);

    // Shows a stored schedule text (SplitScheduleText); Verify values is disabled.
    void loadSchedule(const QByteArray& schedule);
    QList<QByteArray> fields() const;
    // Writes checked fields back into the edits.
    void setFields(const QList<QByteArray>& fields);
    // The group shows while Scheduled execution is checked; else the "disabled" label.
    void setScheduleShown(bool shown);
    bool scheduleShown() const;
    void setOverwrite(const std::function<bool()>& overwrite);

    // Verify values: checks the five fields and writes them back; with `report` (a user
    // click) tells the result and disables the button.
    organizer::ScheduleCheck verify(bool report);

    ScheduleFieldEdit* field(organizer::ScheduleField f) const { return edits_[f]; }
    QPushButton* verifyButton() const { return verifyButton_; }
    QGroupBox* group() const { return group_; }
    QLabel* disabledLabel() const { return disabledLabel_; }

signals:
    void edited();
    void fieldEntered();

private:
    QGroupBox* group_ = nullptr;
    QLabel* disabledLabel_ = nullptr;
    QPushButton* verifyButton_ = nullptr;
    std::array<ScheduleFieldEdit*, organizer::kScheduleFieldCount> edits_{};
};

} // namespace config
