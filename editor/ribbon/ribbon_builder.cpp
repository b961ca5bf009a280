/*
 * Builds the widgets that show the editor's commands: ribbon tabs, application menu, context menu,
 * quick access list and back-stage view. Each of them looks its QAction up by name in
 * EditorCommands, so one action can stand in several places and carry its enabled state to all of
 * them. buildRibbon() fills the Home tab at once and leaves callbacks with the ribbon for the
 * other four, which run when a tab is first shown. Widgets that must exist before that are made or
 * passed in early, and the callbacks only place them. BackstageView is separate: it is built
 * directly from the same commands and hides itself once one of its file commands has run.
 */
#include "editor/ribbon/ribbon_builder.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/editor_settings.h"
#include "editor/core/ribbon_rules.h"
#include "editor/ribbon/command_icons.h"
#include "editor/ribbon/ribbon_bar.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/split_menu.h"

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
    // Only hides the view and runs no command. The button is not in commands_, so Up and Down skip
    // it.
    connect(back, &QToolButton::clicked, this, &QWidget::hide);
    buttons->addWidget(back);
    // The order of these names is also the order in commands_, and so the one the arrow keys
    // follow.
    for (const char* name :
         {"dxNewMacro", "dxOpenMacro", "dxSaveMacro", "dxSaveAsMacro", "dxExit"}) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("backstage_") + QLatin1String(name));
        // The default action gives the button its text, icon and enabled state, and a click
        // triggers it. eventFilter() relies on that enabled state when it looks for the next
        // button.
        button->setDefaultAction(commands.action(QString::fromLatin1(name)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A command leaves the back-stage view.
        connect(button, &QToolButton::triggered, this, &QWidget::hide);
        // A tool button takes focus by Tab alone unless told otherwise; this adds the click. Keys
        // reach eventFilter() only from the button that has the focus.
        button->setFocusPolicy(Qt::StrongFocus);
        // The filter sees a key before the button does, which matters because buttons have their
        // own handling of the arrow keys.
        button->installEventFilter(this);
        commands_ << button;
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("backstagePages"));
    pages_->setTabPosition(QTabWidget::West);
    auto* help = new QWidget(pages_);
    help->setObjectName(QStringLiteral("backstageHelp"));
    // Kept as a member so that addHelpLink() can add to the page later; the layout's parent widget
    // is the Help page itself.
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
    // Must stay the last item of the column, because addHelpLink() inserts at count() - 1. With
    // the label, five links and this stretch the count is 7, so the first added link goes in at
    // index 6, just below the others.
    helpColumn->addStretch(1);
    pages_->addTab(help, QStringLiteral("Help"));
    auto* about = new QWidget(pages_);
    about->setObjectName(QStringLiteral("backstageAbout"));
    auto* aboutColumn = new QVBoxLayout(about);
    aboutColumn->addWidget(new QLabel(QStringLiteral("About ZYSEditor"), about));
    // Both labels start without text; versionLabel() and buildLabel() hand them out to be filled.
    version_ = new QLabel(about);
    version_->setObjectName(QStringLiteral("lblVersion"));
    build_ = new QLabel(about);
    build_->setObjectName(QStringLiteral("lblBuild"));
    aboutColumn->addWidget(version_);
    aboutColumn->addWidget(build_);
    aboutColumn->addStretch(1);
    pages_->addTab(about, QStringLiteral("About"));
    // No member keeps these two memos. They are reached through pages() or by their object names,
    // so renaming one affects whoever looks it up.
    for (const auto& [name, title] :
         {std::pair{"memoDisclaimer", "Disclaimer"}, std::pair{"memoChanges", "Latest Changes"}}) {
        auto* memo = new QPlainTextEdit(pages_);
        memo->setObjectName(QString::fromLatin1(name));
        memo->setReadOnly(true);
        pages_->addTab(memo, QString::fromLatin1(title));
    }
    row->addWidget(pages_, 1);
    // An explicit hide keeps the view closed when its parent window is shown; otherwise a child
    // made before that would appear along with it.
    hide();
}

// Unlike the links made in the constructor, this one has no command action behind it. The caller
// connects the returned button, which belongs to the Help page.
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

