/*
 * Builds the static widgets of the main window and records them in FrameLayout, so that other
 * units reach them by id instead of searching the window. buildFrameBars makes the menus first and
 * the toolbars second, because each toolbar adds its show/hide row to the Toolbars menu.
 * buildFramePanes makes the splitter as central widget and then the status bar, so the panels
 * exist only after that call. placeAtDefaultSize is independent of both.
 */
#include "organizer/config/frame/frame_layout.h"

#include "organizer/config/frame/status_panel.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace config {

namespace {

// Stores each menu in the layout slot of its MenuId, submenus included; a slot left unset stays
// null, and FrameLayout::menu() would return that null.
void buildMenus(QMainWindow& window, CommandTable& commands, FrameLayout& layout) {
    using organizer::MenuId;
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    const auto keep = [&](MenuId id, QMenu* menu, const char* name) {
        menu->setObjectName(QString::fromLatin1(name));
        layout.menus[std::size_t(id)] = menu;
        return menu;
    };
    const auto addMenu = [&](MenuId id, const char* name, const char* title) {
        return keep(id, bar->addMenu(QString::fromLatin1(title)), name);
    };
    QMenu* file = addMenu(MenuId::File, "mnFile", "&File");
    QMenu* zentyr = keep(MenuId::ZentyrConfig,
                         file->addMenu(QStringLiteral("Zentyr configuration")), "mnZentyrConfig");
    layout.restoreConfigItem = zentyr->addAction(QStringLiteral("Restore"));
    layout.restoreConfigItem->setObjectName(QStringLiteral("mnRestoreConfig"));
    addMenu(MenuId::Edit, "mnEdit", "&Edit");
    addMenu(MenuId::Search, "mnSearch", "&Search");
    QMenu* view = addMenu(MenuId::View, "mnView", "&View");
    keep(MenuId::Toolbars, view->addMenu(QStringLiteral("Toolbars")), "mnToolbars");
    addMenu(MenuId::Connection, "mnConnection", "&Connection");
    addMenu(MenuId::Actions, "mnActions", "&Actions");
    QMenu* help = addMenu(MenuId::Help, "mnHelp", "&Help");
    layout.checkForUpdates = help->addAction(QStringLiteral("Check for updates"));
    layout.checkForUpdates->setObjectName(QStringLiteral("mnCheckForUpdates"));
    commands.add(organizer::Command::CheckForUpdates, layout.checkForUpdates);
}

void buildToolbars(QMainWindow& window, CommandTable& commands, FrameLayout& layout) {
    using organizer::ToolBarId;
    QMenu* toolbarsMenu = layout.menu(organizer::MenuId::Toolbars);
    const auto addBar = [&](ToolBarId id, const char* name, const char* title) {
        QToolBar* bar = window.addToolBar(QString::fromLatin1(title));
        bar->setObjectName(QString::fromLatin1(name));
        // toggleViewAction() belongs to the bar and tracks its visibility, so the menu row needs
        // no slot of its own.
        toolbarsMenu->addAction(bar->toggleViewAction());
        layout.toolBars[std::size_t(id)] = bar;
        return bar;
    };
    addBar(ToolBarId::File, "TBarFile", "File Commands");
    addBar(ToolBarId::Tree, "TBarTree", "Tree Commands");
    QToolBar* edit = addBar(ToolBarId::Edit, "TBarEdit", "Editor Commands");
    addBar(ToolBarId::Action, "TBarAction", "Action Commands");

    const auto addToggle = [&](organizer::Command command, const char* name, const QString& text,
                               const char* hint) {
        QAction* action = edit->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setToolTip(QString::fromLatin1(hint));
        commands.add(command, action);
    };
    addToggle(organizer::Command::SpecialChars, "BtnShowSpecialChars", QStringLiteral("\u00B6"),
              "Show special characters");
    addToggle(organizer::Command::WordWrap, "btnWordWrap", QStringLiteral("Wrap"),
              "Turn wordwrap on");
}

void buildStatusBar(QMainWindow& window, FrameLayout& layout) {
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("SBar"));
    // Widths asked for by panels 0 to 7, in pixels, with the least each accepts in the array
    // below: panel 0 asks for 330 and can shrink to 40, while panel 2 stays at 80 or more. The 0
    // for panel 7 means that it asks only for what its text needs.
    constexpr std::array<int, kStatusPanelCount> kWidths{330, 120, 80, 40, 40, 40, 60, 0};
    // In a narrow window the selection panel gives way, down to a few words, and so does
    // the stretching one; the caret position, "Modified" and the lock keys keep room.
    constexpr std::array<int, kStatusPanelCount> kMinimums{40, 80, 80, 40, 40, 40, 0, 0};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto* panel = new StatusPanel(kWidths[i], kMinimums[i], bar);
        panel->setObjectName(QStringLiteral("SBarPanel%1").arg(i));
        // Panel 6 alone gets a stretch factor, so it takes the spare width and keeps panel 7 at
        // the right end.
        bar->addWidget(panel, i == 6 ? 1 : 0);
        layout.panels[i] = panel;
    }
}

} // namespace

void buildFrameBars(QMainWindow& window, CommandTable& commands, FrameLayout& layout) {
    buildMenus(window, commands, layout);
    buildToolbars(window, commands, layout);
}

void buildFramePanes(QMainWindow& window, QWidget* treePane, QWidget* nodePages,
                     FrameLayout& layout) {
    auto* splitter = new QSplitter(Qt::Horizontal, &window);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setHandleWidth(3);
    // The splitter alone limits the panels, to the window's client width: a narrow pages
    // panel clips its pages.
    treePane->setMinimumWidth(1);
    nodePages->setMinimumWidth(1);
    // The order matters: TreePanelStates takes widget(0) as the tree and widget(1) as the pages.
    splitter->addWidget(treePane);
    splitter->addWidget(nodePages);
    // Width gained by the window goes to the pages, as the tree keeps stretch factor 0.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 500});
    // The handle inherits the splitter's palette, and TreePanelStates inverts this same Window
    // colour on hover.
    QPalette face = splitter->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    splitter->setPalette(face);
    window.setCentralWidget(splitter);
    layout.splitter = splitter;
    buildStatusBar(window, layout);
}

void placeAtDefaultSize(QWidget& window, const QSize& size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(size);
        return;
    }
    const QRect area = screen->availableGeometry();
    // On a 1920x1040 work area at 0,0, a size of 800x1200 becomes 800x1040 and goes to x = (1920 -
    // 800) / 2 = 560, y = 0. The area's origin is added below since a task bar at the left or top
    // shifts it.
    const QSize bounded = size.boundedTo(area.size());
    window.resize(bounded);
    window.move(area.x() + (area.width() - bounded.width()) / 2,
                area.y() + (area.height() - bounded.height()) / 2);
}

} // namespace config
