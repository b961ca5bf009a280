#include "organizer/config/settings/settings_form.h"

#include "organizer/config/macro/macro_services.h"
#include "organizer/config/main_form.h"
#include "organizer/core/connection_file.h"
#include "organizer/core/menu_font.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/folders.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace config {

TSettingsForm::TSettingsForm(TMainForm& mainForm) : QDialog(&mainForm), main_(mainForm) {
    setObjectName(QStringLiteral("SettingsForm"));
    FormCreate();
    LoadAtStartup();
}

void TSettingsForm::FormCreate() {
    setWindowTitle(QStringLiteral(" Wayfold Settings"));
    setModal(true);
    resize(572, 439);
    cbFontSize_ = new QComboBox(this);
    cbFontSize_->setObjectName(QStringLiteral("cbFontSize"));
    for (const int size : organizer::MenuFontPointSizes)
        cbFontSize_->addItem(QString::number(size));
    zym4_ = new TSynZYMacroSyn(this);
    zym4_->setObjectName(QStringLiteral("ZYM4"));
    btnHelp_ = new QPushButton(QStringLiteral("Help"), this);
    btnHelp_->setObjectName(QStringLiteral("btnHelp"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    apply->setEnabled(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbFontSize_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    main_.setSettingsForm(this);
}

void TSettingsForm::LoadAtStartup() {
    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    const MainFormServices& services = main_.services();

    main_.setTreeBusy(true);
    organizer::ReadOrganizerSettings(settings);
    main_.macroHighlighter()->loadFromRegistry(organizer::OrganizerKeyPath);
    organizer::ApplyMenuFont(&main_, settings.menuFont.name,
                             organizer::MenuFontSizePosition(settings.menuFont.sizePercent),
                             settings.menuFont.bold, settings.menuFont.italic);
    main_.commands().action(organizer::Command::SpecialChars)->setChecked(settings.ShowSpecial);
    main_.commands().action(organizer::Command::WordWrap)->setChecked(settings.WordWrap);
    main_.RestoreToolbars();
    main_.setTreeBusy(false);

    main_.CreateRootNode();
    if (!settings.LastWFXFile.isEmpty() &&
        QFile::exists(organizer::nativePath(settings.LastWFXFile)))
        organizer::ReadConnectionFile(main_.tree(), settings.LastWFXFile, false, main_);

    main_.setTreeBusy(true);
    main_.UpdateWindowTitle(false);
    main_.nodePages()->setCurrentIndex(0);
    main_.setTreeBusy(false);

    main_.repaintTree();
    if (settings.SelectedNodeIndex != 0)
        main_.SelectStoredNode();
    main_.SetNodeModified(false);
    main_.ShowLockKeys();
    main_.RequestCommandUpdate();
    settings.SelectedNodeIndex = 0;
    main_.statusPanel(3)->clear();
    // From here on a full write leaves the launcher's values alone unless the utility
    // changes them.
    main_.RememberStoredSettings();

    if (services.searchFromCaret)
        services.searchFromCaret();

    const QString folder = platform::programFolder();
    if (platform::fileExistsNoCase(folder, QString::fromLatin1(kCompletionFileName)) &&
        services.loadCompletionList)
        services.loadCompletionList(
            platform::findFileNoCase(folder, QString::fromLatin1(kCompletionFileName)));

    main_.macroServices().LoadTemplateMenu();

    QByteArray keyWords;
    QFile keyFile(platform::findFileNoCase(folder, QString::fromLatin1(kKeyFileName)));
    if (keyFile.open(QIODevice::ReadOnly))
        keyWords = keyFile.readAll();
    // Both highlighters get the text, also when the first refuses it.
    const bool mainAccepts = main_.macroHighlighter()->LoadKeyFile(keyWords);
    const bool sampleAccepts = zym4_->LoadKeyFile(keyWords);
    if (!mainAccepts || !sampleAccepts) {
        highlighting_ = false;
        if (services.disableHighlighting)
            services.disableHighlighting();
        organizer::showMessage(&main_, platform::BoxKind::Warning, kKeyFileWarning);
    }

    main_.ShowFocusedNode();

    const QString help = platform::findFileNoCase(folder, QString::fromLatin1(kHelpFileName));
    if (QFile::exists(help)) {
        helpFile_ = help;
    } else {
        btnHelp_->setEnabled(false);
        organizer::showMessage(&main_, platform::BoxKind::Error,
                               "Help file '" + organizer::organizerPath(help) + "' not found.");
    }

    setFont(services.iconTitleFont ? services.iconTitleFont()
                                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void TSettingsForm::selectMenuFontSize(int pointSize) {
    cbFontSize_->setCurrentIndex(cbFontSize_->findText(QString::number(pointSize)));
}

} // namespace config
