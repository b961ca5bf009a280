#pragma once
// The document's commands in the window: the file dialogs, opening by drop, the recent
// files of the application menu with their pins, and the encoding menus of the status bar
// and of the context menu.
#include "editor/core/document.h"
#include "editor/document/memo_text.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QsciScintilla;
class QWidget;

namespace zysedit {

class EditorCommands;

// Texts of the file dialogs.
inline constexpr char kOpenTitle[] = "Open file";
inline constexpr char kSaveTitle[] = "Save file as";
QStringList macroFileFilters();

class DocumentCommands : public QObject {
    Q_OBJECT
public:
    DocumentCommands(QWidget* window, QsciScintilla* memo, EditorCommands& commands);
    ~DocumentCommands() override;

    Document& document() { return *document_; }
    // The dialogs in use; tests script them.
    std::function<QString(const QString& folder)> openDialog;
    std::function<QString(const QString& preset)> saveDialog;
    // Runs whenever the title, the modified mark or the encoding changes.
    std::function<void()> stateChanged;
    // Runs after a file was read into the editor.
    std::function<void(const QString& text)> opened;
    // The template file's path, and what runs after that file was saved.
    std::function<QString()> templateFile;
    std::function<void()> templateSaved;

    // The "Recent Files" pane lives in this menu, after its fixed items.
    void setRecentMenu(QMenu* menu);
    void rebuildRecentPane();
    // The encoding items follow the current encoding when a menu opens.
    void enableConversions();
    QMenu* encodingMenu() const { return encodingMenu_; }
    QMenu* convertMenu() const { return convertMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString askOpen(const QString& folder);
    QString askSave(const QString& preset);

    QWidget* window_;
    QsciScintilla* memo_;
    EditorCommands& commands_;
    MemoText text_;
    std::unique_ptr<Document> document_;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> recentItems_;
    QMenu* encodingMenu_;
    QMenu* convertMenu_;
};

} // namespace zysedit
