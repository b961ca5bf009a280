#pragma once
// The services around the macro editor: the completion list from "SynComp.pro", the
// macro templates and their "Import macro Template" submenu, Import macro, the value
// hint of an organizer variable on Ctrl+click, and context help (F1, Ctrl+F1, the Help
// menu and its two help files).
#include "organizer/core/macro/macro_files.h"
#include "organizer/core/macro/macro_help.h"
#include "organizer/shared-ui/completion_popup.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QFileDialog;
class QMenu;

class QsciScintilla;

namespace config {

class TMainForm;

class MacroServices : public QObject {
    Q_OBJECT
public:
    explicit MacroServices(TMainForm& form);
    ~MacroServices() override;

    // --- completion ---
    // The list is kept for the completion popup, which comes with the macro editor.
    void loadCompletionList(const QString& path);
    // Makes the node pages.
    zymacro::CompletionPopup& completion();

    // --- templates ---
    void LoadTemplateMenu();
    QMenu* templateMenu() const { return templateMenu_; }
    void ImportTemplateClick(int tag);

    // --- Import macro ---
    QAction* importMacroAction() const { return importMacro_; }
    void mnImportMacroClick();
    // Shows the open dialog; tests replace it. Returns the chosen file, empty when none.
    void setOpenDialogRunner(std::function<QString(QFileDialog&)> runner) {
        runOpenDialog_ = std::move(runner);
    }

    // --- variable hint ---
    // Shows the hint for the word at a byte position of the editor, with the mouse at
    // `point` (editor coordinates).
    void showVariableHint(int position, const QPoint& point);
    QByteArray VariableValue(const QByteArray& word);

    // --- help ---
    // Where the help file lies, and whether it becomes the current help file.
    QByteArray HelpFilePath(const QByteArray& name) const;
    bool SelectHelpFile(const QByteArray& name);
    // Ctrl+F1 on the word at the caret or the selection.
    void keywordHelp();
    // F1 in the editor: the editor's help context.
    void editorHelp();
    int editorHelpContext() const { return editorHelpContext_; }
    QAction* organizerHelpAction() const { return organizerHelp_; }
    QAction* emulatorHelpAction() const { return emulatorHelp_; }
    QAction* forumAction() const { return forum_; }
    // Opens a web page; tests replace it.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The macro editor's completion, hint and help, once the node pages are made.
    void attachEditor(QsciScintilla* editor);
    void helpMenuShown();
    QByteArray wordAt(int position) const;

    TMainForm& form_;
    // Kept apart from the form: the event filter still sees the editor's events while the
    // form is being destroyed, when the form's own members may no longer be called.
    QsciScintilla* editor_ = nullptr;
    QWidget* viewport_ = nullptr; // the editor's viewport, compared only
    zymacro::CompletionPopup* completion_ = nullptr;
    // As last loaded, for the popup made later; none before the first load.
    std::optional<QList<zymacro::CompletionItem>> completionItems_;
    QMenu* templateMenu_ = nullptr;
    QList<QByteArray> templateBodies_;
    QAction* importMacro_ = nullptr;
    QAction* organizerHelp_ = nullptr;
    QAction* emulatorHelp_ = nullptr;
    QAction* forum_ = nullptr;
    QTimer hintTimer_;
    int editorHelpContext_ = organizer::hcMacroPage;
    std::function<QString(QFileDialog&)> runOpenDialog_;
    std::function<bool(const QUrl&)> openUrl_;
};

} // namespace config
