#include "testterm/widgets/window_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace kestrum {

namespace {

constexpr int kPageKeyCount = 7; // Ctrl+F1..Ctrl+F7, then F1..F3

QKeySequence commandKey(int index) {
    return index < kPageKeyCount ? QKeySequence(Qt::CTRL | (Qt::Key_F1 + index))
                                 : QKeySequence(Qt::Key_F1 + (index - kPageKeyCount));
}

} // namespace

WindowCommands makeWindowCommands(QWidget* window) {
    WindowCommands commands;
    commands.menu = new QMenu(window);
    commands.menu->setObjectName(QStringLiteral("GlobalPopupMenu"));
    commands.clearAllWindows = commands.menu->addAction(QStringLiteral("Clear All Windows"));
    commands.clearAllWindows->setObjectName(QStringLiteral("ClearAllWindowsItem"));
    commands.menu->addSeparator();
    commands.setDefaultSettings = commands.menu->addAction(
        QStringLiteral("Set Default Settings an (Clear Windows Register)"));
    commands.setDefaultSettings->setObjectName(QStringLiteral("SetDefaultSettingsItem"));
    commands.properties = commands.menu->addAction(QStringLiteral("Properties..."));
    commands.properties->setObjectName(QStringLiteral("PropertiesItem"));

    static const char* const names[10] = {"UDPSetup",  "Serial",   "TCPClient", "TCPServer",
                                          "UDPServer", "TestMode", "About",     "KeyF1",
                                          "KeyF2",     "KeyF3"};
    for (int i = 0; i < 10; ++i) {
        auto* action = new QAction(QString::fromLatin1(names[i]), window);
        action->setObjectName(QString::fromLatin1(names[i]));
        action->setShortcut(commandKey(i));
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        commands.keys[i] = action;
    }
    return commands;
}

KeyCommand keyCommand(const QKeySequence& key) {
    KeyCommand command;
    for (int i = 0; i < 10; ++i) {
        if (key != commandKey(i))
            continue;
        if (i < kPageKeyCount)
            command.page = i;
        else
            command.sendKey = i - kPageKeyCount + 1;
    }
    return command;
}

} // namespace kestrum
