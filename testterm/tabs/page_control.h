#pragma once
// The main window's page control: the seven pages in their fixed order, each inside a
// scroll area of its own, so that a window made smaller than a page keeps every control of
// it within reach and the window's minimum size no longer follows the tallest page.
#include "testterm/tabs/tab.h"

#include <array>
#include <memory>

class QTabWidget;
class QWidget;

namespace kestrum {

// Makes the page control ("PageControl1") with its pages; `sheets` receives each page's
// sheet (the widget its tab builds on), by page.
QTabWidget* makePageControl(QWidget* parent, std::array<QWidget*, PageCount>& sheets);

// The tab of `page`, built on its sheet.
std::unique_ptr<Tab> makePageTab(int page, TabHost& host, QWidget* sheet);

} // namespace kestrum
