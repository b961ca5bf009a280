/*
 * Converts what surrounds an edited text into Qt values: file bytes into text, template and
 * completion files into lists, an interpreter path into a help file path. The parsing functions
 * pass UTF-8 to the organizer's byte-based code and convert its results back. No state is shared,
 * so the call order is free.
 */
#include "editor/core/editing_services.h"

#include "editor/core/encodings.h"
#include "organizer/core/macro/macro_files.h"
#include "organizer/core/run/emulator.h"

#include "platform/codec.h"

namespace zysedit {

QString decodeSignedText(const QByteArray& bytes) {
    const Encoding encoding = detectEncodingOf(bytes.left(4));
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Ucs2BigEndian:
    case Encoding::Ucs2LittleEndian:
        // decodeText drops the signature itself, so it gets the bytes whole: EF BB BF 41 gives
        // "A".
        return decodeText(bytes, encoding);
    case Encoding::Ansi:
    case Encoding::Utf7:
        break;
    }
    // A file opening with "+/v" also ends here and is read as code page text, not as UTF-7.
    return platform::fromCodePage(bytes);
}

EditorTemplates parseEditorTemplates(const QString& text) {
    // The organizer's parser reads bytes; UTF-8 keeps every character and its markers are
    // ASCII.
    const organizer::TemplateFile file = organizer::parseTemplateFile(text.toUtf8());
    EditorTemplates templates;
    bool group = false;
    for (const organizer::TemplateMenuItem& item : file.items) {
        if (item.separator) {
            // The separator makes no button but marks the next template. Two in a row start one
            // group; one after the last template has no effect.
            group = true;
            continue;
        }
        TemplateButton button;
        // Tag 0 becomes ordinal 1; TemplateButton::tag() takes the 1 off again to index the
        // bodies.
        button.ordinal = item.tag + 1;
        button.name = QString::fromUtf8(item.name);
        button.hint = QString::fromUtf8(item.hint);
        button.startsGroup = group;
        group = false;
        templates.buttons.append(button);
    }
    for (const QByteArray& body : file.bodies)
        templates.bodies.append(QString::fromUtf8(body));
    return templates;
}

QString templateInsertionText(const QString& body, bool caretInFirstColumn) {
    return QString::fromUtf8(organizer::templateInsertion(body.toUtf8(), caretInFirstColumn));
}

QList<CompletionText> parseCompletionText(const QString& text) {
    QList<CompletionText> entries;
    for (const organizer::CompletionEntry& entry : organizer::parseCompletionList(text.toUtf8()))
        entries.append({QString::fromUtf8(entry.insertText), QString::fromUtf8(entry.shownText)});
    return entries;
}

QString emulatorHelpFile(const QString& interpreterPath) {
    // As the organizer finds it: in the interpreter's folder, and nowhere without one (a
    // bare name would be looked up wherever the program happens to run).
    const qsizetype slash = interpreterPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // The slash is kept: "/opt/z/zyrun.exe" gives "/opt/z/" plus the help name. Whether that file
    // exists is not checked here.
    return interpreterPath.left(slash + 1) + QLatin1String(organizer::kEmulatorHelpName);
}

QString emulatorHelpMissingText() {
    return QStringLiteral("Zentyr help file 'zentyr.chm' not found.");
}

QUrl emulatorProjectPage(EmulatorPage page) {
    const QString site = QString::fromLatin1(kEmulatorProjectSite);
    switch (page) {
    case EmulatorPage::MacroCommandHelp:
        return QUrl(site + QStringLiteral("/manual/en/macro/command/"));
    case EmulatorPage::ProjectPage:
        return QUrl(site + QLatin1Char('/'));
    }
    return {};
}

} // namespace zysedit
