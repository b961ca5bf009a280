#include "editor/ribbon/ribbon_builder.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/editor_settings.h"
#include "editor/core/ribbon_rules.h"
#include "editor/ribbon/command_icons.h"
#include "editor/ribbon/ribbon_bar.h"
#include "platform/icons.h"
#include "platform/split_menu.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zysedit {

BackstageView::BackstageView(EditorCommands& commands, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dxBackstageView"));
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("backstageBack"));
    back->setText(QStringLiteral("\u2190"));
    back->setToolTip(QStringLiteral("Back to the editor"));
    connect(back, &QToolButton::clicked, this, &QWidget::hide);
    buttons->addWidget(back);
    for (const char* name :
         {"dxNewMacro", "dxOpenMacro", "dxSaveMacro", "dxSaveAsMacro", "dxExit"}) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("backstage_") + QLatin1String(name));
        button->setDefaultAction(commands.action(QString::fromLatin1(name)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A command leaves the back-stage view.
        connect(button, &QToolButton::triggered, this, &QWidget::hide);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("backstagePages"));
    pages_->setTabPosition(QTabWidget::West);
    auto* help = new QWidget(pages_);
    help->setObjectName(QStringLiteral("backstageHelp"));
    auto* helpColumn = helpColumn_ = new QVBoxLayout(help);
    helpColumn->addWidget(new QLabel(QStringLiteral("Support"), help));
    for (const char* name :
         {"dxZentyrHelp", "dxHomePage", "dxDownloadPage", "dxSupportForum", "dxContactUs"}) {
        auto* link = new QToolButton(help);
        link->setDefaultAction(commands.action(QString::fromLatin1(name)));
        link->setToolButtonStyle(Qt::ToolButtonTextOnly);
        link->setAutoRaise(true);
        helpColumn->addWidget(link);
    }
    helpColumn->addStretch(1);
    pages_->addTab(help, QStringLiteral("Help"));
    auto* about = new QWidget(pages_);
    about->setObjectName(QStringLiteral("backstageAbout"));
    auto* aboutColumn = new QVBoxLayout(about);
    aboutColumn->addWidget(new QLabel(QStringLiteral("About ZYSEditor"), about));
    version_ = new QLabel(about);
    version_->setObjectName(QStringLiteral("lblVersion"));
    build_ = new QLabel(about);
    build_->setObjectName(QStringLiteral("lblBuild"));
    aboutColumn->addWidget(version_);
    aboutColumn->addWidget(build_);
    aboutColumn->addStretch(1);
    pages_->addTab(about, QStringLiteral("About"));
    for (const auto& [name, title] :
         {std::pair{"memoDisclaimer", "Disclaimer"}, std::pair{"memoChanges", "Latest Changes"}}) {
        auto* memo = new QPlainTextEdit(pages_);
        memo->setObjectName(QString::fromLatin1(name));
        memo->setReadOnly(true);
        pages_->addTab(memo, QString::fromLatin1(title));
    }
    row->addWidget(pages_, 1);
    hide();
}

QToolButton* BackstageView::addHelpLink(const QString& objectName, const QString& text) {
    auto* link = new QToolButton(helpColumn_->parentWidget());
    link->setObjectName(objectName);
    link->setText(text);
    link->setToolButtonStyle(Qt::ToolButtonTextOnly);
    link->setAutoRaise(true);
    // Before the closing stretch.
    helpColumn_->insertWidget(helpColumn_->count() - 1, link);
    return link;
}

void BackstageView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

QAction* act(EditorCommands& commands, const char* name) {
    return commands.action(QString::fromLatin1(name));
}

} // namespace

