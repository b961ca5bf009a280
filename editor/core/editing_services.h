#pragma once
// The editing services around the editor's text: the template file read into the
// template buttons and bodies, the completion list file, where the emulator's help file
// lies, and the emulator project's web pages. The file formats are the organizer's; the
// editor reads its files as text whose signature tells the encoding. No widgets here.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zysedit {

// The text of a file: UTF-8 or UTF-16 when a byte-order mark says so, else the system's
// 8-bit code page.
QString decodeSignedText(const QByteArray& bytes);

// One button of the template menu.
struct TemplateButton {
    int ordinal = 0;          // 1, 2, ... counting templates only
    QString name;             // the caption
    QString hint;             // description and hint; empty when the header has none
    bool startsGroup = false; // a SEPARATOR header stood before it
    QString objectName() const { return QStringLiteral("MnTemplate%1").arg(ordinal); }
    QString keyTip() const { return QStringLiteral("T%1").arg(ordinal); }
    int tag() const { return ordinal - 1; } // index of the body
    bool operator==(const TemplateButton&) const = default;
};

struct EditorTemplates {
    QList<TemplateButton> buttons;
    QStringList bodies; // by tag: the body's lines, each followed by CR LF
};
EditorTemplates parseEditorTemplates(const QString& text);

// What replaces the selection when a template is inserted: the body and a line break
// with the caret in the first column, else a line break, the body and another.
QString templateInsertionText(const QString& body, bool caretInFirstColumn);

// One entry of the completion list: what it inserts and what the list shows.
struct CompletionText {
    QString insertText;
    QString shownText;
    bool operator==(const CompletionText&) const = default;
};
QList<CompletionText> parseCompletionText(const QString& text);

// The emulator's help file "zentyr.chm" beside the interpreter; empty when the
// interpreter path names no folder.
QString emulatorHelpFile(const QString& interpreterPath);
QString emulatorHelpMissingText();

// Pages of the emulator project's web site (kEmulatorProjectSite).
inline constexpr char kEmulatorProjectSite[] = "https://www.zentyr.example";
enum class EmulatorPage { MacroCommandHelp, ProjectPage };
QUrl emulatorProjectPage(EmulatorPage page);

} // namespace zysedit
