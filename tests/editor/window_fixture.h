#pragma once
// The editor window as the window tests drive it: file dialogs cancelled, the search
// dialog rejected, shown, started and active; closed without the save question.
#include "editor/core/document.h"
#include "editor/document/document_commands.h"
#include "editor/main_form.h"
#include "editor/run/macro_runner.h"
#include "organizer/shared-ui/editor_search.h"

#include <QtTest>

#include <memory>

namespace editor_test {

// With `quiet`, the warning about a missing interpreter is not shown: it would land among
// the boxes a test checks.
inline void startWindow(std::unique_ptr<zysedit::TfrmMain>& form, const QStringList& arguments = {},
                        bool quiet = false) {
    form = std::make_unique<zysedit::TfrmMain>();
    form->documentCommands().openDialog = [](const QString&) { return QString(); };
    form->documentCommands().saveDialog = [](const QString&) { return QString(); };
    form->search().setDialogRunner(
        [](organizer::TTextSearchDialog&) { return int(QDialog::Rejected); });
    form->start(arguments);
    // The rest of the start follows the first paint.
    QTRY_VERIFY(form->startupComplete());
    if (quiet)
        form->runner().warningTimer().stop();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

inline void closeWindow(std::unique_ptr<zysedit::TfrmMain>& form) {
    if (form) {
        form->document().UpdateTitle(false);
        form->close();
    }
    form.reset();
}

} // namespace editor_test
