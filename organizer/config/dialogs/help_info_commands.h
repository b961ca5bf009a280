#pragma once
// File > Info and Help > About Wayfold: the two windows created at start, shown modally.
#include <QObject>

class QAction;

namespace config {

class TAboutForm;
class TInfoForm;
class TMainForm;

class HelpInfoCommands : public QObject {
    Q_OBJECT
public:
    HelpInfoCommands(TMainForm& form, TInfoForm& info, TAboutForm& about);

    QAction* infoItem() const { return mnInfo_; }
    QAction* aboutItem() const { return mnAbout_; }

    void MnInfoClick();
    void MnAboutClick();

private:
    TMainForm& form_;
    TInfoForm& info_;
    TAboutForm& about_;
    QAction* mnInfo_ = nullptr;
    QAction* mnAbout_ = nullptr;
};

} // namespace config
