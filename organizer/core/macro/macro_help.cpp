/*
 * Decides which help a key word opens, where a help file lies and which address the support forum
 * has. These are plain calculations on their arguments, except that the forum lookup without
 * arguments first reads the stored web site. An empty path means that no folder is known.
 */
#include "organizer/core/macro/macro_help.h"

#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"

#include <QUrl>

namespace organizer {

QList<int> organizerHelpTopics() {
    QList<int> topics{hcOrganizerContents, hcMainWindow,   hcToolbar,           hcTree,
                      hcMacroPage,         hcPopupPage,    hcColorsPage,        hcSchedulePage,
                      hcOptionBoxes,       hcPrintPreview, hcOrganizerVariables};
    // Both ends count, so the step of 10 adds ten topics. The emulator's own help context is left
    // out of the list.
    for (int settingsPage = 6120; settingsPage <= 6210; settingsPage += 10)
        topics.append(settingsPage);
    return topics;
}

KeywordHelp keywordHelpTarget(int helpId) {
    if (helpId <= 0)
        return KeywordHelp::MacroPage;
    // 9999 is still an organizer topic, 10000 already one of the emulator's.
    return helpId > 9999 ? KeywordHelp::EmulatorTopic : KeywordHelp::OrganizerTopic;
}

namespace {

// Without a folder there is no such file: a bare name would be looked up wherever the
// program happens to run.
QByteArray inFolder(QByteArray folder, const QByteArray& name) {
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith('/'))
        folder.append('/');
    return folder + name;
}

} // namespace

QByteArray HelpFilePath(const QByteArray& name, const QByteArray& path2Zentyr,
                        const QByteArray& programFolder) {
    if (upperCodePage(name) == upperCodePage(kEmulatorHelpName)) {
        // Without a slash the index is -1, so the folder is left(0), empty, and inFolder returns
        // an empty path instead of a bare name.
        const qsizetype slash = path2Zentyr.lastIndexOf('/');
        return inFolder(path2Zentyr.left(slash + 1), name);
    }
    return inFolder(programFolder, name);
}

QByteArray helpFileNotFoundText(const QByteArray& name) {
    return "Help file '" + name + "' not found.";
}

QUrl supportForumPage(const QByteArray& storedWebSite) {
    const QString stored = QString::fromUtf8(trimText(storedWebSite));
    QUrl site(stored, QUrl::StrictMode);
    const QString scheme = site.scheme().toLower();
    // A bare host name without a scheme parses as a path with an empty host, so it falls back to
    // the default site too.
    if (stored.isEmpty() || !site.isValid() || site.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        site = QUrl(QString::fromLatin1(kDefaultWebSite));
    // The page path is fixed; whatever path the setting carries gives way to it.
    site.setPath(QStringLiteral("/forum"));
    // A stored query or fragment would otherwise stay attached to the forum page.
    site.setQuery(QString());
    site.setFragment(QString());
    return site;
}

QUrl supportForumPage() {
    return supportForumPage(ReadSettingString(QString::fromLatin1(kWebSiteSetting)));
}

} // namespace organizer
