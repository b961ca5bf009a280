/*
 * Puts five check boxes in a row and translates between them and the node rules' structs.
 * showStates() writes enabled and checked states into the boxes, boxes() reads the checks back,
 * and user clicks leave as one of two signals. Nothing is stored beside the boxes themselves.
 */
#include "organizer/config/pages/option_boxes.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace config {

OptionBoxes::OptionBoxes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnOptions"));
    auto* layout = new QHBoxLayout(this);
    const auto add = [&](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    };
    snippet_ = add("cbSnippet", "Snippet");
    orphan_ = add("cbOrphan", "Orphan");
    logSession_ = add("cbLogSession", "Log session");
    scheduled_ = add("cbSchedule", "Scheduled execution");
    hidden_ = add("cbHide", "Hide from Popup menu");
    layout->addStretch(1);
    // clicked comes only from the user (mouse or key), never from setChecked.
    for (QCheckBox* box : {snippet_, orphan_, logSession_, hidden_})
        connect(box, &QCheckBox::clicked, this, &OptionBoxes::flagClicked);
    // Kept apart from the loop because its signal passes on the new checked state, which
    // flagClicked drops.
    connect(scheduled_, &QCheckBox::clicked, this, &OptionBoxes::scheduleClicked);
}

// Enabled and checked are independent: a box given enabled false and checked true is greyed, yet
// boxes() still reports it as true.
void OptionBoxes::showStates(const organizer::NodeBoxStates& s) {
    const auto set = [](QCheckBox* box, bool enabled, bool checked) {
        box->setEnabled(enabled);
        box->setChecked(checked);
    };
    set(snippet_, s.enabled.snippet, s.checked.snippet);
    set(orphan_, s.enabled.orphan, s.checked.orphan);
    set(logSession_, s.enabled.logSession, s.checked.logSession);
    set(scheduled_, s.enabled.scheduled, s.checked.scheduled);
    set(hidden_, s.enabled.hidden, s.checked.hidden);
}

organizer::NodeBoxes OptionBoxes::boxes() const {
    organizer::NodeBoxes b;
    b.snippet = snippet_->isChecked();
    b.orphan = orphan_->isChecked();
    b.logSession = logSession_->isChecked();
    b.scheduled = scheduled_->isChecked();
    b.hidden = hidden_->isChecked();
    return b;
}

} // namespace config
