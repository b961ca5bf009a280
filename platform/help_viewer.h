#pragma once
// The programs' HTML help: the current help file and the topic asked for, shown by the
// desktop's viewer for the file. The viewer opens the file as a whole; the topic is kept
// for it. A test mode records what would be shown instead of starting a viewer.
#include <QString>
#include <QStringList>

namespace platform {

class HelpViewer {
public:
    void setHelpFile(const QString& path) { helpFile_ = path; }
    QString helpFile() const { return helpFile_; }
    // Shows the help file at a topic; false when there is no file or no viewer.
    bool showTopic(int topic);

private:
    QString helpFile_;
};

// The one help viewer of a program.
HelpViewer& helpViewer();

namespace help_test {
void enable();
// "<file>#<topic>" for every topic shown since the last clear.
QStringList shown();
void clear();
} // namespace help_test

} // namespace platform
