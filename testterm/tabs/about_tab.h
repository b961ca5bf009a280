#pragma once
// The About tab: the help text and the licence button.
#include "testterm/tabs/tab.h"

class QPushButton;
class QTextBrowser;

namespace kestrum {

class AboutTab : public Tab {
public:
    AboutTab(TabHost& host, QWidget* page);

    // Loads the help text when the page is first shown, not while the window opens.
    void pageShown() override;

private:
    QTextBrowser* helpRichEdit = nullptr;
    QPushButton* showLicenseButton = nullptr;
    bool m_helpLoaded = false;
};

} // namespace kestrum
