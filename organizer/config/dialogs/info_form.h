#pragma once
// File > Info: the statistics of the open connection file and tree. Created at start,
// shown modally; the values are filled each time the window is activated.
#include "organizer/core/tree/connection_tree.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QLabel;

namespace config {

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    // What the window reports on: the tree and the current file ("" when unsaved).
    struct Source {
        const organizer::ConnectionTree* tree = nullptr;
        QString currentFile;
    };
    std::function<Source()> source;

    // FormActivate: fills every value from the source.
    void FormActivate();

    // The value shown beside a caption ("File Name:", "Number of Tree Nodes:", ...).
    QString valueOf(const QString& caption) const;
    QLabel* valueLabel(const QString& caption) const { return values_.value(caption); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMap<QString, QLabel*> values_;
};

} // namespace config
