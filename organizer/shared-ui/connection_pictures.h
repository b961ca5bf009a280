#pragma once
// The organizer's pictures of connection kinds. The launcher's menu and the
// configuration utility's tree show a kind with the same picture, so that it looks alike
// in both programs; the pictures are the suite's own (bundled SVG), drawn to read at
// 16 to 22 pixels.
#include <QIcon>

namespace organizer {

enum class ConnectionPicture {
    Computer,      // the tree's top node, this computer
    EmptyMacro,    // a connection without a macro
    Snippet,       // runs only inside other connections' macros
    SnippetOrphan, // a snippet that does not inherit its parent's macro
    Separator,     // a separator line
    Hidden,        // left out of the launcher's menu
    Macro,         // a connection with a macro
    Orphan,        // a connection that does not inherit its parent's macro
};

// The kind's picture; `scheduled` adds the schedule clock (connections and orphans).
QIcon connectionIcon(ConnectionPicture kind, bool scheduled = false);

// The picture faded to `opacity` (the tree's cut nodes), at the usual small sizes; drawn
// when it is first shown.
QIcon fadedIcon(const QIcon& icon, qreal opacity);

} // namespace organizer
