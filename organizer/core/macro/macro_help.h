#pragma once
// Context help of the configuration utility: the help contexts of its controls, where
// its two help files lie, and which file and topic a key word of the macro editor opens.
#include <QByteArray>
#include <QList>
#include <QUrl>

namespace organizer {

constexpr char kOrganizerHelpName[] = "Wayfold.chm";

// Help contexts of the utility's controls (topics of "Wayfold.chm").
enum HelpContext : int {
    hcMainWindow = 6010,
    hcToolbar = 6020,
    hcTree = 6030,
    hcMacroPage = 6050,
    hcPopupPage = 6060,
    hcColorsPage = 6070,
    hcSchedulePage = 6080,
    hcPrintPreview = 6100,
    hcOptionBoxes = 9050,
    hcOrganizerVariables = 6300, // the key-word file's help id of the organizer variables
    hcOrganizerContents = 5000,  // Help > Wayfold Help
    hcEmulatorMacroHelp = 90000  // Help > Zentyr Macro Help
};

// Every topic of "Wayfold.chm" that has a page of its own: the contexts above and those of
// the settings window's pages (6120 .. 6210). Any other topic opens the contents.
QList<int> organizerHelpTopics();

// Which help a key word's help id leads to: 0 or less is the macro page's topic of the
// organizer's file; 1..9999 a topic of the organizer's file; above that a topic of the
// emulator's "zentyr.chm".
enum class KeywordHelp { MacroPage, OrganizerTopic, EmulatorTopic };
KeywordHelp keywordHelpTarget(int helpId);

// Where a help file lies: "zentyr.chm" (any case) in the emulator's folder (that of
// `path2Zentyr`, with a separator added where it lacks one), any other file beside the
// program in `programFolder`.
QByteArray HelpFilePath(const QByteArray& name, const QByteArray& path2Zentyr,
                        const QByteArray& programFolder);

// "Help file '<name>' not found."
QByteArray helpFileNotFoundText(const QByteArray& name);

// The support forum: the page "/forum" of the maker's web site, whose address is the
// setting "WebSite" (default kDefaultWebSite). Only an http or https address is taken;
// anything else gives the default site's forum.
inline constexpr char kWebSiteSetting[] = "WebSite";
inline constexpr char kDefaultWebSite[] = "https://www.wayfold.example";
QUrl supportForumPage(const QByteArray& storedWebSite);
// The same, with the stored setting.
QUrl supportForumPage();

} // namespace organizer
