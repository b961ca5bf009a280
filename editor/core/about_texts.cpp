/*
 * Supplies the fixed wording and the addresses that the about box and the back-stage pages show.
 * Three functions return whole texts built into the program, one forms a web address from a shared
 * site constant, and one composes a picture name from the colour scheme and the ribbon style. They
 * keep no state and do not call each other, so their order does not matter.
 */
#include "editor/core/about_texts.h"

#include "organizer/core/macro/macro_help.h"

namespace zysedit {

QString developmentHistory() {
    return QStringLiteral(
        "ZYSEDITOR DEVELOPEMENT HISTORY\r\n"
        "(in reverse chronological order)\r\n"
        "\r\n"
        "Version 1.0 (09-Feb-2013)\r\n"
        "- Ribbon window in the Office 2007 and 2010 styles with three colour schemes\r\n"
        "- Macro files in ANSI, UTF-7, UTF-8 and UCS-2 (both byte orders)\r\n"
        "- Macro run and run to the caret's line with up to eight parameters\r\n"
        "- Templates, completion list and context help for the macro commands\r\n"
        "- Printing with a footer and an embedded print preview\r\n"
        "\r\n"
        "Version 0.9 (15-Nov-2012)\r\n"
        "- First public test release\r\n");
}

QString editorDescription() {
    // The compiler joins these pieces into one string, so a piece without \r\n at its end runs on
    // into the next and must keep its trailing blank. The first paragraph ends only after "at the
    // caret."
    return QStringLiteral(
        "ZYSEditor is a free editor for the macro files of the Zentyr terminal emulator. It "
        "highlights the macro language, completes its commands, inserts ready-made snippets "
        "from a template file and opens the emulator's help for the command at the caret.\r\n"
        "A macro can be run from the editor with its parameters, in whole or up to the "
        "caret's line, so that it is written and tried in one place. The editor was made "
        "beside the Wayfold connection organizer and shares its macro language and its "
        "files.");
}

QString termsOfUse() {
    return QStringLiteral(
        "FREEWARE LICENSE AGREEMENT\r\n"
        "\r\n"
        "ZYSEditor is freeware. You may install and use any number of copies of it, for "
        "personal or commercial purposes, and give it to others unchanged and free of "
        "charge.\r\n"
        "\r\n"
        "You may not sell the program, nor change, decompile or disassemble it.\r\n"
        "\r\n"
        "THE PROGRAM IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND. IN NO EVENT SHALL "
        "THE AUTHOR BE LIABLE FOR ANY DAMAGE ARISING FROM ITS USE OR FROM THE INABILITY TO "
        "USE IT.\r\n");
}

QUrl makerPage(WebPage page) {
    // Each path below brings its own leading slash, so a site constant ending in one would give
    // the address two.
    const QString site = QString::fromLatin1(organizer::kDefaultWebSite);
    switch (page) {
    case WebPage::Home:
        return QUrl(site + QLatin1Char('/'));
    case WebPage::SupportForum:
        return QUrl(site + QStringLiteral("/forum"));
    case WebPage::ProductPage:
        // QUrl ends the path at the question mark: this is /index.php with the query
        // /products/zyseditor.html.
        return QUrl(site + QStringLiteral("/index.php?/products/zyseditor.html"));
    case WebPage::DownloadPage:
        return QUrl(site + QStringLiteral("/freeware/ZYSEdit.php"));
    case WebPage::ContactPage:
        return QUrl(site + QStringLiteral("/index.php?/About/Contact-Us.html"));
    case WebPage::ProductList:
        return QUrl(site + QStringLiteral("/index.php?/products/products.html"));
    }
    // Reached only by a value outside the enumeration; the caller then gets an empty QUrl.
    return {};
}

// Silver with the Office 2007 style gives "SILVER2007".
QString aboutPictureName(ColorScheme scheme, RibbonStyle style) {
    QString name;
    switch (scheme) {
    case ColorScheme::Black:
        name = QStringLiteral("BLACK");
        break;
    case ColorScheme::Silver:
        name = QStringLiteral("SILVER");
        break;
    case ColorScheme::Blue:
        name = QStringLiteral("BLUE");
        break;
    }
    return name +
           (style == RibbonStyle::Office2007 ? QStringLiteral("2007") : QStringLiteral("2010"));
}

} // namespace zysedit
