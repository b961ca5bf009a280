#pragma once
// The files around the macro editors: the completion list "SynComp.pro" and the macro
// template file (default "zymacro.tpl"). Both are 8-bit text; the configuration
// utility and the macro editor read them with these parsers.
#include <QByteArray>
#include <QList>

namespace organizer {

constexpr char kCompletionListFileName[] = "SynComp.pro";
constexpr char kDefaultTemplateFileName[] = "zymacro.tpl";

// One entry of the completion list.
struct CompletionEntry {
    QByteArray insertText; // what completion inserts ("<CR>" already CR LF)
    QByteArray shownText;  // what the list shows, with its formatting commands
    bool operator==(const CompletionEntry&) const = default;
};

// The entries of a completion list file in file order. Each line is trimmed; a line
// beginning with "#" or ";" is a comment; a line is an entry when it is longer than 3
// characters and holds "::" after its first character. Its "<CR>" tags become CR LF,
// then the text before the first "::" is inserted and the text after it is shown.
QList<CompletionEntry> parseCompletionList(const QByteArray& text);

// One item of the "Import macro Template" submenu.
struct TemplateMenuItem {
    bool separator = false;
    QByteArray name;       // the caption, as written in the header
    QByteArray objectName; // "MnTemplate<ordinal>" or "TemplateSep<header line>"
    int tag = -1;          // index of the body; -1 for a separator
    QByteArray hint;       // the macro editor's hint: "[HINT <text>]" after the name's "]"
    bool operator==(const TemplateMenuItem&) const = default;
};

struct TemplateFile {
    QList<TemplateMenuItem> items; // in file order
    QList<QByteArray> bodies;      // by tag: each body line followed by CR LF
    // The submenu is offered when it holds a template that is not a separator.
    bool hasTemplates() const { return !bodies.isEmpty(); }
};

// Sections of the template file. A header is a line whose trimmed, upper-cased text
// begins with "[MACRO_TEMPLATE "; the name is the header's text 16 characters after its
// first "[", up to the next "]" (the rest of the line when there is none). A template
// named SEPARATOR (any case) is a separator; every other template's body is the lines
// up to the next header. Lines before the first header belong to no template. After the
// name's closing "]" the header may carry a hint, "[HINT " (exactly so) and the text up
// to the next "]" or the end of the line; the macro editor shows it.
TemplateFile parseTemplateFile(const QByteArray& text);

// What inserting a template puts in place of the selection: the body and a line break
// when the caret is at the start of its line, else a line break, the body and another.
QByteArray templateInsertion(const QByteArray& body, bool caretAtLineStart);
// The editor text after inserting `body` over the selection [start, start + length)
// (character offsets).
QByteArray insertTemplate(const QByteArray& text, int selectionStart, int selectionLength,
                          bool caretAtLineStart, const QByteArray& body);

} // namespace organizer
