/*
 * Builds a pop-up menu and ten window shortcuts and routes them to the stored handlers. commandKey
 * turns an index into a key and keyCommand searches the same mapping backwards, so the two always
 * agree. The connections refer to this object's m_handlers, so it must live as long as the menu or
 * the actions can fire.
 */
#include "testterm/widgets/window_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace kestrum {

namespace {

constexpr int kPageKeyCount = 7; // Ctrl+F1..Ctrl+F7, then F1..F3

// Index 0 is Ctrl+F1, 6 is Ctrl+F7, 7 is F1 and 9 is F3.
QKeySequence commandKey(int index) {
    return index < kPageKeyCount ? QKeySequence(Qt::CTRL | (Qt::Key_F1 + index))
                                 : QKeySequence(Qt::Key_F1 + (index - kPageKeyCount));
}

void call(const std::function<void()>& handler) {
    if (handler)
        handler();
}

} // namespace

WindowCommands::WindowCommands(QWidget* window, WindowCommandHandlers handlers)
    : m_handlers(std::move(handlers)) {
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("GlobalPopupMenu"));
    const auto addItem = [this](const QString& caption, const char* name,
                                const std::function<void()>& handler) {
        QAction* item = m_menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        // The reference reaches a member of m_handlers, which outlasts this constructor; a
        // temporary handler passed to addItem would dangle.
        QObject::connect(item, &QAction::triggered, m_menu, [&handler] { call(handler); });
    };
    addItem(QStringLiteral("Clear All Windows"), "ClearAllWindowsItem", m_handlers.clearAllWindows);
    m_menu->addSeparator();
    addItem(QStringLiteral("Set Default Settings an (Clear Windows Register)"),
            "SetDefaultSettingsItem", m_handlers.setDefaultSettings);
    addItem(QStringLiteral("Properties..."), "PropertiesItem", m_handlers.properties);

    // The order must follow commandKey: "TCPServer" at index 3 gets Ctrl+F4 and chooses page 3.
    static const char* const names[10] = {"UDPSetup",  "Serial",   "TCPClient", "TCPServer",
                                          "UDPServer", "TestMode", "About",     "KeyF1",
                                          "KeyF2",     "KeyF3"};
    for (int i = 0; i < 10; ++i) {
        auto* action = new QAction(QString::fromLatin1(names[i]), window);
        action->setObjectName(QString::fromLatin1(names[i]));
        action->setShortcut(commandKey(i));
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action belongs to a widget.
        window->addAction(action);
        QObject::connect(action, &QAction::triggered, window, [this, action] {
            // The command comes from the action's current shortcut, not from its index, so
            // changing the shortcut changes what the action does.
            const KeyCommand command = keyCommand(action->shortcut());
            if (command.page >= 0 && m_handlers.choosePage)
                m_handlers.choosePage(command.page);
            else if (command.sendKey > 0 && m_handlers.sendKey)
                m_handlers.sendKey(command.sendKey);
        });
    }
}

void WindowCommands::popup(const QPoint& globalPos) const {
    m_menu->popup(globalPos);
}

// Ctrl+F3 matches index 2 and gives page 2; F2 matches index 8 and gives send key 8 - 7 + 1 = 2.
// Any other key leaves page at -1 and sendKey at 0, which mean no command.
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
