#include "editor/core/association.h"

#include "editor/core/editor_settings.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include <QFileInfo>

namespace zysedit {

namespace {

const QString kClasses = QStringLiteral("Software\\Classes");
const QString kExtensionKey = kClasses + QStringLiteral("\\.zys");
const QString kTypeName = QStringLiteral("Zentyr.MacroFile");
const QString kTypeKey = kClasses + QLatin1Char('\\') + kTypeName;

QString quoteIfSpaced(const QString& text) {
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString editorOf(const AssociationPrograms& programs) {
    return programs.editor.isEmpty() ? platform::programPath() : programs.editor;
}

QString interpreterOf(const AssociationPrograms& programs) {
    if (!programs.interpreter.isEmpty())
        return programs.interpreter;
    platform::RegistryKey key(EditorKeyPath, false);
    return QString::fromUtf8(key.readString(QStringLiteral("Path2Zentyr")).valueOr({}));
}

bool setDefault(const QString& path, const QString& text) {
    platform::RegistryKey key(path, true);
    return key.writeString(QString(), text.toUtf8());
}

QString readDefault(const QString& path) {
    platform::RegistryKey key;
    if (!key.open(path, false))
        return {};
    return QString::fromUtf8(key.readString(QString()).valueOr({}));
}

} // namespace

QString AssociationCommand(const QString& program) {
    return quoteIfSpaced(program) + QStringLiteral(" \"%1\"");
}

void WriteAssociation(std::uint8_t choice, const AssociationPrograms& programs) {
    if (choice == 0) {
        platform::RegistryKey::deleteKey(kExtensionKey);
        platform::RegistryKey::deleteKey(kTypeKey);
        return;
    }
    const QString editor = quoteIfSpaced(editorOf(programs));
    const QString interpreter = quoteIfSpaced(interpreterOf(programs));
    setDefault(kExtensionKey, kTypeName);
    platform::RegistryKey type(kTypeKey, true);
    const bool byInterpreter = choice & OpenWithInterpreter;
    const bool byEditor = choice & OpenWithEditor;
    setDefault(kTypeKey + QStringLiteral("\\DefaultIcon"),
               (byInterpreter ? interpreter : editor) + QStringLiteral(",0"));
    const QString open = kTypeKey + QStringLiteral("\\shell\\open\\command");
    const QString edit = kTypeKey + QStringLiteral("\\shell\\edit\\command");
    if (byInterpreter || byEditor)
        setDefault(
            open, AssociationCommand(byInterpreter ? interpreterOf(programs) : editorOf(programs)));
    else
        type.deleteSubKey(QStringLiteral("shell\\open"));
    if (choice & EditWithEditor)
        setDefault(edit, AssociationCommand(editorOf(programs)));
    else
        type.deleteSubKey(QStringLiteral("shell\\edit"));
}

std::uint8_t ReadAssociation(const AssociationPrograms& programs) {
    if (!platform::RegistryKey::keyExists(kExtensionKey))
        return 0;
    if (readDefault(kExtensionKey).compare(kTypeName, Qt::CaseInsensitive) != 0) {
        // The extension belongs to another program now: our type key goes.
        platform::RegistryKey::deleteKey(kTypeKey);
        return 0;
    }
    std::uint8_t result = 0;
    const QString interpreter = interpreterOf(programs);
    const QString open = kTypeKey + QStringLiteral("\\shell\\open\\command");
    if (QFileInfo(interpreter).isFile() && platform::RegistryKey::keyExists(open)) {
        const QString command = readDefault(open);
        if (command.compare(AssociationCommand(interpreter), Qt::CaseInsensitive) == 0)
            result = OpenWithInterpreter;
        else if (command.compare(AssociationCommand(editorOf(programs)), Qt::CaseInsensitive) == 0)
            result = OpenWithEditor;
    }
    const QString edit = kTypeKey + QStringLiteral("\\shell\\edit\\command");
    if (platform::RegistryKey::keyExists(edit) &&
        readDefault(edit).compare(AssociationCommand(editorOf(programs)), Qt::CaseInsensitive) == 0)
        result |= EditWithEditor;
    return result;
}

} // namespace zysedit
