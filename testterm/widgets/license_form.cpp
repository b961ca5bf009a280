/*
 * Shows the licence page from the program's resources and lets the user switch off its later
 * display. The form keeps a reference to the caller's flag, which must outlive it, and writes to
 * it only when the Close button is pressed.
 */
#include "testterm/widgets/license_form.h"

#include "testterm/resources.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>

namespace kestrum {

TLicenseForm::TLicenseForm(bool& showLicense, QWidget* parent)
    : QDialog(parent), m_showLicense(showLicense) {
    // Must come before the ":/" path below is opened.
    initKestrumResources();
    setObjectName(QStringLiteral("LicenseForm"));
    setWindowTitle(QStringLiteral("License information"));
    // Closing only hides the form; its creator or parent still owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(721, 495);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("LicenseText"));
    m_text->setGeometry(0, 0, 721, 457);
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setOpenExternalLinks(true);
    QFile document(QStringLiteral(":/kestrum/license.html"));
    // If the resource cannot be opened, the browser stays empty and the form still works.
    if (document.open(QIODevice::ReadOnly))
        m_text->setHtml(QString::fromUtf8(document.readAll()));

    m_dontShow = new QCheckBox(QStringLiteral("Don't show later"), this);
    m_dontShow->setObjectName(QStringLiteral("DontShowLaterCheckBox"));
    m_dontShow->setGeometry(12, 465, 300, 22);
    m_dontShow->setEnabled(m_showLicense);

    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBitBtn"));
    m_close->setGeometry(721 - 12 - 90, 463, 90, 26);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &TLicenseForm::closeButtonClick);
}

void TLicenseForm::closeButtonClick() {
    // Without this test, a flag already false would turn true again, since the disabled box is
    // unticked.
    if (m_showLicense)
        m_showLicense = !m_dontShow->isChecked();
    accept();
}

} // namespace kestrum
