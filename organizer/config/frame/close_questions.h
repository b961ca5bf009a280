#pragma once
// The questions the configuration utility's main window asks before it closes: the
// file's save questions; when the user keeps the window open, the launcher is started
// beside it if it does not run, since the utility does not stay alone.
namespace config {

class TMainForm;

// True when the window may close.
bool askCloseQuestions(TMainForm& form);

} // namespace config
