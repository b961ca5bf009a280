/*
 * Builds a fixed-size yes/no dialog whose question comes from buildConfirmText as plain text plus
 * character ranges. The text goes into the document first and the ranges are coloured afterwards,
 * because their positions refer to the finished text. The buttons end the dialog through accept
 * and reject, so the caller reads the answer from the dialog's result.
 */
#include "testterm/widgets/confirm_form.h"

#include "testterm/core/links/device_setup_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrum {

namespace {

// Selects the range with a cursor of its own, so the user's cursor in the edit stays put. Start 10
// and length 3 cover characters 10 to 12; an empty range is skipped.
void markRange(QTextEdit* edit, const TextRange& range, const QTextCharFormat& format) {
    if (range.length <= 0)
        return;
    QTextCursor cursor(edit->document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    // Merging changes only the properties set in the format, so red and bold can overlap without
    // one removing the other.
    cursor.mergeCharFormat(format);
}

} // namespace

TConfirmForm::TConfirmForm(QWidget* owner, const QString& network, const QString& device)
    : QDialog(owner) {
    setObjectName(QStringLiteral("ConfirmForm"));
    setWindowTitle(QStringLiteral("Confirm"));
    setFixedSize(475, 136);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("RichEdit1"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_text->palette();
    // The text area takes the button colour as its background instead of the usual one for input
    // fields.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_text->setPalette(palette);
    // The device comes first here but second in the constructor. Both are QStrings, so the
    // compiler would not notice a swap.
    const ConfirmText confirm = buildConfirmText(device, network);
    // The text's CR LF pairs are line breaks of one paragraph each.
    m_text->setPlainText(
        QString(confirm.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCharFormat red;
    red.setForeground(Qt::red);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The ranges count CR LF as two characters; they all lie before the first line break.
    markRange(m_text, confirm.red, red);
    markRange(m_text, confirm.boldDevice, bold);
    markRange(m_text, confirm.boldNetwork, bold);

    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_yes->setObjectName(QStringLiteral("YesBitBtn"));
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setObjectName(QStringLiteral("NoBitBtn"));
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

} // namespace kestrum
