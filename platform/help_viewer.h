#pragma once
// The programs' HTML help: the current help file and the topic asked for, shown by the
// desktop's help viewer. xCHM opens a compiled help file at a topic; without it the file
// opens as a whole in whatever the desktop has for it. A test mode records what would be
// shown instead of starting a viewer.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The name of a page of the suite's own help files: "topic<N>.html".
QString helpTopicPage(int topic);

// The arguments that open `file` (an absolute path) at `topic` in xCHM. A help file of the
// suite's own (`ownTopics` not null) is opened at the page of the topic when it has one,
// else at its contents; any other file is opened at the topic's context number (0: its
// contents).
QStringList helpViewerArguments(const QString& file, int topic, const QList<int>* ownTopics);

class HelpViewer {
public:
    void setHelpFile(const QString& path) { helpFile_ = path; }
    QString helpFile() const { return helpFile_; }
    // Makes the help file called `fileName` (any case, in any folder) one of the suite's
    // own, whose pages for `topics` are named by helpTopicPage.
    void setOwnTopics(const QString& fileName, const QList<int>& topics);
    // Shows the help file at a topic; false when there is no file or no viewer. The
    // viewer cannot be told a new topic once it runs, so the one this program started
    // before is ended first: a program has one help window at a time.
    bool showTopic(int topic);
    // The viewer process this program started last (0: none).
    qint64 viewerPid() const { return viewerPid_; }

private:
    void endViewer();

    qint64 viewerPid_ = 0;
    QString viewerProgram_;
    QString helpFile_;
    QHash<QString, QList<int>> ownTopics_; // by lower-case file name
};

// The one help viewer of a program.
HelpViewer& helpViewer();

namespace help_test {
void enable();
void disable();
bool enabled();
// "<file>#<topic>" for every topic shown since the last clear.
QStringList shown();
void clear();
} // namespace help_test

} // namespace platform
