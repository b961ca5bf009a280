#pragma once
// The rules of the configuration utility's file commands that need no window: the
// window title, the texts of the two save questions, the questions themselves as a
// sequence over the window's state, and the recent-files list.
//
// Unsaved state has two levels: edits of the focused node that are not applied yet
// (the inner level) and a tree that differs from its file (the title's "*"). Every
// command that replaces the tree, and the close, resolves the inner level first.
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace organizer {

inline constexpr char kNonameFileName[] = "Noname.WFX";

// "Wayfold Configuration - [" + name + "*" while modified + "]".
QString configWindowTitle(const QString& displayName, bool modified);
// The current file's name without its folder, or "Noname.WFX" without a current file.
QByteArray bareFileName(const QByteArray& currentFile);
QByteArray applyQuestionText(const QByteArray& nodeName);
QByteArray saveQuestionText(const QByteArray& currentFile);
// File > Info's caption.
QByteArray infoItemCaption(const QByteArray& currentFile);

enum class PromptAnswer { Yes, No, Cancel };

// What the questions read and do in the window. The outcome of save() is read back
// through fileModified(): a save that failed or whose name dialog was cancelled leaves
// the file modified.
class FilePromptHost {
public:
    virtual ~FilePromptHost() = default;
    // Edits of the focused node are pending and that node is not the top node.
    virtual bool nodeEditsPending() = 0;
    virtual QByteArray pendingNodeName() = 0;
    virtual bool fileModified() = 0;
    virtual QByteArray currentFileName() = 0;
    // A warning with Yes, No and Cancel.
    virtual PromptAnswer ask(const QByteArray& question) = 0;
    virtual void applyNodeEdits() = 0;
    virtual void dropNodeEdits() = 0;
    // The Save command.
    virtual void save() = 0;
    // The title loses its "*" without a save.
    virtual void unmarkFile() = 0;
};

// The apply question when node edits are pending, then the save question when the
// file is modified; No without a question when there is nothing to save.
PromptAnswer AskApplyAndSave(FilePromptHost& host);
// Before New, Open, a recent file and the launcher's hand-over: true when the tree may
// be replaced, i.e. it was saved or the user gave it up.
bool promptBeforeReplacingTree(FilePromptHost& host);
// The close query. With `autoSave` a modified file is saved without the save question;
// edits still pending are asked about first, so that they are neither lost nor
// applied unseen.
bool CanCloseFile(FilePromptHost& host, bool autoSave);

// --- recent files ---

inline constexpr int kRecentFileLimit = 4;

// The setting "MRU": one path per line, CR LF between lines.
QList<QByteArray> recentFilesFromSetting(const QByteArray& stored);
QByteArray recentFilesSetting(const QList<QByteArray>& files);
// `file` on top, an earlier entry of the same path dropped, at most RecentFileLimit.
QList<QByteArray> withRecentFile(QList<QByteArray> files, const QByteArray& file);
QList<QByteArray> withoutRecentFile(QList<QByteArray> files, int index);

struct RecentFileItem {
    bool visible = false;
    QByteArray caption;
    QByteArray hint;
};
// The four File menu items: item k shows entry k, by its bare name with the path as
// hint, or by its full path with `fullPath`.
std::array<RecentFileItem, kRecentFileLimit> recentFileItems(const QList<QByteArray>& files,
                                                             bool fullPath);

// --- file dialogs ---

// The folder that the Open, Save as, Import and Export dialogs start in: the current
// file's folder, else the folder of the last file chosen in one of them, else the home
// folder. A folder that no longer exists is passed over. Paths are native.
QString dialogStartFolder(const QString& currentFile, const QString& lastFolder,
                          const QString& home);

} // namespace organizer
