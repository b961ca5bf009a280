/*
 * Holds the settings window's lists and rules as plain functions without shared state, so they can
 * be called in any order. What ties them together is position: several functions take or return a
 * place in a list built by another, so reordering a list means changing its partner too. Input out
 * of range yields a fallback such as 0, -1 or an empty optional.
 */
#include "organizer/core/settings/settings_rules.h"

#include "organizer/core/settings/menu_font.h"

#include <array>

namespace organizer {

QStringList doubleClickActions(bool cygwinAvailable, bool isNT) {
    QStringList actions{QStringLiteral("open Configuration window"),
                        QStringLiteral("start Zentyr"),
                        QStringLiteral("start last executed macro"),
                        QStringLiteral("show desktop"),
                        QStringLiteral("start screensaver"),
                        QStringLiteral("lock the screen"),
                        QStringLiteral("start CygWin")};
    // The entries are removed from the end forwards. Taking out position 5 first would move "start
    // CygWin" to 5, and removeAt(6) would then miss it.
    if (!cygwinAvailable)
        actions.removeAt(6);
    if (!isNT)
        actions.removeAt(5);
    return actions;
}

int doubleClickActionIndex(const QStringList& actions, const QByteArray& stored) {
    // The comparison is exact, so a stored text that differs in letter case, or names an action
    // removed for this system, selects the first entry.
    const int at = static_cast<int>(actions.indexOf(QString::fromLatin1(stored)));
    return at < 0 ? 0 : at;
}

QStringList startupDelayItems() {
    return {QStringLiteral("0 sec"),  QStringLiteral("5 sec"),   QStringLiteral("10 sec"),
            QStringLiteral("15 sec"), QStringLiteral("20 sec"),  QStringLiteral("30 sec"),
            QStringLiteral("45 sec"), QStringLiteral("1 min"),   QStringLiteral("1.5 min"),
            QStringLiteral("2 min"),  QStringLiteral("2.5 min"), QStringLiteral("3 min"),
            QStringLiteral("4 min"),  QStringLiteral("5 min")};
}

// The order is fixed by settingsDependencies(), which takes position 2 as the named proxy.
QStringList proxyTypeItems() {
    return {QStringLiteral("No Proxy (direct Internet connection)"),
            QStringLiteral("Default Proxy (use web browser settings) "),
            QStringLiteral("Named Proxy (use values provided below)")};
}

QStringList runAllDelayItems() {
    QStringList items;
    for (int seconds = 0; seconds <= 30; ++seconds)
        items << QString::number(seconds) + QStringLiteral(" sec");
    return items;
}

QStringList tabWidthItems() {
    QStringList items;
    // Starts at 2, the offset that tabWidthPosition() and spacePerTabAt() take off and add.
    for (int width = 2; width <= 32; ++width)
        items << QString::number(width);
    return items;
}

// The first nine entries are in the order attributeOfElement() maps to highlighter attributes; the
// last four have no attribute there.
QStringList highlighterElementItems() {
    return {QStringLiteral("Reserved word"),
            QStringLiteral("Identifier"),
            QStringLiteral("String"),
            QStringLiteral("WhiteSpace"),
            QStringLiteral("Label"),
            QStringLiteral("System variable"),
            QStringLiteral("Comment"),
            QStringLiteral("Operation"),
            QStringLiteral("Wayfold key word"),
            QStringLiteral("Selected color foreground"),
            QStringLiteral("Selected color background"),
            QStringLiteral("Active line color"),
            QStringLiteral("Background color")};
}

// Built from the same array FontFromMenuSettings() indexes, so a list position is also a position
// in the percentage tables.
QStringList menuFontSizeItems() {
    QStringList items;
    for (const int size : kMenuFontPointSizes)
        items << QString::number(size);
    return items;
}

int tabWidthPosition(int spacePerTab) {
    // Width 8 is position 6. Nothing is clamped: width 0 gives -2, which spacePerTabAt() turns
    // back into 0.
    return spacePerTab - 2;
}

int spacePerTabAt(int position) {
    return position < 0 ? 0 : position + 2;
}

std::optional<int> parseProxyPort(const QString& text) {
    // At most five characters keeps the number at 99999 or below, so toInt() below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // Refuses signs and blanks, which toInt() would accept, as in "+80" or " 80". Leading zeros
    // pass, so "00080" is port 80.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

QString invalidPortText(const QString& text) {
    return QStringLiteral("Port number '") + text +
           QStringLiteral("' is invalid.\r\rEnter the number within the range 1-65535");
}

std::optional<QString> steppedProxyPort(const QString& text, int step) {
    const std::optional<int> port = parseProxyPort(text);
    if (!port)
        return std::nullopt;
    // The sign of step gives the direction: 80 with step -1 becomes "79", while 65535 with step 1
    // gives nothing, so the number does not wrap round.
    const int next = *port + step;
    if (next < 1 || next > 65535)
        return std::nullopt;
    return QString::number(next);
}

bool canPasteIntoPort(const QString& clipboard) {
    return parseProxyPort(clipboard).has_value();
}

// Works out each state from the input alone, so it can be called again after any change. Three of
// the inputs are worded as negatives and are turned round here: doNotTile, noColors and
// editorNotInstalled.
SettingsDependencyState settingsDependencies(const SettingsDependencyInput& input) {
    SettingsDependencyState state;
    state.tabOptions = input.allowTab;
    state.smartTile = !input.doNotTile;
    state.colourChoice = !input.noColors;
    state.proxyFields = input.proxyType == 2;
    state.startupDelay = input.runOnStart;
    state.editorPath = !input.editorNotInstalled;
    state.highlighterGroup = input.syntaxHighlighting;
    return state;
}

// The bytes run blue, green, red, so 0xFF0000 is blue and 0x0000FF is red. The index is a
// highlighter attribute, not a list position; a position goes through attributeOfElement() first.
ElementDefault highlighterResetColour(int attributeIndex) {
    // In the highlighter's attribute order.
    static const std::array<ElementDefault, 9> defaults{{
        {0x008000, 2},     // comment: green, italic
        {0x808000, 0},     // identifier: teal
        {0x800000, 1},     // key word: navy, bold
        {0xFF0000, 0},     // label: blue
        {0x0000FF, 0},     // organizer variable: red
        {std::nullopt, 0}, // white space: the window colour
        {0x800080, 0},     // string: purple
        {0xFF00FF, 1},     // symbol: fuchsia, bold
        {0x008080, 0},     // system variable: olive
    }};
    // Also catches the -1 that attributeOfElement() gives for the last four list entries; they get
    // no colour and style 0.
    if (attributeIndex < 0 || attributeIndex >= static_cast<int>(defaults.size()))
        return {};
    return defaults[static_cast<std::size_t>(attributeIndex)];
}

int attributeOfElement(int elementPosition) {
    // Indexed by list position: "Reserved word" at 0 gives attribute 2, key word, and "WhiteSpace"
    // at 3 gives attribute 5.
    static constexpr std::array<int, 9> kAttributes{2, 1, 6, 5, 3, 8, 0, 7, 4};
    if (elementPosition < 0 || elementPosition >= static_cast<int>(kAttributes.size()))
        return -1;
    return kAttributes[static_cast<std::size_t>(elementPosition)];
}

bool proxyTestSucceeded(int httpStatus, bool transportOk, const QByteArray& body) {
    // A status of 0 or below fails too, even with a body. A redirect such as 302 counts as success
    // when it brings a body.
    return transportOk && httpStatus > 0 && httpStatus < 400 && !body.isEmpty();
}

QString proxyTestText(bool success, const QString& siteName) {
    return QStringLiteral("Connection to ") + siteName +
           (success ? QStringLiteral(" was established SUCCESSFULLY.")
                    : QStringLiteral(" FAILED."));
}

} // namespace organizer
