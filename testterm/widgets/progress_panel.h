#pragma once
// A file-sending panel: a progress bar and its "sent/size" count, hidden until a send
// starts.
#include <QWidget>

#include <cstdint>

class QGridLayout;
class QLabel;
class QProgressBar;

namespace kestrum {

class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    // A panel named `name` with its caption (none when empty); the bar and the count are
    // named `barName` and `countName`.
    ProgressPanel(QWidget* parent, const QString& name, const QString& caption,
                  const QString& barName, const QString& countName);

    // Shows `sent` of `size` bytes; the bar's range follows the size, so that the value
    // always fits in it. `sent` arrives as a message's word parameter.
    void showProgress(std::uintptr_t sent, qint64 size);
    // The bar's name for a screen reader.
    void setBarAccessibleName(const QString& name);

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_count = nullptr;
};

// A hidden progress panel with its caption across `row` of `grid`, its bar and count named
// `name` + "Bar" and `name` + "Count".
ProgressPanel* makeProgressPanel(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                                 const QString& caption);

} // namespace kestrum
