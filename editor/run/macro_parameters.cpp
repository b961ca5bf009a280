/*
 * Moves the macro parameters between the line edits, the macro text and the registry. The edits'
 * texts are the only copy of the values, and an edit's place in the list stands for its parameter
 * number. A change of text runs dxEdParam2CurChange(), which enables the commands to match and
 * calls refresh if it is set. The mode passed in decides whether the registry methods or
 * fileOpened() do anything.
 */
#include "editor/run/macro_parameters.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/core/macro_run.h"
#include "platform/registry.h"

#include <QAction>
#include <QLineEdit>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

namespace {

// Loading and saving both build the value name here, for example "Param2" for 2, so they stay in
// step.
QString registryName(int n) {
    return QStringLiteral("Param%1").arg(n);
}

} // namespace

MacroParameters::MacroParameters(QsciScintilla* memo, const QList<QLineEdit*>& edits,
                                 EditorCommands& commands, Document& document, QObject* parent)
    : QObject(parent), memo_(memo), edits_(edits), commands_(commands), document_(document) {
    for (qsizetype i = 0; i < edits_.size(); ++i) {
        connect(edits_[i], &QLineEdit::textChanged, this, &MacroParameters::dxEdParam2CurChange);
        // Enter moves on; param9 is the last.
        if (i + 1 < edits_.size())
            connect(edits_[i], &QLineEdit::returnPressed, edits_[i + 1],
                    [next = edits_[i + 1]] { next->setFocus(Qt::TabFocusReason); });
    }
    commands_.setHandler("dxClearParams", [this] { dxClearParamsClick(); });
    commands_.setHandler("dxLoadParamsFromZYS", [this] { dxLoadParamsFromZYSClick(); });
    commands_.setHandler("dxSaveParamsInZYS", [this] { dxSaveParamsInZYSClick(); });
    commands_.action("dxLoadParamsFromZYS")->setToolTip(loadParametersHint());
    commands_.action("dxSaveParamsInZYS")->setToolTip(saveParametersHint());
    // Stays off until tabChanged() finds parameter lines in the text or a save has written them.
    commands_.action("dxLoadParamsFromZYS")->setEnabled(false);
    // No edit has sent a change yet, so the first state is set by hand; refresh is still empty at
    // this point and is skipped.
    dxEdParam2CurChange();
}

QStringList MacroParameters::values() const {
    QStringList list;
    for (QLineEdit* each : edits_)
        list << each->text();
    return list;
}

void MacroParameters::setValues(const QStringList& values) {
    // value(i) gives an empty string past the end, so a short list clears the remaining edits and
    // surplus values are ignored.
    for (qsizetype i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(values.value(i));
}

void MacroParameters::dxEdParam2CurChange() {
    const bool any = anyParameterValue(values());
    commands_.action("dxClearParams")->setEnabled(any);
    commands_.action("dxSaveParamsInZYS")->setEnabled(any);
    if (refresh)
        refresh();
}

void MacroParameters::dxClearParamsClick() {
    for (QLineEdit* each : edits_)
        each->clear();
    commands_.action("dxClearParams")->setEnabled(false);
    commands_.action("dxSaveParamsInZYS")->setEnabled(false);
}

void MacroParameters::dxSaveParamsInZYSClick() {
    const QString text = memo_->text();
    const QString saved = saveParametersInText(text, values(), lineEndOf(text));
    // One undoable step that replaces the whole text.
    memo_->beginUndoAction();
    memo_->selectAll(true);
    memo_->replaceSelectedText(saved);
    memo_->endUndoAction();
    memo_->setCursorPosition(0, 0);
    document_.UpdateTitle(true);
    // The text now carries the saved parameters, so they can be loaded back without a tab change.
    commands_.action("dxLoadParamsFromZYS")->setEnabled(true);
    if (refresh)
        refresh();
}

void MacroParameters::dxLoadParamsFromZYSClick() {
    setValues(parametersFromText(memo_->text()));
    // setText() sends no signal when the text stays the same, so this call makes sure refresh runs
    // after every load.
    dxEdParam2CurChange();
}

void MacroParameters::tabChanged(bool parametersTab) {
    dxEdParam2CurChange();
    if (parametersTab)
        commands_.action("dxLoadParamsFromZYS")->setEnabled(hasParameterLines(memo_->text()));
}

void MacroParameters::LoadRegistryParams(int mode) {
    if (mode != ParamFromRegistry)
        return;
    platform::RegistryKey key;
    if (!key.open(kEditorKeyPath, false))
        return;
    QStringList stored;
    // A value that cannot be read becomes an empty string and keeps its place, so later parameters
    // do not shift to the wrong edit.
    for (int n = kFirstParameter; n <= kLastParameter; ++n)
        stored << QString::fromUtf8(key.readString(registryName(n)).valueOr({}));
    setValues(stored);
}

// In other modes nothing is written and the result counts as success.
SettingsWriteResult MacroParameters::SaveRegistryParams(int mode) {
    if (mode != ParamFromRegistry)
        return {};
    platform::RegistryKey key;
    if (!key.open(kEditorKeyPath, true))
        return platform::fail(key.lastError());
    // Every parameter is tried; the failure names those that were not stored.
    const QStringList current = values();
    QStringList failed;
    QString error;
    for (int n = kFirstParameter; n <= kLastParameter; ++n) {
        const platform::Outcome<> written =
            key.writeString(registryName(n), current.value(n - kFirstParameter).toUtf8());
        // The first error is kept as the message, while failed collects every name, such as
        // "Param3, Param7".
        if (!written) {
            if (failed.isEmpty())
                error = written.error();
            failed << registryName(n);
        }
    }
    if (!failed.isEmpty())
        return platform::fail(error, failed.join(QStringLiteral(", ")));
    return {};
}

void MacroParameters::fileOpened(int mode) {
    if (mode == ParamFromFile)
        dxLoadParamsFromZYSClick();
}

} // namespace zysedit
