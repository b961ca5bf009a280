#pragma once
// The Popup page: the pop-up text the launcher shows before a run, or the label saying
// that pop-ups are disabled.
#include <QWidget>

class QLabel;
class QsciScintilla;

namespace config {

class PopupPage : public QWidget {
    Q_OBJECT
public:
    explicit PopupPage(QWidget* parent = nullptr);

    QsciScintilla* editor() const { return editor_; }
    QLabel* disabledLabel() const { return disabledLabel_; }
    // With pop-ups disabled (setting "NoPopups") the editor gives way to the label.
    void setPopupsShown(bool shown);

private:
    QLabel* disabledLabel_ = nullptr;
    QsciScintilla* editor_ = nullptr;
};

} // namespace config
