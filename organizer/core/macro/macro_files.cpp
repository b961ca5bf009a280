/*
 * Parses two line-based text formats, the completion list and the template file, and builds the
 * editor text that results from inserting a template. Both parsers split the text into lines and
 * decide line by line; the template parser uses the small helpers to recognise a header and cut
 * out its name and hint. Menu items and template bodies end up in separate lists, joined by the
 * item's tag.
 */
#include "organizer/core/macro/macro_files.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/keyword_file.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/tree/text_coding.h"

namespace organizer {

namespace {

constexpr char kCrlf[] = "\r\n";
constexpr char kTemplateHeader[] = "[MACRO_TEMPLATE ";
constexpr qsizetype kTemplateHeaderLength = sizeof(kTemplateHeader) - 1;
constexpr char kHintMarker[] = "[HINT ";
constexpr qsizetype kHintMarkerLength = sizeof(kHintMarker) - 1;

bool isTemplateHeader(const QByteArray& line) {
    return upperCodePage(trimText(line)).startsWith(kTemplateHeader);
}

QByteArray templateName(const QByteArray& header) {
    // In a line that isTemplateHeader accepted, only what trimText strips can stand before the
    // first bracket, so this offset lands just behind the header word and its blank.
    const QByteArray rest = header.mid(header.indexOf('[') + kTemplateHeaderLength);
    const qsizetype close = rest.indexOf(']');
    return close < 0 ? rest : rest.left(close);
}

QByteArray templateHint(const QByteArray& header) {
    const QByteArray rest = header.mid(header.indexOf('[') + kTemplateHeaderLength);
    const qsizetype close = rest.indexOf(']');
    if (close < 0)
        return {};
    // Starting behind the name's closing bracket keeps a marker inside the name from counting as a
    // hint.
    const qsizetype marker = rest.indexOf(kHintMarker, close + 1);
    if (marker < 0)
        return {};
    const QByteArray hint = rest.mid(marker + kHintMarkerLength);
    const qsizetype end = hint.indexOf(']');
    return end < 0 ? hint : hint.left(end);
}

} // namespace

QList<CompletionEntry> parseCompletionList(const QByteArray& text) {
    QList<CompletionEntry> entries;
    for (const QByteArray& raw : zymacro::KeywordTable::splitLines(text)) {
        const QByteArray line = trimText(raw);
        if (line.startsWith('#') || line.startsWith(';'))
            continue;
        // Below 1 covers both no separator (-1) and nothing in front of it (0). "a::" is too
        // short, "a::b" passes.
        if (line.size() <= 3 || line.indexOf("::") < 1)
            continue;
        const QByteArray expanded = ExpandCRTags(line);
        // The position is looked up again because expanding tags moves it: in "a<CR>::b" it is 5
        // before and 3 after.
        const qsizetype split = expanded.indexOf("::");
        entries.append({expanded.left(split), expanded.mid(split + 2)});
    }
    return entries;
}

TemplateFile parseTemplateFile(const QByteArray& text) {
    TemplateFile file;
    const QList<QByteArray> lines = zymacro::KeywordTable::splitLines(text);
    QByteArray* body = nullptr; // the body being collected, if any
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (!isTemplateHeader(line)) {
            if (body)
                body->append(line + kCrlf);
            continue;
        }
        TemplateMenuItem item;
        item.name = templateName(line);
        if (upperCodePage(item.name) == "SEPARATOR") {
            item.separator = true;
            item.objectName = "TemplateSep" + QByteArray::number(i);
            // Lines after a separator are dropped until the next template header.
            body = nullptr;
        } else {
            // The tag is taken before the append, so it is the new body's index: template,
            // separator, template get 0, -1, 1.
            item.tag = int(file.bodies.size());
            item.hint = templateHint(line);
            item.objectName = "MnTemplate" + QByteArray::number(item.tag + 1);
            file.bodies.append(QByteArray());
            // Appending can move the list's elements, so the pointer must be taken afresh after
            // each append.
            body = &file.bodies.last();
        }
        file.items.append(item);
    }
    return file;
}

QByteArray templateInsertion(const QByteArray& body, bool caretAtLineStart) {
    return caretAtLineStart ? body + kCrlf : kCrlf + body + kCrlf;
}

QByteArray insertTemplate(const QByteArray& text, int selectionStart, int selectionLength,
                          bool caretAtLineStart, const QByteArray& body) {
    return text.left(selectionStart) + templateInsertion(body, caretAtLineStart) +
           text.mid(selectionStart + selectionLength);
}

} // namespace organizer
