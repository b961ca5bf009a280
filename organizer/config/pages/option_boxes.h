#pragma once
// The node option boxes below the pages ("pnOptions"): Snippet, Orphan, Log session,
// Scheduled execution and Hide from Popup menu.
#include "organizer/core/tree/node_rules.h"

#include <QWidget>

class QCheckBox;

namespace config {

class OptionBoxes : public QWidget {
    Q_OBJECT
public:
    explicit OptionBoxes(QWidget* parent = nullptr);

    // Enabled and checked states as ShowNodeFlags gives them.
    void showStates(const organizer::NodeBoxStates& states);
    organizer::NodeBoxes boxes() const;
    quint8 flags() const { return organizer::flagsFromBoxes(boxes()); }

    QCheckBox* snippet() const { return snippet_; }
    QCheckBox* orphan() const { return orphan_; }
    QCheckBox* logSession() const { return logSession_; }
    QCheckBox* scheduled() const { return scheduled_; }
    QCheckBox* hidden() const { return hidden_; }

signals:
    // The user clicked Snippet, Orphan, Log session or Hide from Popup menu.
    void flagClicked();
    // The user clicked Scheduled execution.
    void scheduleClicked(bool checked);

private:
    QCheckBox* snippet_ = nullptr;
    QCheckBox* orphan_ = nullptr;
    QCheckBox* logSession_ = nullptr;
    QCheckBox* scheduled_ = nullptr;
    QCheckBox* hidden_ = nullptr;
};

} // namespace config
