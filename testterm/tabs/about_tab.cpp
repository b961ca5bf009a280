#include "testterm/tabs/about_tab.h"

#include "testterm/widgets/form_builders.h"

#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrum {

AboutTab::AboutTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* layout = new QVBoxLayout(page);
    HelpRichEdit = new QTextBrowser(page);
    HelpRichEdit->setObjectName(QStringLiteral("HelpRichEdit"));
    HelpRichEdit->setAccessibleName(QStringLiteral("About Kestrum"));
    HelpRichEdit->setReadOnly(true);
    HelpRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(HelpRichEdit, 1);
    ShowLicenseButton =
        makeButton(page, QStringLiteral("ShowLicenseButton"), QStringLiteral("Show &License"));
    layout->addWidget(ShowLicenseButton, 0, Qt::AlignLeft);
    QObject::connect(ShowLicenseButton, &QPushButton::clicked, page,
                     [this] { this->host().showLicenseWindow(); });
}

void AboutTab::pageShown() {
    if (m_helpLoaded)
        return;
    m_helpLoaded = true;
    QFile help(QStringLiteral(":/kestrum/help.html"));
    if (help.open(QIODevice::ReadOnly))
        HelpRichEdit->setHtml(QString::fromUtf8(help.readAll()));
}

} // namespace kestrum
