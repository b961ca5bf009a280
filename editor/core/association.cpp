/*
 * Writes and reads back which program opens and which edits .zys macro files. A write puts the
 * choice, a set of bits, into the registry keys and then mirrors it into the desktop's files; a
 * read rebuilds the bits by comparing the stored command texts with those it would write itself.
 * Both directions use associationCommand and take the program paths from the same two helpers, so
 * a change to one of these must suit both. Failures are gathered by keep, which lets the remaining
 * steps run.
 */
#include "editor/core/association.h"

#include "editor/core/editor_settings.h"

#include "platform/desktop_integration.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QFileInfo>

namespace zysedit {

namespace {

// Some of these constants are built from those above them. Objects like these are initialised in
// the order they stand in the source file, so moving one above its parts would make it read a
// string not yet constructed.
const QString kClasses = QStringLiteral("Software\\Classes");
const QString kExtensionKey = kClasses + QStringLiteral("\\.zys");
const QString kTypeName = QStringLiteral("Zentyr.MacroFile");
const QString kTypeKey = kClasses + QLatin1Char('\\') + kTypeName;

QString quoteIfSpaced(const QString& text) {
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString editorOf(const AssociationPrograms& programs) {
    return programs.editor.isEmpty() ? platform::programFolder() + QStringLiteral("/ZYSEdit")
                                     : programs.editor;
}

QString interpreterOf(const AssociationPrograms& programs) {
    // With emptyMeansStored off, an empty path is handed back as it is. Otherwise the stored value
    // stands in for it, and a value that cannot be read gives an empty string.
    if (!programs.interpreter.isEmpty() || !programs.emptyMeansStored)
        return programs.interpreter;
    platform::RegistryKey key(kEditorKeyPath, false);
    return QString::fromUtf8(key.readString(QStringLiteral("Path2Zentyr")).valueOr({}));
}

AssociationResult setDefault(const QString& path, const QString& text) {
    platform::RegistryKey key;
    QString error;
    if (!key.open(path, true))
        error = key.lastError();
    else if (const platform::Outcome<> written = key.writeString(QString(), text.toUtf8());
             !written)
        error = written.error();
    else
        return {};
    return platform::fail(QStringLiteral("Cannot write the registry key %1: %2").arg(path, error));
}

// A key that is not there is deleted already.
AssociationResult deleteKey(const QString& path) {
    if (!platform::RegistryKey::keyExists(path))
        return {};
    if (const platform::Outcome<> deleted = platform::RegistryKey::deleteKey(path); !deleted)
        return platform::fail(
            QStringLiteral("Cannot delete the registry key %1: %2").arg(path, deleted.error()));
    return {};
}

// The first failure is the one told; the later steps still run.
void keep(const AssociationResult& step, AssociationResult& result) {
    if (result.ok() && !step.ok())
        result = step;
}

// A program opening a macro file, "%f" naming it. A Windows interpreter ("zyrun.exe")
// is named as it is: running it through wine is the desktop's business.
platform::DesktopCommand openCommand(const QString& program) {
    return {program, {}, QStringLiteral("%f")};
}

// The desktop's side of the choice. Both entries go first, so no default-handler line
// of an earlier choice outlives it; then what the choice asks for is written.
void mirrorIntoDesktop(std::uint8_t choice, const QString& editor, const QString& interpreter,
                       AssociationResult& result) {
    const QString type = QString::fromLatin1(kMacroMimeType);
    keep(platform::removeDesktopApplication(QString::fromLatin1(kInterpreterDesktopFile)), result);
    keep(platform::removeDesktopApplication(QString::fromLatin1(kEditorDesktopFile)), result);
    // Without a choice the file type goes too; with one it is written before the entries that name
    // it as their mimeType.
    if (choice == 0) {
        keep(platform::removeMimeType(QString::fromLatin1(kMacroMimePackage)), result);
    } else {
        keep(
            platform::writeMimeType({QString::fromLatin1(kMacroMimePackage), type,
                                     QStringLiteral("Zentyr macro file"), QStringLiteral("*.zys")}),
            result);
        if (choice & OpenWithInterpreter) {
            platform::DesktopApplication app;
            app.fileName = QString::fromLatin1(kInterpreterDesktopFile);
            app.name = QStringLiteral("Zentyr");
            // The interpreter is the emulator's; the suite installs no icon for it.
            app.mimeType = type;
            app.command = openCommand(interpreter);
            app.makeDefault = true;
            keep(platform::writeDesktopApplication(app), result);
        }
        if (choice & (OpenWithEditor | EditWithEditor)) {
            platform::DesktopApplication app;
            app.fileName = QString::fromLatin1(kEditorDesktopFile);
            app.name = QStringLiteral("ZYSEdit");
            app.icon = QStringLiteral("zysedit"); // the editor's installed icon
            app.mimeType = type;
            app.command = openCommand(editor);
            if (choice & EditWithEditor)
                app.actions = {
                    {QStringLiteral("Edit"), QStringLiteral("Edit"), openCommand(editor)}};
            // At most one entry becomes the default. Choice 3 asks for both programs and the
            // interpreter wins; choice 5 writes both entries but makes only the interpreter's the
            // default; choice 6 makes the editor the default and gives it the Edit action.
            app.makeDefault = (choice & OpenWithEditor) && !(choice & OpenWithInterpreter);
            keep(platform::writeDesktopApplication(app), result);
        }
    }
    // Comes after the files are written or removed, so that the desktop is told of the finished
    // state.
    platform::notifyDesktopAssociationsChanged();
}

QString readDefault(const QString& path) {
    platform::RegistryKey key;
    if (!key.open(path, false))
        return {};
    return QString::fromUtf8(key.readString(QString()).valueOr({}));
}

} // namespace

QString associationCommand(const QString& program) {
    // The path /opt/my tools/ZYSEdit gives "/opt/my tools/ZYSEdit" "%1", while a path without a
    // blank stays bare. The placeholder is quoted either way, since a macro file's path may hold
    // blanks as well.
    return quoteIfSpaced(program) + QStringLiteral(" \"%1\"");
}

AssociationResult WriteAssociation(std::uint8_t choice, const AssociationPrograms& programs) {
    AssociationResult result;
    const QString editorPath = editorOf(programs);
    const QString interpreterPath = interpreterOf(programs);
    if (choice == 0) {
        keep(deleteKey(kExtensionKey), result);
        keep(deleteKey(kTypeKey), result);
        mirrorIntoDesktop(choice, editorPath, interpreterPath, result);
        return result;
    }
    // These quoted copies serve the icon value only. associationCommand does its own quoting, so
    // it gets the plain paths; a path quoted here first could end up with a second pair.
    const QString editor = quoteIfSpaced(editorPath);
    const QString interpreter = quoteIfSpaced(interpreterPath);
    keep(setDefault(kExtensionKey, kTypeName), result);
    const bool byInterpreter = choice & OpenWithInterpreter;
    const bool byEditor = choice & OpenWithEditor;
    keep(setDefault(kTypeKey + QStringLiteral("\\DefaultIcon"),
                    (byInterpreter ? interpreter : editor) + QStringLiteral(",0")),
         result);
    const QString open = kTypeKey + QStringLiteral("\\shell\\open\\command");
    const QString edit = kTypeKey + QStringLiteral("\\shell\\edit\\command");
    // The interpreter takes the open verb when both bits are set. With neither, as in choice 4,
    // the open key is deleted, so that a command from an earlier choice does not linger.
    if (byInterpreter || byEditor)
        keep(setDefault(open, associationCommand(byInterpreter ? interpreterPath : editorPath)),
             result);
    else
        keep(deleteKey(kTypeKey + QStringLiteral("\\shell\\open")), result);
    if (choice & EditWithEditor)
        keep(setDefault(edit, associationCommand(editorPath)), result);
    else
        keep(deleteKey(kTypeKey + QStringLiteral("\\shell\\edit")), result);
    mirrorIntoDesktop(choice, editorPath, interpreterPath, result);
    return result;
}

// The open verb holds a single command, so two choices do not come back as written: with the
// interpreter in place, 3 reads as 1 and 7 as 5.
std::uint8_t ReadAssociation(const AssociationPrograms& programs) {
    if (!platform::RegistryKey::keyExists(kExtensionKey))
        return 0;
    // The extension belongs to another program now. Its type key is left alone: reading
    // never changes the store (the interpreter's own installation may use that key).
    if (readDefault(kExtensionKey).compare(kTypeName, Qt::CaseInsensitive) != 0)
        return 0;
    std::uint8_t result = 0;
    const QString interpreter = interpreterOf(programs);
    const QString open = kTypeKey + QStringLiteral("\\shell\\open\\command");
    if (QFileInfo(interpreter).isFile() && platform::RegistryKey::keyExists(open)) {
        const QString command = readDefault(open);
        // The stored text must equal what a write with the same paths would produce, letter case
        // aside. Another path or an extra argument therefore matches neither program.
        if (command.compare(associationCommand(interpreter), Qt::CaseInsensitive) == 0)
            result = OpenWithInterpreter;
        else if (command.compare(associationCommand(editorOf(programs)), Qt::CaseInsensitive) == 0)
            result = OpenWithEditor;
    }
    const QString edit = kTypeKey + QStringLiteral("\\shell\\edit\\command");
    // The edit bit joins the open verb's bit instead of replacing it: 1 becomes 5, and 0 becomes
    // 4.
    if (platform::RegistryKey::keyExists(edit) &&
        readDefault(edit).compare(associationCommand(editorOf(programs)), Qt::CaseInsensitive) == 0)
        result |= EditWithEditor;
    return result;
}

} // namespace zysedit
