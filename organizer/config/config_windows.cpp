/*
 * Creates the main window and the on-demand dialogs around it, runs the message loop and tears
 * everything down again. runConfigUtility gets the whole set from createConfigWindows, shows the
 * main window and waits for the loop to end. The dialogs are handed on as providers, so a command
 * can ask for one later without it existing at start-up.
 */
#include "organizer/config/config_windows.h"

#include "organizer/config/dialogs/help_info_commands.h"
#include "organizer/config/dialogs/splash.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/print/print_commands.h"
#include "organizer/config/settings/settings_form.h"

#include "organizer/core/macro/macro_help.h"
#include "organizer/shared-ui/box_questions.h"
#include "platform/help_viewer.h"

#include <QApplication>

namespace config {

// The factories capture this and read MainForm and startup when they run, not here, where MainForm
// is still null. Both must be filled before a command asks for a window.
ConfigWindows::ConfigWindows()
    : SettingsForm([this] { return std::make_unique<TSettingsForm>(*MainForm, startup); }),
      infoForm([this] { return std::make_unique<TInfoForm>(MainForm.get()); }),
      aboutForm([this] { return std::make_unique<TAboutForm>(MainForm.get()); }),
      PrintPreviewDlgForm(
          [this] { return std::make_unique<TPrintPreviewDlgForm>(MainForm.get()); }) {}

// The dialogs take the main window as parent, so they go first; a parent destroyed earlier would
// delete them while their holders still point to them.
ConfigWindows::~ConfigWindows() {
    PrintPreviewDlgForm.reset();
    aboutForm.reset();
    infoForm.reset();
    SettingsForm.reset();
    MainForm.reset();
}

std::unique_ptr<ConfigWindows> createConfigWindows(organizer::OrganizerMessages& messages,
                                                   const MainFormServices& services) {
    platform::helpViewer().setOwnTopics(QString::fromLatin1(organizer::kOrganizerHelpName),
                                        organizer::organizerHelpTopics());
    // The splash window shows once the last file begins to load (TMainForm::setSplashMaximum).
    auto splash = std::make_unique<TSplashScreen>();
    organizer::BoxQuestions boxes;
    deleteUtilityRunFiles(boxes);

    auto windows = std::make_unique<ConfigWindows>();
    windows->MainForm = std::make_unique<TMainForm>(&messages, services);
    windows->MainForm->setSplash(splash.get());
    addSettingsCommand(*windows->MainForm, windows->SettingsForm.provider());
    windows->startup = loadAtStartup(*windows->MainForm);
    // The node pages take the editors' options from the settings when they are made.
    TMainForm& main = *windows->MainForm;
    main.nodePagesPanel().whenBuilt(&main, [&main] {
        applyEditorOptions(main.nodePagesPanel(), organizer::organizerSettings());
    });
    // No pointer is kept because the object makes itself a child of the main window, which deletes
    // it.
    new HelpInfoCommands(*windows->MainForm, windows->infoForm.provider(),
                         windows->aboutForm.provider());
    new PrintCommands(*windows->MainForm, windows->PrintPreviewDlgForm.provider());
    // The splash is owned by this function, so the main window must let go of its raw pointer
    // before the return destroys it.
    windows->MainForm->setSplash(nullptr);
    splash->hide();
    return windows;
}

int runConfigUtility(organizer::OrganizerMessages& messages, const MainFormServices& services) {
    std::unique_ptr<ConfigWindows> windows = createConfigWindows(messages, services);
    // Queued, so the exit is carried out by the running loop after the code that emitted
    // formClosed has returned; a direct exit before exec would have no effect.
    QObject::connect(
        windows->MainForm.get(), &TMainForm::formClosed, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    windows->MainForm->show();
    const int code = QApplication::exec();
    // The settings are written while the instance semaphore is still held, so that a
    // utility started right after this one reads them complete.
    windows.reset();
    return code;
}

} // namespace config