RibbonParts BuildRibbon(RibbonBar* ribbon, EditorCommands& commands, QWidget* window,
                        QComboBox* fontName, QComboBox* fontSize, QMenu* convertMenu) {
    RibbonParts parts;
    GiveIcons(commands.actions());
    const auto large = [&](RibbonGroup* group, const char* name) {
        group->addLarge(act(commands, name));
    };
    const auto small = [&](RibbonGroup* group, std::initializer_list<const char*> names) {
        for (const char* name : names)
            group->addSmall(act(commands, name));
    };

    RibbonPage* home = ribbon->addTab(QStringLiteral("tabHome"), QStringLiteral("Home"), "H");
    RibbonGroup* file = home->addGroup(QStringLiteral("File"));
    for (const char* name : {"dxNewMacro", "dxOpenMacro", "dxSaveMacro"})
        large(file, name);
    small(file, {"dxPrintPreview", "dxQuickPrint"});
    RibbonGroup* edit = home->addGroup(QStringLiteral("Edit"));
    small(edit, {"dxUndo", "dxRedo"});
    edit->newColumn();
    large(edit, "dxPaste");
    small(edit, {"dxCut", "dxCopy", "dxSelectAll"});
    RibbonGroup* search = home->addGroup(QStringLiteral("Search"));
    large(search, "dxFind");
    small(search, {"dxFindNext", "dxFindPrevious", "dxReplace"});
    RibbonGroup* run = home->addGroup(QStringLiteral("Run Macro"));
    large(run, "dxExecSel");
    large(run, "dxExec");

    RibbonPage* params =
        ribbon->addTab(QStringLiteral("tabParameters"), QStringLiteral("Macro Parameters"), "M");
    RibbonGroup* values = params->addGroup(QStringLiteral("Parameter Values"));
    for (int n = 2; n <= 9; ++n) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("dxEdParam%1").arg(n));
        edit->setPlaceholderText(QStringLiteral("param%1").arg(n));
        edit->setToolTip(QStringLiteral("param%1").arg(n));
        edit->setAccessibleName(QStringLiteral("param%1").arg(n));
        edit->setWhatsThis(QStringLiteral("Macro parameter param%1.").arg(n));
        edit->setProperty("keyTip", QStringLiteral("P%1").arg(n));
        edit->setMinimumWidth(120);
        values->addWidget(edit);
        parts.parameters << edit;
    }
    values->newColumn();
    small(values, {"dxClearParams", "dxLoadParamsFromZYS", "dxSaveParamsInZYS"});

    RibbonPage* appearance =
        ribbon->addTab(QStringLiteral("tabAppearance"), QStringLiteral("Appearance"), "A");
    RibbonGroup* editor = appearance->addGroup(QStringLiteral("Editor"));
    editor->addWidget(fontName);
    editor->addWidget(fontSize);
    editor->newColumn();
    small(editor, {"dxShowSpecialChars", "dxWordWrap", "dxSettings"});
    RibbonGroup* schemes = appearance->addGroup(QStringLiteral("Color Scheme and Style"));
    small(schemes, {"dxBlueColorScheme", "dxBlackColorScheme", "dxSilverColorScheme"});
    small(schemes, {"dx2007Scheme", "dx2010Scheme", "dxScenicScheme"});
    RibbonGroup* options = appearance->addGroup(QStringLiteral("Ribbon Options"));
    small(options, {"dxRibbonForm", "dxApplicationButton"});
    RibbonGroup* qat = appearance->addGroup(QStringLiteral("Quick Access Toolbar"));
    small(qat, {"dxQuickAccessVisible"});
    qat->newColumn();
    small(qat, {"dxQATAboveRibbon", "dxQATBelowRibbon"});

    RibbonPage* help = ribbon->addTab(QStringLiteral("tabHelp"), QStringLiteral("Help"), "?");
    RibbonGroup* helpGroup = help->addGroup(QStringLiteral("Help"));
    large(helpGroup, "dxAbout");
    large(helpGroup, "dxZentyrHelp");
    RibbonGroup* links = help->addGroup(QStringLiteral("Links"));
    small(links, {"dxHomePage", "dxDownloadPage", "dxSupportForum", "dxContactUs"});

    RibbonPage* preview =
        ribbon->addTab(QStringLiteral("tabPrintPreview"), QStringLiteral("Print Preview"), "P");
    RibbonGroup* print = preview->addGroup(QStringLiteral("Print"));
    large(print, "dxQuickPrint");
    large(print, "dxPrintWithDialog");
    RibbonGroup* zoom = preview->addGroup(QStringLiteral("Zoom"));
    parts.zoomList = new QComboBox;
    parts.zoomList->setObjectName(QStringLiteral("dxZoom"));
    parts.zoomList->addItems(ZoomList());
    parts.zoomList->setCurrentIndex(4);
    zoom->addWidget(parts.zoomList);
    small(zoom, {"dxZoom100", "dxZoomPageWidth", "dxZoomWholePage"});
    RibbonGroup* pages = preview->addGroup(QStringLiteral("Preview"));
    small(pages, {"dxFirstPage", "dxPreviousPage", "dxNextPage", "dxLastPage"});
    large(pages, "dxClosePreview");
    ribbon->setTabVisible(QStringLiteral("tabPrintPreview"), false);
    ribbon->setCurrentTab(QStringLiteral("tabHome"));

    // Application menu with the recent files after its fixed items.
    // "Open Template" is a split item: its text opens the file, its arrow the templates.
    auto* menu = new platform::SplitMenu(window);
    menu->setObjectName(QStringLiteral("dxBarApplicationMenu"));
    for (const char* name :
         {"dxNewMacro", "dxOpenMacro", "dxSaveMacro", "dxSaveAsMacro", "dxTemplates"})
        menu->addAction(act(commands, name));
    QMenu* printMenu = menu->addMenu(QStringLiteral("Print"));
    printMenu->setObjectName(QStringLiteral("dxPrintMenu"));
    printMenu->setIcon(platform::themedIcon(QStringLiteral("document-print")));
    printMenu->addSection(QStringLiteral("Preview and print macro"));
    for (const char* name : {"dxPrintWithDialog", "dxQuickPrint", "dxPrintPreview"})
        printMenu->addAction(act(commands, name));
    menu->addSeparator();
    menu->addAction(act(commands, "dxSettings"));
    menu->addAction(act(commands, "dxExit"));
    ribbon->setApplicationMenu(menu);
    parts.applicationMenu = menu;

    QList<QAction*> qatItems;
    for (const QString& name : QuickAccessItems())
        qatItems << commands.action(name);
    ribbon->setQuickAccessItems(qatItems);

    auto* context = new QMenu(window);
    context->setObjectName(QStringLiteral("dxBarPopupMenu"));
    for (const char* name : {"dxUndo", "dxRedo", "dxCopy", "dxPaste", "dxSelectAll"})
        context->addAction(act(commands, name));
    context->addSeparator();
    context->addMenu(convertMenu);
    context->addSeparator();
    context->addAction(act(commands, "dxExecSel"));
    context->addAction(act(commands, "dxExec"));
    parts.contextMenu = context;
    return parts;
}

} // namespace zysedit
