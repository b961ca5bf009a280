/*
 * Shows a transfer as a bar and a count, both refreshed by one showProgress call. The byte counts
 * may be wider than int, so they are clamped before they reach the bar. The factory function hides
 * the panel and places it in a grid; the constructor alone does neither.
 */
#include "testterm/widgets/progress_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <climits>

namespace kestrum {

ProgressPanel::ProgressPanel(QWidget* parent, const QString& name, const QString& caption,
                             const QString& barName, const QString& countName)
    : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, this));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(barName);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar, 1);
    m_count = new QLabel(QStringLiteral("0/0"), this);
    m_count->setObjectName(countName);
    layout->addWidget(m_count);
}

void ProgressPanel::showProgress(std::uintptr_t sent, qint64 size) {
    // The bar works in int.
    const int value =
        sent > static_cast<std::uintptr_t>(INT_MAX) ? INT_MAX : static_cast<int>(sent);
    // The maximum is at least 1, because a range of 0 to 0 turns the bar into a busy indicator,
    // and at least the value: 0 of 0 gives 1, and 120 of 100 gives 120.
    const int maximum =
        static_cast<int>(qBound<qint64>(1, qMax<qint64>(size, qint64(value)), qint64(INT_MAX)));
    if (m_bar->maximum() != maximum)
        m_bar->setRange(0, maximum);
    // Set after the range, since QProgressBar ignores a value outside its current range.
    m_bar->setValue(value);
    m_count->setText(QString::number(value) + QLatin1Char('/') + QString::number(size));
}

void ProgressPanel::setBarAccessibleName(const QString& name) {
    m_bar->setAccessibleName(name);
}

ProgressPanel* makeProgressPanel(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                                 const QString& caption) {
    auto* progress = new ProgressPanel(parent, name, caption, name + QStringLiteral("Bar"),
                                       name + QStringLiteral("Count"));
    // An explicit hide keeps the panel hidden when its parent is shown.
    progress->hide();
    grid->addWidget(progress, row, 0, 1, -1);
    return progress;
}

} // namespace kestrum
