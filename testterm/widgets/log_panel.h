#pragma once
// The "Logging to file:" panel of a pane: hidden until the pane logs, then showing the
// number of bytes the log file holds. Its row keeps its height while it is hidden, so that
// starting a log moves nothing on the page.
#include "testterm/core/panes/terminal_view.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace kestrum {

class LogPanel : public QWidget, public LogIndicator {
    Q_OBJECT
public:
    // Named `stem` + "LogPanel", its count `stem` + "LogBytesLabel".
    LogPanel(QWidget* parent, const QString& stem);

    void showLogging(bool on) override;
    // "<bytes> bytes".
    void showBytes(std::int64_t bytes) override;

private:
    QLabel* m_bytes = nullptr;
};

// A log panel placed across `row` of `grid`.
LogPanel* makeLogPanel(QWidget* parent, QGridLayout* grid, int row, const QString& stem);

} // namespace kestrum
