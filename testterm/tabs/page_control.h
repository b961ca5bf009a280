#pragma once
// The main window's page control: the seven pages in their fixed order, each inside a
// scroll area of its own, so that a window made smaller than a page keeps every control of
// it within reach and the window's minimum size no longer follows the tallest page.
#include "testterm/tabs/tab.h"

#include <QSize>

#include <array>
#include <memory>

class QTabWidget;
class QWidget;

namespace kestrum {

// Makes the page control ("PageControl1") with its pages; `sheets` receives each page's
// sheet (the widget its tab builds on), by page.
QTabWidget* makePageControl(QWidget* parent, std::array<QWidget*, PageCount>& sheets);

// The joint least size of the pages on `sheets`.
QSize pagesLeastSize(const std::array<QWidget*, PageCount>& sheets);
// The size `window` opens with around its page control `pages` when the pages need
// `pagesSize`: every page whole where the screen's work area has room (defaultWindowSize).
QSize openingWindowSize(const QWidget& window, const QTabWidget& pages, const QSize& pagesSize);

// The tab of `page`, built on its sheet.
std::unique_ptr<Tab> makePageTab(int page, TabHost& host, QWidget* sheet);

} // namespace kestrum
