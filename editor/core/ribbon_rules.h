#pragma once
// What each ribbon style means for the window, and the stored ribbon layout (which
// quick-access items are shown and where the toolbar stands), kept in a format of our own
// under "Software\ZYSEdit\Ribbon".
#include "editor/core/editor_settings.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>

namespace zysedit {

struct RibbonStyleTraits {
    int ribbonStyle; // 2007 or 2010 look
    bool aeroTabs;
    bool backstage;    // the application button opens the back-stage view
    const char* glyph; // name of the application button's picture
    bool glyphStretched;
    bool helpTab; // the Help tab is shown
};
RibbonStyleTraits styleTraits(RibbonStyle style);

// The quick access toolbar's 22 items in their order, and the five shown by default.
QStringList quickAccessItems();
QStringList defaultQuickAccessShown();

struct RibbonLayout {
    QStringList quickAccessShown = defaultQuickAccessShown();
    bool quickAccessBelow = false;
    bool operator==(const RibbonLayout&) const = default;
};
// The layout under "Software\ZYSEdit\Ribbon"; the defaults when nothing usable is stored.
// Unknown item names are dropped.
RibbonLayout loadRibbonLayout();
// Fails with the store's reason, naming the value, when the layout was not stored.
platform::Outcome<> saveRibbonLayout(const RibbonLayout& layout);

// Key tips for the commands of one ribbon tab, in the order given. `fixed` holds the tips
// some commands have beforehand ("" for the others; it may be shorter than `captions`).
// A command gets its caption's first letter where no other command of the tab starts
// with it, else two of its letters (a later word's initial first). The tips are prefix
// free, so that typing a tip never stops at another command's, and upper case.
QStringList commandKeyTips(const QStringList& captions, const QStringList& fixed = {});

} // namespace zysedit
