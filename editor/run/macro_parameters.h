#pragma once
// The eight parameter edits param2 ... param9 of the "Macro Parameters" tab and their
// commands: Clear All, Load from Macro, Save in Macro; Enter moves on to the next edit.
// The values are the edits' texts. In registry mode they are read at start and written
// at close ("Param2" ... "Param9"); in file mode they follow every opened file.
#include "editor/core/editor_settings.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QLineEdit;
class QsciScintilla;

namespace zysedit {

class Document;
class EditorCommands;

class MacroParameters : public QObject {
    Q_OBJECT
public:
    MacroParameters(QsciScintilla* memo, const QList<QLineEdit*>& edits, EditorCommands& commands,
                    Document& document, QObject* parent);

    QStringList values() const;
    void setValues(const QStringList& values);
    QLineEdit* edit(int n) const { return edits_.value(n - 2); }

    // Runs after each parameter command (the window's command refresh).
    std::function<void()> refresh;

    // Clear All and Save in Macro follow the values.
    void dxEdParam2CurChange();
    void dxClearParamsClick();
    void dxSaveParamsInZYSClick();
    void dxLoadParamsFromZYSClick();
    // The ribbon's tab changed: the buttons' rules; Load from Macro on the parameters' tab.
    void tabChanged(bool parametersTab);

    // The parameter mode decides what the start, the close and an opened file do.
    void LoadRegistryParams(int mode);
    // Stores the parameters when they come from the store; a failure names those lost.
    SettingsWriteResult SaveRegistryParams(int mode);
    void fileOpened(int mode);

private:
    QsciScintilla* memo_;
    QList<QLineEdit*> edits_;
    EditorCommands& commands_;
    Document& document_;
};

} // namespace zysedit
