/*
 * Builds the send lines as grid rows and keeps their controls in parallel arrays indexed from 0,
 * while object names and spoken numbers count from 1. A click passes only the line's index to the
 * handler from onSendClicked, which can then ask text() and hex() for what to send. Array slots
 * from m_count upward stay null, so access is bounded by m_count.
 */
#include "testterm/widgets/send_group.h"

#include "testterm/core/send/send_string.h"
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kestrum {

// The clamp matches the arrays' size of three: a count of 5 makes three lines, and -1 makes none.
SendGroup::SendGroup(QWidget* parent, const QString& stem, int count)
    : QGroupBox(QStringLiteral(" Send "), parent), m_count(std::clamp(count, 0, 3)) {
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < m_count; ++i) {
        const QString n = QString::number(i + 1);
        m_edits[i] = makeEdit(this, stem + QStringLiteral("SendEdit") + n, QString());
        m_edits[i]->setMaxLength(kSendEditMaxLength);
        m_edits[i]->setToolTip(sendEditHint());
        m_hexBoxes[i] =
            makeCheck(this, stem + QStringLiteral("SendCheckBox") + n, QStringLiteral("HEX"));
        m_hexBoxes[i]->setToolTip(
            QStringLiteral("If checked then data is sent in hexadecimal format."));
        m_buttons[i] =
            makeButton(this, stem + QStringLiteral("SendButton") + n, QStringLiteral("Send"));
        m_buttons[i]->setToolTip(
            QStringLiteral("Send macro (Press F%1 to send this macro)").arg(i + 1));
        m_buttons[i]->setEnabled(false);
        const QString suffix = m_count > 1 ? QStringLiteral(" ") + n : QString();
        m_edits[i]->setAccessibleName(QStringLiteral("Send line") + suffix);
        m_hexBoxes[i]->setAccessibleName(QStringLiteral("HEX") + suffix);
        m_buttons[i]->setAccessibleName(QStringLiteral("Send") + suffix);
        layout->addWidget(m_edits[i], i, 0);
        layout->addWidget(m_hexBoxes[i], i, 1);
        layout->addWidget(m_buttons[i], i, 2);
        // The index is captured by value, but m_clicked is looked up at each click, so the handler
        // can be set or replaced after construction. Until one is set, a click does nothing.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] {
            if (m_clicked)
                m_clicked(i);
        });
    }
}

// A line outside the group gives an empty string, and hex() gives false, so neither touches a null
// slot.
QString SendGroup::text(int line) const {
    return line >= 0 && line < m_count ? m_edits[line]->text() : QString();
}

bool SendGroup::hex(int line) const {
    return line >= 0 && line < m_count && m_hexBoxes[line]->isChecked();
}

void SendGroup::setSendEnabled(bool enabled) {
    for (int i = 0; i < m_count; ++i)
        m_buttons[i]->setEnabled(enabled);
}

void SendGroup::onSendClicked(std::function<void(int)> clicked) {
    m_clicked = std::move(clicked);
}

// Calls `store` before returning, with the text box and then the HEX box of each line. `store`
// must not be empty, since calling an empty std::function throws.
void SendGroup::forEachStoredControl(
    const std::function<void(const QString&, QWidget*)>& store) const {
    for (int i = 0; i < m_count; ++i) {
        const QString n = QString::number(i + 1);
        store(QStringLiteral("_Send") + n, m_edits[i]);
        store(QStringLiteral("_SendHex") + n, m_hexBoxes[i]);
    }
}

SendGroup* makeSendGroup(QWidget* parent, QGridLayout* grid, int row, const QString& stem,
                         int count, int columns) {
    auto* group = new SendGroup(parent, stem, count);
    grid->addWidget(group, row, 0, 1, columns);
    return group;
}

} // namespace kestrum
