/*
 * Adds the Info and About items to the main window's menus and shows the matching dialog when one
 * is triggered. The dialogs come from provider functions called at the click, not in the
 * constructor. The information window also gets a callback that supplies the tree and file to
 * report on.
 */
#include "organizer/config/dialogs/help_info_commands.h"

#include "organizer/config/dialogs/about_form.h"
#include "organizer/config/dialogs/info_form.h"
#include "organizer/config/main_form.h"
#include "organizer/core/common/service_routines.h"
#include "platform/widgets/icons.h"

#include <QAction>
#include <QMenu>

namespace config {

HelpInfoCommands::HelpInfoCommands(TMainForm& form, std::function<TInfoForm&()> info,
                                   std::function<TAboutForm&()> about)
    : QObject(&form), form_(form), info_(std::move(info)), about_(std::move(about)) {
    QMenu* file = form_.menu(organizer::MenuId::File);
    QMenu* zentyr = form_.menu(organizer::MenuId::ZentyrConfig);
    mnInfo_ = new QAction(QStringLiteral("Info"), file);
    mnInfo_->setObjectName(QStringLiteral("MnInfo"));
    // Inserted ahead of the submenu's own action, so Info stands directly above that submenu in
    // the File menu.
    file->insertAction(zentyr->menuAction(), mnInfo_);
    form_.commands().add(organizer::Command::Info, mnInfo_);
    connect(mnInfo_, &QAction::triggered, this, &HelpInfoCommands::MnInfoClick);

    QMenu* help = form_.menu(organizer::MenuId::Help);
    mnAbout_ = new QAction(QStringLiteral("About Wayfold"), help);
    mnAbout_->setObjectName(QStringLiteral("MnAbout"));
    mnAbout_->setIcon(platform::themedIcon(QStringLiteral("help-about")));
    help->addAction(mnAbout_);
    connect(mnAbout_, &QAction::triggered, this, &HelpInfoCommands::MnAboutClick);
}

// The wrappers hold references, so both windows must outlive this object.
HelpInfoCommands::HelpInfoCommands(TMainForm& form, TInfoForm& info, TAboutForm& about)
    : HelpInfoCommands(
          form, [&info]() -> TInfoForm& { return info; },
          [&about]() -> TAboutForm& { return about; }) {}

TInfoForm& HelpInfoCommands::info() {
    TInfoForm& window = info_();
    if (!infoSourceSet_) {
        // The callback is installed once but reads the tree and file name whenever it is called,
        // so a file opened later is reported correctly.
        window.source = [this] {
            return TInfoForm::Source{&form_.tree(), organizer::nativePath(form_.currentFileName())};
        };
        infoSourceSet_ = true;
    }
    return window;
}

void HelpInfoCommands::MnInfoClick() {
    info().exec();
}

void HelpInfoCommands::MnAboutClick() {
    about_().exec();
}

} // namespace config
