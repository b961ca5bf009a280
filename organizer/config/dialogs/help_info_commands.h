#pragma once
// File > Info and Help > About Wayfold: the two windows, shown modally. The windows are
// asked for when a command first shows them, so the utility may make them then.
#include <QObject>

#include <functional>

class QAction;

namespace config {

class TAboutForm;
class TInfoForm;
class TMainForm;

class HelpInfoCommands : public QObject {
    Q_OBJECT
public:
    HelpInfoCommands(TMainForm& form, std::function<TInfoForm&()> info,
                     std::function<TAboutForm&()> about);
    // Windows that exist already.
    HelpInfoCommands(TMainForm& form, TInfoForm& info, TAboutForm& about);

    QAction* infoItem() const { return mnInfo_; }
    QAction* aboutItem() const { return mnAbout_; }

    void MnInfoClick();
    void MnAboutClick();

private:
    // The information window, told on its first use what it reports on.
    TInfoForm& info();

    TMainForm& form_;
    std::function<TInfoForm&()> info_;
    std::function<TAboutForm&()> about_;
    bool infoSourceSet_ = false;
    QAction* mnInfo_ = nullptr;
    QAction* mnAbout_ = nullptr;
};

} // namespace config
