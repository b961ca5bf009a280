#pragma once
// The editor's one document: its file, its encoding and its modified state, and the
// commands of its life (New, Open, Save, Save As, the close question, the encoding
// conversions, the recent files). The editor control and the file dialogs are handed
// in, so that the flows run without windows; the questions use the message-box service.
#include "editor/core/editor_settings.h"
#include "editor/core/encodings.h"
#include "editor/core/recent_files.h"

#include "platform/file_stamp.h"
#include "platform/widgets/message_box.h"

#include <QString>

#include <functional>

class QWidget;

namespace zysedit {

// The editor control as the document sees it.
class DocumentText {
public:
    virtual ~DocumentText() = default;
    virtual QString text() const = 0;
    // Replaces the whole text (a load or a conversion's read-back).
    virtual void loadText(const QString& text) = 0;
    // Replaces the whole text by a converted copy of itself, as one step that Undo takes
    // back: the caret, the selection and the scrolled view stay where they were.
    virtual void replaceKeepingView(const QString& text) { loadText(text); }
    // Empties the text and its undo history.
    virtual void clearAll() = 0;
};

struct DocumentServices {
    // The chosen file, or empty when the dialog was cancelled.
    std::function<QString(const QString& initialFolder)> openFileName;
    std::function<QString(const QString& presetPath)> saveFileName;
    // The title, the modified mark and the command states follow the document.
    std::function<void()> stateChanged;
    // The recent list changed (the pane is rebuilt).
    std::function<void()> recentChanged;
    // Runs at New (closes the print preview when it is shown).
    std::function<void()> cleared;
    // Runs after a file was read into the editor (the parameters' file mode).
    std::function<void(const QString& text)> opened;
    // Runs after the template file was saved (its menu is reloaded).
    std::function<void()> templateSaved;
    // The template file path: saving it runs templateSaved.
    std::function<QString()> templateFile;
    // The folder for the conversion's temporary file; empty: the editor's "Temp_ZYS".
    std::function<QString()> conversionFolder;
};

// The question before Save replaces a file that another program changed since the
// editor read or wrote it (warning, Yes/No).
QString changedOnDiskQuestion(const QString& path);

inline constexpr char kNoname[] = "Noname.ZYS";
inline constexpr char kTitleSuffix[] = " - ZYSEditor";

// The name the desktop shows for the file: its file name, the path itself when there
// is no such file.
QString FileDisplayName(const QString& path);
// "name[*] - ZYSEditor".
QString titleText(const QString& currentFile, bool modified);
// "Ln. 3   Col. 7" (both from 1).
QString caretText(int line, int column);

class Document {
public:
    Document(DocumentText& text, DocumentServices services, QWidget* dialogParent = nullptr);

    QString currentFile() const { return currentFile_; }
    void setCurrentFile(const QString& path) { currentFile_ = path; }
    Encoding encoding() const { return encoding_; }
    void setEncoding(Encoding encoding) { encoding_ = encoding; }
    bool modified() const { return modified_; }
    RecentFiles& recent() { return recent_; }
    const RecentFiles& recent() const { return recent_; }

    // Sets or clears the modified mark and refreshes the displays.
    void UpdateTitle(bool modified);
    QString title() const { return titleText(currentFile_, modified_); }

    platform::BoxResult AskSaveChanges();
    bool CanCloseDocument();
    // New: the save question, then an empty unnamed document. False when the document
    // stayed (Cancel, or a cancelled Save As).
    bool newDocument();
    // Open: the file dialog, then OpenMacroFile.
    bool open();
    bool OpenMacroFile(const QString& path);
    // False when nothing was written.
    bool save();
    bool saveAs();
    // A conversion command (the modified mark is set in any case).
    void convertTo(Encoding target);
    // A recent entry clicked: opens it, or warns and drops the entry when it is gone.
    bool openRecent(int index);
    // The first dropped file.
    bool openDropped(const QStringList& paths);
    // Writes the recent list as "MRU".
    SettingsWriteResult SaveRecentFiles();
    void TrimRecentFiles();

private:
    bool ConvertEncoding(Encoding target);
    std::optional<Encoding> confirmLossySave();
    bool confirmOverwrite();
    void addRecent(const QString& path);
    platform::BoxResult box(const QString& text, platform::BoxKind kind,
                            platform::BoxButtons buttons = platform::BoxButtons::Ok);
    void notify();

    DocumentText& text_;
    DocumentServices services_;
    QWidget* parent_;
    QString currentFile_;
    Encoding encoding_ = Encoding::Ansi;
    bool modified_ = false;
    // The current file as the editor last read or wrote it.
    platform::KnownFile onDisk_;
    RecentFiles recent_;
};

} // namespace zysedit
