// The launcher's menu for a large connection file: the menu model, and everything the
// launcher does between start and showing its icon (read the file, build the tray menu)
// with the memory it then holds. Run with QT_QPA_PLATFORM=offscreen where no display
// is at hand.
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/tray/menu_level_list.h"
#include "organizer/launcher/tray/tray_menu.h"
#include "organizer/launcher/tray/tray_menu_model.h"
#include "tests/bench/bench_support.h"

#include <QApplication>
#include <QMenu>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    const launcher::MenuOptions options;

    // An idle launcher holds its fixed menu only.
    launcher::TrayMenu menu;
    menu.rebuild({}, options, QApplication::font(), 0);
    const double idleMb = wayfold_bench::residentMb();

    QTemporaryDir dir;
    const QString path = wayfold_bench::generateFile(dir, o.input);
    if (path.isEmpty())
        return 1;
    const QByteArray name = QFile::encodeName(path);
    const double raw = wayfold_bench::rawReadMs(path, o.runs);

    QElapsedTimer t;
    t.start();
    launcher::VTDataArray nodes;
    if (launcher::readConnectionArray(name, nodes) != launcher::LoadStatus::Loaded)
        return 1;
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    menu.rebuild(nodes, options, QApplication::font(), 0);
    const double startMs = double(t.nsecsElapsed()) / 1e6;
    const double busyMb = wayfold_bench::residentMb();
    std::printf("launcher start (read the file, build the menu): %.1f ms (goal < 1500 ms), "
                "of which the menu %.1f ms; resident %.1f MB, idle %.1f MB (goal < 150 MB)\n",
                startMs, startMs - readMs, busyMb, idleMb);

    // The top menu on the screen: its items laid out and painted once.
    t.restart();
    menu.menu()->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu.menu()->repaint();
    const double showMs = double(t.nsecsElapsed()) / 1e6;
    // A level too long for a menu is a list in it: its far end, laid out and painted.
    if (auto* list = menu.menu()->findChild<launcher::MenuLevelView*>()) {
        t.restart();
        list->scrollToBottom();
        list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
        QCoreApplication::processEvents();
        list->repaint();
        std::printf("scrolling the list of %d rows to its end: %.1f ms\n",
                    list->model()->rowCount(), double(t.nsecsElapsed()) / 1e6);
    }
    menu.menu()->hide();
    QCoreApplication::processEvents();
    std::printf("showing the top menu: %.1f ms; resident %.1f MB, peak %.1f MB\n", showMs,
                wayfold_bench::residentMb(), wayfold_bench::residentMb("VmHWM:"));

    // Opening every menu of the first branch down to its end, as a user would.
    QMenu* open = menu.menu();
    int opened = 0;
    t.restart();
    for (;;) {
        emit open->aboutToShow();
        QMenu* next = nullptr;
        for (QAction* a : open->actions())
            if (a->menu() && a->objectName().startsWith(QLatin1String("M_"))) {
                next = a->menu();
                break;
            }
        if (!next)
            break;
        open = next;
        ++opened;
    }
    std::printf("opening %d nested sub-menus: %.1f ms\n", opened, double(t.nsecsElapsed()) / 1e6);

    qsizetype entries = 0;
    const double model = wayfold_bench::bestMs(
        o.runs, [&] { entries = launcher::buildConnectionMenuModel(nodes, options).size(); });
    std::printf("(%lld top-level entries)\n", static_cast<long long>(entries));
    wayfold_bench::report("menu model", model, "raw read", raw, 3);
    return 0;
}
