/*
 * Builds a one-row panel from a fixed caption and a byte count, and hides it at once. Showing the
 * panel and changing its count are independent, so the count keeps its last text while the panel
 * is hidden.
 */
#include "testterm/widgets/log_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kestrum {

LogPanel::LogPanel(QWidget* parent, const QString& stem) : QWidget(parent) {
    setObjectName(stem + QStringLiteral("LogPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Logging to file:"), this));
    m_bytes = new QLabel(QStringLiteral("0 bytes"), this);
    m_bytes->setObjectName(stem + QStringLiteral("LogBytesLabel"));
    layout->addWidget(m_bytes, 1);
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void LogPanel::showLogging(bool on) {
    setVisible(on);
}

void LogPanel::showBytes(std::int64_t bytes) {
    m_bytes->setText(QString::number(bytes) + QStringLiteral(" bytes"));
}

LogPanel* makeLogPanel(QWidget* parent, QGridLayout* grid, int row, const QString& stem) {
    auto* log = new LogPanel(parent, stem);
    // The column span of -1 stretches the panel to the grid's last column.
    grid->addWidget(log, row, 0, 1, -1);
    return log;
}

} // namespace kestrum
