#pragma once
// The function keys of the pages: F1..F3 press a page's Send buttons.

namespace kestrum {

// Which Send button (0-2) the key F1..F3 (`fkey` 1-3) presses on `page`; -1 for none.
int sendButtonForKey(int page, int fkey);

} // namespace kestrum
