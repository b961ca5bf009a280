#pragma once
// The building blocks the tabs make their pages from: named controls with the window's
// defaults, the Send group and the log and progress panels.
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kestrum {

// Defaults of the address and port boxes.
inline const QString kModuleIpDefault = QStringLiteral("192.168.1.60");
inline const QString kTelnetPortDefault = QStringLiteral("23");

// The controls of one tab's Send group.
struct SendGroup {
    std::array<QLineEdit*, 3> edits{};
    std::array<QCheckBox*, 3> hexBoxes{};
    std::array<QPushButton*, 3> buttons{};
};

// The log panel of a tab: shown while its pane logs, with the logged byte count.
struct LogPanel {
    QWidget* panel = nullptr;
    QLabel* bytes = nullptr;
};

// A file-sending panel: a progress bar and its "sent/size" label.
struct ProgressPanel {
    QWidget* panel = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* count = nullptr;
};

// A pane window in the fixed-pitch font.
QPlainTextEdit* makeWindow(QWidget* parent, const QString& name, bool readOnly);
QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& icon = QIcon());
QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items, int index,
                    bool editable = false);
QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name = QString());

// A " Send " group of `count` send boxes, each with its "HEX" box and disabled "Send"
// button, named `stem` + "SendEdit1" and so on, placed on `row` of `grid` across
// `columns` columns (all of them by default).
SendGroup makeSendGroup(QWidget* parent, QGridLayout* grid, int row, const QString& stem, int count,
                        int columns = -1);
// The hidden "Logging to file:" panel of a pane, named `stem` + "LogPanel". Its row keeps
// its height while it is hidden, so that starting a log moves nothing on the page.
LogPanel makeLogPanel(QWidget* parent, QGridLayout* grid, int row, const QString& stem);
// A hidden progress panel with its caption.
ProgressPanel makeProgressPanel(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                                const QString& caption);

// Shows `sent` of `size` bytes on a progress panel; the bar's range follows the size, so
// that the value always fits in it. `sent` arrives as a message's word parameter.
void showProgress(const ProgressPanel& progress, std::uintptr_t sent, qint64 size);

} // namespace kestrum
