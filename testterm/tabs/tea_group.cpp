/*
 * Builds a group box with four key edits and, through the longer constructor, a code edit and a
 * button whose click is passed on as answerClicked. The group only holds text: keyTexts and code
 * hand it out as typed, and checking it is left to the caller. A group made by the short
 * constructor keeps m_code and m_start null, so the methods that use them test the pointers first.
 */
#include "testterm/tabs/tea_group.h"

#include "testterm/core/send/auth_code.h"
#include "testterm/pictures.h"
#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrum {

TeaGroup::TeaGroup(QWidget* parent, const QString& stem)
    : QGroupBox(QStringLiteral(" TEA authorization "), parent), m_layout(new QGridLayout(this)) {
    auto* keyGroup = new QGroupBox(QStringLiteral(" TEA key "), this);
    auto* keyLayout = new QGridLayout(keyGroup);
    const auto texts = authKeyTexts(defaultAuthKey());
    // The four keys on one row: the pages that carry this group are tall already.
    for (int i = 0; i < 4; ++i) {
        keyLayout->addWidget(makeLabel(keyGroup, QStringLiteral("%1:").arg(i + 1)), 0, i * 2);
        // A stem of "Test" names the boxes TestKeyEdit1 to TestKeyEdit4.
        m_keys[i] =
            makeEdit(keyGroup, QStringLiteral("%1KeyEdit%2").arg(stem).arg(i + 1), texts[i]);
        m_keys[i]->setMaxLength(kAuthKeyEditLength);
        m_keys[i]->setAccessibleName(QStringLiteral("TEA key %1").arg(i + 1));
        // Labels take the even columns and edits the odd ones, so the fourth pair sits in columns
        // 6 and 7; only the edits stretch.
        keyLayout->addWidget(m_keys[i], 0, i * 2 + 1);
        keyLayout->setColumnStretch(i * 2 + 1, 1);
    }
    m_layout->addWidget(keyGroup, 0, 0, 1, 3);
}

TeaGroup::TeaGroup(QWidget* parent, const QString& stem, const QString& startName)
    : TeaGroup(parent, stem) {
    // The short constructor has already put the keys in row 0 across the three columns that this
    // row fills.
    m_layout->addWidget(makeLabel(this, QStringLiteral("Authorization code")), 1, 0);
    m_layout->setColumnStretch(1, 1);
    m_code = makeEdit(this, stem + QStringLiteral("AutEdit"), QString());
    m_code->setToolTip(QStringLiteral(
        "If is empty authorization rutine will use last 12 bytes from recieved buffer"));
    m_code->setEnabled(false);
    m_code->setAccessibleName(QStringLiteral("Authorization code"));
    m_layout->addWidget(m_code, 1, 1);
    m_start = makeButton(this, startName, QString(), closePicture());
    m_start->setToolTip(QStringLiteral("Generate and send authorization code. If is valid "
                                       "connecting to the server will be finished."));
    m_start->setAccessibleName(QStringLiteral("Send authorization code"));
    m_start->setEnabled(false);
    m_layout->addWidget(m_start, 1, 2);
    connect(m_start, &QPushButton::clicked, this, &TeaGroup::answerClicked);
}

std::array<QString, 4> TeaGroup::keyTexts() const {
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = m_keys[i]->text();
    return texts;
}

QString TeaGroup::code() const {
    return m_code ? m_code->text() : QString();
}

void TeaGroup::setCode(const QString& code) {
    if (m_code)
        m_code->setText(code);
}

void TeaGroup::setAnswerEnabled(bool enabled) {
    if (m_code)
        m_code->setEnabled(enabled);
    if (m_start)
        m_start->setEnabled(enabled);
}

// rowCount gives the first free row: 1 below the keys alone, 2 below the code row. Repeated calls
// therefore stack downwards.
void TeaGroup::addRow(QWidget* control) {
    control->setParent(this);
    m_layout->addWidget(control, m_layout->rowCount(), 0, 1, 3);
}

} // namespace kestrum
