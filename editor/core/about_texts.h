#pragma once
// The about box's texts and addresses: the editor's title, its description, terms of use
// and development history (shown by the about box and the back-stage pages), the maker's
// web pages and the about box's bottom picture.
#include "editor/core/editor_settings.h"

#include <QString>
#include <QUrl>

namespace zysedit {

inline constexpr char kEditorTitle[] = "ZYSEditor";

QString developmentHistory();
// Paragraphs separated by CR LF, as the justified label breaks them.
QString editorDescription();
QString termsOfUse();

// The maker's web pages; the site is organizer::kDefaultWebSite.
enum class WebPage { Home, SupportForum, ProductPage, DownloadPage, ContactPage, ProductList };
QUrl makerPage(WebPage page);

// The bottom panel's picture: the colour scheme ("BLUE", "BLACK", "SILVER") followed by
// "2007" in the Office 2007 style, else "2010".
QString aboutPictureName(ColorScheme scheme, RibbonStyle style);

} // namespace zysedit
