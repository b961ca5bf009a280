/*
 * Fills the About page with a read-only text view and a licence button, and puts off reading the
 * help resource until the page is shown.
 */
#include "testterm/tabs/about_tab.h"

#include "testterm/widgets/form_builders.h"

#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrum {

AboutTab::AboutTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* layout = new QVBoxLayout(page);
    helpRichEdit = new QTextBrowser(page);
    helpRichEdit->setObjectName(QStringLiteral("HelpRichEdit"));
    helpRichEdit->setAccessibleName(QStringLiteral("About Kestrum"));
    helpRichEdit->setReadOnly(true);
    helpRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(helpRichEdit, 1);
    showLicenseButton =
        makeButton(page, QStringLiteral("ShowLicenseButton"), QStringLiteral("Show &License"));
    layout->addWidget(showLicenseButton, 0, Qt::AlignLeft);
    // The page is the context object, so the connection ends with it; the tab must live as long as
    // the page's button can be clicked.
    QObject::connect(showLicenseButton, &QPushButton::clicked, page,
                     [this] { this->host().showLicenseWindow(); });
}

void AboutTab::pageShown() {
    if (m_helpLoaded)
        return;
    // Set before the file is opened, so a failed read is not tried again.
    m_helpLoaded = true;
    QFile help(QStringLiteral(":/kestrum/help.html"));
    if (help.open(QIODevice::ReadOnly))
        helpRichEdit->setHtml(QString::fromUtf8(help.readAll()));
}

} // namespace kestrum
