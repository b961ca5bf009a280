/*
 * Makes the editor's two pages about itself on first request and keeps them for later ones. The
 * "dxAbout" command leads to showAbout(), which reads the ribbon's checked actions to choose the
 * look of the box. The back-stage view gets its texts and links once, when it is made. Both pages
 * show the same version text, which is read once and then kept.
 */
#include "editor/dialogs/program_info.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/about_texts.h"
#include "editor/core/editing_services.h"
#include "editor/dialogs/about_form.h"
#include "editor/main_form.h"
#include "editor/ribbon/ribbon_builder.h"
#include "organizer/core/common/service_routines.h"
#include "platform/folders.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

namespace zysedit {

ProgramInfo::ProgramInfo(QWidget* window, EditorCommands& commands, std::function<QFont()> font,
                         std::function<void(const QUrl&)> openLink)
    : QObject(window), window_(window), commands_(commands), font_(std::move(font)),
      openLink_(std::move(openLink)) {
    // The handler holds a pointer to this object, so the command must not run after the object is
    // gone.
    commands_.setHandler("dxAbout", [this] { showAbout(); });
}

BackstageView* ProgramInfo::backstage() {
    if (backstage_)
        return backstage_;
    backstage_ = new BackstageView(commands_, window_);
    // The view is placed by hand, so fitToWindow() has to be called when the window changes size.
    backstage_->setGeometry(window_->rect());
    backstage_->versionLabel()->setText(versionText());
    backstage_->buildLabel()->setText(buildText());
    // The memos are looked up by object name; one that is not found is passed over.
    if (auto* memo = backstage_->findChild<QPlainTextEdit*>(QStringLiteral("memoDisclaimer")))
        memo->setPlainText(termsOfUse());
    if (auto* memo = backstage_->findChild<QPlainTextEdit*>(QStringLiteral("memoChanges")))
        memo->setPlainText(developmentHistory());
    const auto link = [this](const char* name, const char* text, const QUrl& page) {
        // The page is captured by value because the caller's QUrl is a temporary, gone long before
        // a click.
        connect(backstage_->addHelpLink(QString::fromLatin1(name), QString::fromLatin1(text)),
                &QToolButton::clicked, this, [this, page] { openLink_(page); });
    };
    link("lbWebSite", "Wayfold Web Site", makerPage(WebPage::Home));
    link("lbProducts", "Products", makerPage(WebPage::ProductList));
    link("lbZentyrMacroHelp", "Online Zentyr Macro Help",
         emulatorProjectPage(EmulatorPage::MacroCommandHelp));
    link("lbZentyrProject", "Zentyr Project Page", emulatorProjectPage(EmulatorPage::ProjectPage));
    return backstage_;
}

TfrmAbout& ProgramInfo::about() {
    if (!about_)
        about_ = new TfrmAbout(window_, font_(), versionText(), buildText());
    return *about_;
}

void ProgramInfo::showAbout() {
    // Blue stands when neither of the other two actions is checked; in the same way the style is
    // 2010 unless the 2007 action is checked.
    ColorScheme scheme = ColorScheme::Blue;
    if (commands_.action("dxBlackColorScheme")->isChecked())
        scheme = ColorScheme::Black;
    else if (commands_.action("dxSilverColorScheme")->isChecked())
        scheme = ColorScheme::Silver;
    const RibbonStyle style = commands_.action("dx2007Scheme")->isChecked()
                                  ? RibbonStyle::Office2007
                                  : RibbonStyle::Office2010;
    about().showAbout(scheme, style);
}

void ProgramInfo::fitToWindow() {
    if (backstage_)
        backstage_->setGeometry(window_->rect());
}

QString ProgramInfo::versionText() {
    // Empty means not read yet. The finished text starts with "Version ", so it cannot be empty
    // and the file is read once.
    if (versionText_.isEmpty()) {
        // The version is read from the program file, which takes a pass over it.
        const organizer::FileVersion version =
            organizer::ReadExeVersion(organizer::organizerPath(platform::programPath()));
        versionText_ = QStringLiteral("Version %1.%2").arg(version.major).arg(version.minor);
    }
    return versionText_;
}

QString ProgramInfo::buildText() {
    return QStringLiteral("Build: ") + QLatin1String(kBuildDate);
}

} // namespace zysedit
