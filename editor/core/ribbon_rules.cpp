#include "editor/core/ribbon_rules.h"

#include "platform/registry.h"

namespace zysedit {

namespace {
const QString kLayoutVersion = QStringLiteral("LayoutVersion");
const QString kQuickAccessItems = QStringLiteral("QuickAccessItems");
const QString kQuickAccessBelow = QStringLiteral("QuickAccessBelow");
constexpr int kCurrentLayoutVersion = 1;

QString layoutKeyPath() {
    return EditorKeyPath + QLatin1Char('\\') + RibbonLayoutKeyName;
}
} // namespace

RibbonStyleTraits StyleTraits(RibbonStyle style) {
    switch (style) {
    case RibbonStyle::Office2010:
        return {2010, true, true, "RIBBONAPPGLYPH2010", false, false};
    case RibbonStyle::Scenic:
        return {2010, true, false, "RIBBONAPPGLYPH2010", false, true};
    case RibbonStyle::Office2007:
        break;
    }
    return {2007, false, false, "RIBBONAPPGLYPH", true, true};
}

QStringList QuickAccessItems() {
    return {"dxNewMacro",
            "dxOpenMacro",
            "dxSaveMacro",
            "dxSaveAsMacro",
            "dxPrintPreview",
            "dxQuickPrint",
            "dxUndo",
            "dxRedo",
            "dxCut",
            "dxCopy",
            "dxSelectAll",
            "dxPaste",
            "dxFind",
            "dxFindNext",
            "dxFindPrevious",
            "dxReplace",
            "dxShowSpecialChars",
            "dxWordWrap",
            "dxZentyrHelp",
            "dxSupportForum",
            "dxExecSel",
            "dxExec"};
}

QStringList DefaultQuickAccessShown() {
    return {"dxSaveMacro", "dxQuickPrint", "dxUndo", "dxExecSel", "dxExec"};
}

RibbonLayout LoadRibbonLayout() {
    RibbonLayout layout;
    platform::RegistryKey key;
    if (!key.open(layoutKeyPath(), false) ||
        key.readInteger(kLayoutVersion).valueOr(0) != kCurrentLayoutVersion)
        return layout;
    if (const auto items = key.readString(kQuickAccessItems)) {
        const QStringList known = QuickAccessItems();
        QStringList shown;
        for (const QString& name :
             QString::fromUtf8(*items).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (known.contains(name) && !shown.contains(name))
                shown << name;
        }
        layout.quickAccessShown = shown;
    }
    if (const auto below = key.readInteger(kQuickAccessBelow))
        layout.quickAccessBelow = *below != 0;
    return layout;
}

bool SaveRibbonLayout(const RibbonLayout& layout, QString* error) {
    platform::RegistryKey key;
    const bool ok =
        key.open(layoutKeyPath(), true) &&
        key.writeInteger(kLayoutVersion, kCurrentLayoutVersion) &&
        key.writeString(kQuickAccessItems, layout.quickAccessShown.join(',').toUtf8()) &&
        key.writeInteger(kQuickAccessBelow, layout.quickAccessBelow);
    if (!ok && error)
        *error = key.lastError();
    return ok;
}

} // namespace zysedit
