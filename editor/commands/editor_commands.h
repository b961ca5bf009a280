#pragma once
// Every command of the editor window as a QAction named after its handler, with its
// caption, shortcut and hint. The ribbon, the application menu, the quick access toolbar
// and the context menu show these actions. A command whose work another unit carries is
// enabled only once that unit has given it a handler.
#include "editor/core/command_states.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QActionGroup;
class QWidget;

namespace zysedit {

class EditorCommands : public QObject {
    Q_OBJECT
public:
    // The actions become children of `window`, so that their keys work anywhere in it.
    explicit EditorCommands(QWidget* window);

    QAction* action(const QString& name) const;
    QList<QAction*> actions() const { return ordered_; }
    QStringList names() const;

    // The command's work; until a handler is set the command stays disabled.
    void setHandler(const QString& name, const std::function<void()>& handler);
    bool hasHandler(const QString& name) const { return handlers_.contains(name); }

    // Applies the states; an enabled state or hint is written only when it differs.
    void apply(const CommandStates& states);

private:
    QAction* add(const char* name, const char* caption, const QKeySequence& key = {},
                 const char* hint = nullptr);
    QAction* addCheck(const char* name, const char* caption, QActionGroup* group = nullptr);
    void setEnabled(const char* name, bool enabled);
    void setHint(const char* name, const QString& hint);

    QWidget* window_;
    QHash<QString, QAction*> byName_;
    QList<QAction*> ordered_;
    QHash<QString, std::function<void()>> handlers_;
};

} // namespace zysedit
