#include "testterm/tabs/page_control.h"

#include <QFrame>
#include <QScrollArea>
#include <QTabWidget>

namespace kestrum {

QTabWidget* makePageControl(QWidget* parent, std::array<QWidget*, PageCount>& sheets) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->setUsesScrollButtons(false);
    static const char* const sheetNames[PageCount] = {
        "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "TabSheet7", "TabSheet4", "TabSheet6"};
    static const char* const captions[PageCount] = {
        "UDP Setup", "Serial", "TCP Client", "TCP Server", "UDP", "Test Mode", "About"};
    for (int i = 0; i < PageCount; ++i) {
        auto* scroller = new QScrollArea(pages);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        sheets[i] = new QWidget(scroller);
        sheets[i]->setObjectName(QString::fromLatin1(sheetNames[i]));
        scroller->setWidget(sheets[i]);
        pages->addTab(scroller, QString::fromLatin1(captions[i]));
    }
    return pages;
}

} // namespace kestrum