bool BackstageView::eventFilter(QObject* watched, QEvent* event) {
    // Gives null for an object that is not a tool button. commands_ holds no null, so the test
    // below passes such an object on to the base class.
    auto* button = qobject_cast<QToolButton*>(watched);
    if (event->type() != QEvent::KeyPress || !commands_.contains(button))
        return QWidget::eventFilter(watched, event);
    // The cast is valid because the test above let only key presses through.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Goes through the button's own click, so a disabled command does nothing, and one that
        // runs also hides the view through the triggered connection.
        button->click();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The next enabled command, round the list as a menu goes.
        const int step = key == Qt::Key_Down ? 1 : -1;
        const int count = int(commands_.size());
        // Adding count keeps the index from going negative: with five buttons, Up on the first
        // gives (0 - 1 + 5) % 5 = 4, the last. The loop stops before i reaches count, so the
        // starting button is not tried again; if no other is enabled the focus stays where it is.
        for (int i = 1; i < count; ++i) {
            QToolButton* next =
                commands_.at((commands_.indexOf(button) + qsizetype(step) * i + count) % count);
            if (next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // The key is consumed even when the focus did not move, so the button's own arrow handling
        // does not run after it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Key presses that a focused child leaves unhandled come up to its parents, so Escape closes the
// view from the command buttons too.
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

void large(RibbonGroup* group, EditorCommands& commands, const char* name) {
    group->addLarge(act(commands, name));
}

void small(RibbonGroup* group, EditorCommands& commands, std::initializer_list<const char*> names) {
    for (const char* name : names)
        group->addSmall(act(commands, name));
}

void fillHome(RibbonPage* home, EditorCommands& commands) {
    RibbonGroup* file = home->addGroup(QStringLiteral("File"));
    for (const char* name : {"dxNewMacro", "dxOpenMacro", "dxSaveMacro"})
        large(file, commands, name);
    small(file, commands, {"dxPrintPreview", "dxQuickPrint"});
    RibbonGroup* edit = home->addGroup(QStringLiteral("Edit"));
    small(edit, commands, {"dxUndo", "dxRedo"});
    edit->newColumn();
    large(edit, commands, "dxPaste");
    small(edit, commands, {"dxCut", "dxCopy", "dxSelectAll"});
    RibbonGroup* search = home->addGroup(QStringLiteral("Search"));
    large(search, commands, "dxFind");
    small(search, commands, {"dxFindNext", "dxFindPrevious", "dxReplace"});
    RibbonGroup* run = home->addGroup(QStringLiteral("Run Macro"));
    large(run, commands, "dxExecSel");
    large(run, commands, "dxExec");
}

// The edits were made by buildRibbon() and may already hold values; this only places them, in list
// order with param2 first.
void fillParameters(RibbonPage* params, EditorCommands& commands, const QList<QLineEdit*>& edits) {
    RibbonGroup* values = params->addGroup(QStringLiteral("Parameter Values"));
    for (QLineEdit* edit : edits)
        values->addWidget(edit);
    values->newColumn();
    small(values, commands, {"dxClearParams", "dxLoadParamsFromZYS", "dxSaveParamsInZYS"});
}

void fillAppearance(RibbonPage* appearance, EditorCommands& commands, QComboBox* fontName,
                    QComboBox* fontSize) {
    RibbonGroup* editor = appearance->addGroup(QStringLiteral("Editor"));
    editor->addWidget(fontName);
    editor->addWidget(fontSize);
    editor->newColumn();
    small(editor, commands, {"dxShowSpecialChars", "dxWordWrap", "dxSettings"});
    RibbonGroup* schemes = appearance->addGroup(QStringLiteral("Color Scheme and Style"));
    small(schemes, commands, {"dxBlueColorScheme", "dxBlackColorScheme", "dxSilverColorScheme"});
    small(schemes, commands, {"dx2007Scheme", "dx2010Scheme", "dxScenicScheme"});
    RibbonGroup* options = appearance->addGroup(QStringLiteral("Ribbon Options"));
    small(options, commands, {"dxRibbonForm", "dxApplicationButton"});
    RibbonGroup* qat = appearance->addGroup(QStringLiteral("Quick Access Toolbar"));
    small(qat, commands, {"dxQuickAccessVisible"});
    qat->newColumn();
    small(qat, commands, {"dxQATAboveRibbon", "dxQATBelowRibbon"});
}

void fillHelp(RibbonPage* help, EditorCommands& commands) {
    RibbonGroup* helpGroup = help->addGroup(QStringLiteral("Help"));
    large(helpGroup, commands, "dxAbout");
    large(helpGroup, commands, "dxZentyrHelp");
    RibbonGroup* links = help->addGroup(QStringLiteral("Links"));
    small(links, commands, {"dxHomePage", "dxDownloadPage", "dxSupportForum", "dxContactUs"});
}

// dxQuickPrint stands on the Home tab as well, with the same QAction behind both places.
void fillPrintPreview(RibbonPage* preview, EditorCommands& commands, QComboBox* zoomList) {
    RibbonGroup* print = preview->addGroup(QStringLiteral("Print"));
    large(print, commands, "dxQuickPrint");
    large(print, commands, "dxPrintWithDialog");
    RibbonGroup* zoom = preview->addGroup(QStringLiteral("Zoom"));
    zoom->addWidget(zoomList);
    small(zoom, commands, {"dxZoom100", "dxZoomPageWidth", "dxZoomWholePage"});
    RibbonGroup* pages = preview->addGroup(QStringLiteral("Preview"));
    small(pages, commands, {"dxFirstPage", "dxPreviousPage", "dxNextPage", "dxLastPage"});
    large(pages, commands, "dxClosePreview");
}

} // namespace

// The fill callbacks can run long after this returns, so commands, the font lists and the
// parameter edits must live as long as the ribbon may still call them.
RibbonParts buildRibbon(RibbonBar* ribbon, EditorCommands& commands, QWidget* window,
                        QComboBox* fontName, QComboBox* fontSize, QMenu* convertMenu) {
    RibbonParts parts;
    giveIcons(commands.actions());
    // The Home tab is the one the window opens with; the others get their groups when
    // first shown.
    fillHome(ribbon->addTab(QStringLiteral("tabHome"), QStringLiteral("Home"), "H"), commands);

    // The lists and edits of the other tabs carry settings from the start: they are made
    // now (the font lists by the editor's options) and join their tab's groups when it is
    // first shown.
    RibbonPage* params =
        ribbon->addTab(QStringLiteral("tabParameters"), QStringLiteral("Macro Parameters"), "M");
    // The position in the list stands for the parameter number: MacroParameters::edit(n) reads
    // index n - 2, so param5 must be at index 3. Keep the order and leave no gaps, and change the
    // range only together with the one used there.
    for (int n = 2; n <= 9; ++n) {
        auto* edit = new QLineEdit(params);
        edit->setObjectName(QStringLiteral("dxEdParam%1").arg(n));
        edit->setPlaceholderText(QStringLiteral("param%1").arg(n));
        edit->setToolTip(QStringLiteral("param%1").arg(n));
        edit->setAccessibleName(QStringLiteral("param%1").arg(n));
        edit->setWhatsThis(QStringLiteral("Macro parameter param%1.").arg(n));
        // A dynamic property, giving P2 to P9.
        edit->setProperty("keyTip", QStringLiteral("P%1").arg(n));
        edit->setMinimumWidth(120);
        parts.parameters << edit;
    }
    // The list is captured by value since parts is a local. For commands the capture holds the
    // address of the object itself, not of the reference parameter.
    ribbon->fillWhenShown(QStringLiteral("tabParameters"),
                          [commands = &commands, edits = parts.parameters](RibbonPage* page) {
                              fillParameters(page, *commands, edits);
                          });

    ribbon->addTab(QStringLiteral("tabAppearance"), QStringLiteral("Appearance"), "A");
    ribbon->fillWhenShown(QStringLiteral("tabAppearance"),
                          [commands = &commands, fontName, fontSize](RibbonPage* page) {
                              fillAppearance(page, *commands, fontName, fontSize);
                          });

    ribbon->addTab(QStringLiteral("tabHelp"), QStringLiteral("Help"), "?");
    ribbon->fillWhenShown(QStringLiteral("tabHelp"),
                          [commands = &commands](RibbonPage* page) { fillHelp(page, *commands); });

    RibbonPage* preview =
        ribbon->addTab(QStringLiteral("tabPrintPreview"), QStringLiteral("Print Preview"), "P");
    // Made now rather than in the callback, so parts.zoomList is valid even if the preview tab is
    // never shown.
    parts.zoomList = new QComboBox(preview);
    parts.zoomList->setObjectName(QStringLiteral("dxZoom"));
    parts.zoomList->addItems(zoomList());
    // Counts from zero, so this picks the fifth entry of zoomList(); reordering that list changes
    // the starting zoom.
    parts.zoomList->setCurrentIndex(4);
    ribbon->fillWhenShown(QStringLiteral("tabPrintPreview"),
                          [commands = &commands, zoomList = parts.zoomList](RibbonPage* page) {
                              fillPrintPreview(page, *commands, zoomList);
                          });
    // The tab exists from the start but stays hidden until setTabVisible() turns it on.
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
    // Handed back as well as given to the ribbon: actions appended through this pointer land after
    // dxExit.
    parts.applicationMenu = menu;

    // The order of quickAccessItems() becomes the order of the toolbar's items.
    QList<QAction*> qatItems;
    for (const QString& name : quickAccessItems())
        qatItems << commands.action(name);
    ribbon->setQuickAccessItems(qatItems);

    auto* context = new QMenu(window);
    context->setObjectName(QStringLiteral("dxBarPopupMenu"));
    for (const char* name : {"dxUndo", "dxRedo", "dxCopy", "dxPaste", "dxSelectAll"})
        context->addAction(act(commands, name));
    context->addSeparator();
    // addMenu() does not take ownership of a menu passed to it, so convertMenu must be kept alive
    // by its owner for as long as this menu is used.
    context->addMenu(convertMenu);
    context->addSeparator();
    context->addAction(act(commands, "dxExecSel"));
    context->addAction(act(commands, "dxExec"));
    parts.contextMenu = context;
    return parts;
}

} // namespace zysedit
