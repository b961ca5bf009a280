#pragma once
// The editing services of the editor window: the template menu under "Open Template" and
// the insertion of a template at the caret, the completion list from "SynComp.pro",
// the keyword help (Alt+F1) and the emulator's help (Shift+F1, "Zentyr Help"), and the
// web links of the Help tab and the back-stage Help page.
#include "editor/core/editing_services.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMenu;
class QsciScintilla;
class QWidget;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace zymacro {
class CompletionPopup;
}

namespace zysedit {

class Document;
class EditorCommands;

class MacroServices : public QObject {
    Q_OBJECT
public:
    MacroServices(QWidget* window, QsciScintilla* memo, zymacro::TSynZYMacroSyn* highlighter,
                  EditorCommands& commands, Document& document);

    // The settings the services read: the template file, the interpreter path, the
    // completion list's width.
    std::function<QString()> templateFile;
    std::function<QString()> interpreterPath;
    std::function<int()> completionWidth;
    // Runs after an insertion (the window's command refresh).
    std::function<void()> refresh;
    // Opens a web page; tests replace it.
    std::function<bool(const QUrl&)> openPage;

    QMenu* templatesMenu() const { return templatesMenu_; }
    zymacro::CompletionPopup* completion() const { return completion_; }
    const QStringList& templateBodies() const { return bodies_; }
    int helpContext() const { return helpContext_; }

    // Reads the template file and rebuilds the menu; without the file the menu stays.
    void LoadTemplateMenu();
    void ImportTemplateClick(int tag);
    void dxTemplatesClick();
    // Reads "SynComp.pro" beside the program when it exists.
    void loadCompletionList();
    // Loads "KeyFile.ini" beside the program into the editor's highlighter. When it refuses
    // the file (missing, fewer than five lines) the editor gets no highlighter; false then.
    bool LoadKeyFile();
    bool keyFileLoaded() const { return keyFileLoaded_; }
    // The same key words for the settings preview when its dialog is made: where the
    // editor has none (or the preview refuses the file), the preview has no highlighter
    // either.
    void loadPreviewKeyFile(QsciScintilla* preview, zymacro::TSynZYMacroSyn* previewHighlighter);
    // The warning that highlighting and keyword help are off.
    void keyFileWarning();
    int HelpContextOf(const QString& word) const;
    void dxZentyrHelpClick();
    // Alt+F1: the help of the word at the caret (or the selection).
    void keywordHelp();
    // Opens a web page with openPage.
    void openLink(const QUrl& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddTemplateItem(const TemplateButton& button);
    QString wordAtCaret() const;

    QWidget* window_;
    QsciScintilla* memo_;
    zymacro::TSynZYMacroSyn* highlighter_;
    EditorCommands& commands_;
    Document& document_;
    QMenu* templatesMenu_;
    zymacro::CompletionPopup* completion_;
    QStringList bodies_;
    int helpContext_ = 0;
    bool keyFileLoaded_ = false;
    QString keyFilePath_; // where LoadKeyFile found "KeyFile.ini"
};

} // namespace zysedit
