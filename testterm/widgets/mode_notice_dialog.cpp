/*
 * Stacks a bold notice, a check box and a default OK button in one column. OK only accepts the
 * dialog; nothing here stores the box's answer, so the caller has to ask for it through
 * dontShowAgain().
 */
#include "testterm/widgets/mode_notice_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrum {

TTMessageForm::TTMessageForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TTMessageForm"));
    setWindowTitle(QStringLiteral("Kestrum Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("You must reset or turn off and on module to change mode take "
                                  "effect"),
                   this);
    // Starts from the label's own font so that only the weight changes and its family and size
    // stay.
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_dontShow = new QCheckBox(QStringLiteral("Do't show this dialog again"), this);
    m_dontShow->setObjectName(QStringLiteral("DontShowAgainCheckBox"));
    layout->addWidget(m_dontShow);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkBitBtn"));
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the box itself, so call it while the dialog object still exists.
bool TTMessageForm::dontShowAgain() const {
    return m_dontShow->isChecked();
}

} // namespace kestrum
