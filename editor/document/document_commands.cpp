/*
 * Ties one Document to the window around it. Commands, drops and the recent-files menu become
 * calls on the document, and the document calls back through the services given to it when it
 * needs a file name or has something to report. One table of conversions drives the command
 * handlers, both conversion menus and the enabling of their items, so these stay in step. The
 * recent files appear only after setRecentMenu() has supplied a menu; from then on the pane is
 * rebuilt as a whole at each change reported.
 */
#include "editor/document/document_commands.h"

#include "editor/commands/editor_commands.h"
#include "editor/ribbon/command_icons.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

QStringList macroFileFilters() {
    // Each pattern is given in both cases, because name matching can be case-sensitive.
    return {QStringLiteral("Zentyr Macro file (*.ZYS *.zys)"),
            QStringLiteral("Macro Template file (*.TPL *.tpl)"), QStringLiteral("All files (*)")};
}

namespace {

// Conversion commands of both menus with their target encodings.
struct Conversion {
    const char* statusItem;
    const char* contextItem;
    Encoding target;
};
// A row names the two commands that convert to one encoding. A row added here gets its handlers,
// menu items and enabling from the loops below, provided both commands exist.
constexpr Conversion kConversions[] = {
    {"dxEncANSI", "dxToANSI", Encoding::Ansi},
    {"dxEncUTF7", "dxToUTF7", Encoding::Utf7},
    {"dxEncUTF8", "dxToUTF8", Encoding::Utf8},
    {"dxEncBigEndian", "dxToUCS2BE", Encoding::Ucs2BigEndian},
    {"dxEncUnicode", "dxToUCS2LE", Encoding::Ucs2LittleEndian},
};

// The local files of a drop, whole paths.
QStringList droppedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Web addresses are left out, so a drop of nothing but those gives an empty list and
        // counts as no file drop.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

DocumentCommands::DocumentCommands(QWidget* window, QsciScintilla* memo, EditorCommands& commands)
    : QObject(window), window_(window), memo_(memo), commands_(commands), text_(memo) {
    DocumentServices services;
    services.openFileName = [this](const QString& folder) { return askOpen(folder); };
    services.saveFileName = [this](const QString& preset) { return askSave(preset); };
    // This hook and the ones below are tested when called, not now, so the owner can set them
    // after construction or leave them empty.
    services.stateChanged = [this] {
        if (stateChanged)
            stateChanged();
    };
    services.recentChanged = [this] { rebuildRecentPane(); };
    services.opened = [this](const QString& text) {
        if (opened)
            opened(text);
    };
    services.templateFile = [this] { return templateFile ? templateFile() : QString(); };
    services.templateSaved = [this] {
        if (templateSaved)
            templateSaved();
    };
    // The services are moved into the document, so they must be filled in completely before this
    // line.
    document_ = std::make_unique<Document>(text_, std::move(services), window);

    commands_.setHandler("dxNewMacro", [this] { document_->newDocument(); });
    commands_.setHandler("dxOpenMacro", [this] { document_->open(); });
    commands_.setHandler("dxSaveMacro", [this] { document_->save(); });
    commands_.setHandler("dxSaveAsMacro", [this] { document_->saveAs(); });

    encodingMenu_ = new QMenu(window);
    encodingMenu_->setObjectName(QStringLiteral("dxEncodingMenu"));
    convertMenu_ = new QMenu(QStringLiteral("Convert to"), window);
    convertMenu_->setObjectName(QStringLiteral("dxConvertTo"));
    for (const Conversion& each : kConversions) {
        const Encoding target = each.target;
        for (const char* name : {each.statusItem, each.contextItem}) {
            commands_.setHandler(QString::fromLatin1(name),
                                 [this, target] { document_->convertTo(target); });
        }
        encodingMenu_->addAction(commands_.action(QString::fromLatin1(each.statusItem)));
        convertMenu_->addAction(commands_.action(QString::fromLatin1(each.contextItem)));
    }
    // The items are enabled just before a menu appears, so a change of encoding in between needs
    // no update of its own.
    connect(encodingMenu_, &QMenu::aboutToShow, this, &DocumentCommands::enableConversions);
    connect(convertMenu_, &QMenu::aboutToShow, this, &DocumentCommands::enableConversions);

    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    // Drags over the text arrive at the editor's viewport, not at the window, so the filter is
    // needed on both.
    memo_->viewport()->installEventFilter(this);
}

DocumentCommands::~DocumentCommands() = default;

QString DocumentCommands::askOpen(const QString& folder) {
    // A hook that is set replaces the dialog entirely, and its answer is returned unchanged.
    if (openDialog)
        return openDialog(folder);
    QFileDialog dialog(window_, QString::fromLatin1(kOpenTitle), folder);
    dialog.setNameFilters(macroFileFilters());
    dialog.setDefaultSuffix(QStringLiteral("zys"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An empty string stands for a cancelled dialog; value(0) gives the same should the selection
    // be empty.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DocumentCommands::askSave(const QString& preset) {
    if (saveDialog)
        return saveDialog(preset);
    QFileDialog dialog(window_, QString::fromLatin1(kSaveTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(macroFileFilters());
    // A name typed without an extension gets this one: "test" becomes "test.zys".
    dialog.setDefaultSuffix(QStringLiteral("zys"));
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before overwriting; the folder must exist.
    if (!preset.isEmpty())
        dialog.selectFile(preset);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void DocumentCommands::enableConversions() {
    for (const Conversion& each : kConversions) {
        // Only the current encoding's item is disabled, in both menus. If the encoding is in no
        // row, all the items stay enabled.
        const bool enabled = document_->encoding() != each.target;
        commands_.action(QString::fromLatin1(each.statusItem))->setEnabled(enabled);
        commands_.action(QString::fromLatin1(each.contextItem))->setEnabled(enabled);
    }
}

void DocumentCommands::setRecentMenu(QMenu* menu) {
    recentMenu_ = menu;
    rebuildRecentPane();
}

// Removes the rows of the last build and adds new ones at the end of the menu. recentItems_ holds
// exactly what this method added, the header included, so the menu's other items are left alone.
void DocumentCommands::rebuildRecentPane() {
    if (!recentMenu_)
        return;
    for (QAction* item : recentItems_) {
        recentMenu_->removeAction(item);
        // Deletion waits for the event loop, so a rebuild started from a row's own button does not
        // destroy that button while its signal is still being handled.
        item->deleteLater();
    }
    recentItems_.clear();
    QAction* header = recentMenu_->addSection(QStringLiteral("Recent Files"));
    header->setObjectName(QStringLiteral("recentFilesHeader"));
    recentItems_ << header;
    const RecentFiles& recent = document_->recent();
    for (int i = 0; i < recent.count(); ++i) {
        const RecentFile entry = recent.at(i);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 4, 0);
        auto* open = new QToolButton(row);
        open->setObjectName(QStringLiteral("recentEntry%1").arg(i));
        open->setText(entry.displayText());
        open->setToolTip(entry.text);
        open->setAutoRaise(true);
        open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* pin = new QToolButton(row);
        pin->setObjectName(QStringLiteral("recentPin%1").arg(i));
        pin->setCheckable(true);
        // The state is set before the toggled signal is connected below; the other way round,
        // building the list would already store it.
        pin->setChecked(entry.pin);
        pin->setIcon(pinIcon());
        pin->setToolTip(QStringLiteral("Pin this file to the list"));
        pin->setAccessibleName(QStringLiteral("Pin ") + entry.displayText());
        open->setAccessibleName(entry.displayText());
        pin->setAutoRaise(true);
        layout->addWidget(open, 1);
        layout->addWidget(pin);
        auto* item = new QWidgetAction(recentMenu_);
        item->setObjectName(QStringLiteral("recentItem%1").arg(i));
        // The row is one item of the menu for a screen reader: the file's name.
        item->setText(entry.displayText());
        // The action takes ownership of the row, so deleting the action on the next rebuild
        // deletes its buttons too.
        item->setDefaultWidget(row);
        recentMenu_->addAction(item);
        recentItems_ << item;
        // The handlers keep the path and not the index, since positions can shift between building
        // the row and clicking it.
        const QString path = entry.text;
        connect(open, &QToolButton::clicked, this, [this, path] {
            // A click on a button inside a widget action does not close the menu by itself.
            recentMenu_->close();
            // The menu closes before the file opens.
            QTimer::singleShot(0, this, [this, path] {
                // The path is looked up only now; if it has left the list in the meantime, nothing
                // is opened.
                const RecentFiles& list = document_->recent();
                for (int index = 0; index < list.count(); ++index) {
                    if (list.at(index).text == path) {
                        document_->openRecent(index);
                        // The search stops here because opening a file may change the list being
                        // walked.
                        break;
                    }
                }
            });
        });
        connect(pin, &QToolButton::toggled, this, [this, path](bool on) {
            RecentFiles& list = document_->recent();
            for (int index = 0; index < list.count(); ++index) {
                if (list.at(index).text == path)
                    list.setPin(index, on);
            }
            // The pin is changed in the list first and then stored. When storing fails the user
            // gets a message, and the button keeps its new state.
            if (!document_->SaveRecentFiles())
                platform::messageBox(window_,
                                     settingsNotStoredText({QStringLiteral("recent files")}),
                                     window_->windowTitle(), platform::BoxKind::Error);
        });
    }
}

// Sees the events of the window and the viewport before they do. Only drags and drops with local
// files are taken; others, such as dragged text, go on to the editor's own handling.
bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // The enter and move events both derive from QDropEvent, so one cast serves the two.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!droppedFiles(drag->mimeData()).isEmpty()) {
            // The move events must be accepted as well as the enter event, or the drop could be
            // refused on the way.
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = droppedFiles(drop->mimeData());
        if (!paths.isEmpty()) {
            drop->acceptProposedAction();
            document_->openDropped(paths);
            // Returning true ends the event here, so the editor does not also treat the drop as
            // text to insert.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zysedit
