// Build step: draws every bundled SVG picture at the sizes the programs' menus, toolbars
// and ribbon use and writes them as a C++ table (platform/prerendered_pictures.h).
//   render_pictures <output.cpp> <pictures folder> <picture.svg>...
// The table names each picture by its resource path, ":/icons/" + its path in the folder.
#include "platform/tools/picture_render.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSvgRenderer>

#include <cstdio>
#include <iterator>
#include <map>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48};
// An application picture is also a window's icon: the window manager is handed it at the
// sizes a window's frame and the task switcher show.
constexpr int kApplicationSizes[] = {16, 24, 32, 48, 64, 128};

QByteArray hexBytes(const QByteArray& data) {
    QByteArray out;
    out.reserve(data.size() * 5);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % 24 == 0)
            out += "\n    ";
        out += QByteArray::number(uchar(data[i])) + ',';
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // Text in a picture needs the toolkit's fonts, and no display is needed to draw.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_pictures <output.cpp> <folder> <picture.svg>...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    std::map<QByteArray, QString> pictures; // resource path -> file, sorted
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        pictures[(QStringLiteral(":/icons/") + folder.relativeFilePath(file)).toUtf8()] = file;
    }

    QByteArray data;
    QByteArray entries;
    int index = 0;
    for (const auto& [path, file] : pictures) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "render_pictures: %s is no valid SVG picture\n", qPrintable(file));
            return 1;
        }
        const QSize defaultSize = renderer.defaultSize();
        QByteArray sizes;
        const bool application = path.startsWith(":/icons/apps/");
        const auto sizeList =
            application ? QList<int>(std::begin(kApplicationSizes), std::end(kApplicationSizes))
                        : QList<int>(std::begin(kSizes), std::end(kSizes));
        for (int size : sizeList) {
            QSize drawn = defaultSize;
            drawn.scale(QSize(size, size), Qt::KeepAspectRatio);
            if (drawn.isEmpty())
                continue;
            const QImage image = platform::renderPicture(renderer, drawn);
            QByteArray pixels;
            for (int y = 0; y < image.height(); ++y)
                pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                              qsizetype(image.width()) * 4);
            const QByteArray name =
                "p" + QByteArray::number(index) + "_" + QByteArray::number(size);
            const QByteArray compressed = qCompress(pixels, 9);
            data += "const unsigned char " + name + "[] = {" + hexBytes(compressed) + "\n};\n";
            sizes += "    {" + QByteArray::number(drawn.width()) + ", " +
                     QByteArray::number(drawn.height()) + ", " + name + ", " +
                     QByteArray::number(compressed.size()) + "},\n";
        }
        data += "const PrerenderedSize s" + QByteArray::number(index) + "[] = {\n" + sizes + "};\n";
        entries += "    {\"" + path + "\", " + QByteArray::number(defaultSize.width()) + ", " +
                   QByteArray::number(defaultSize.height()) + ", s" + QByteArray::number(index) +
                   ", int(std::size(s" + QByteArray::number(index) + "))},\n";
        ++index;
    }

    QByteArray out =
        "// Written by render_pictures at build time from the bundled pictures.\n"
        "#include \"platform/prerendered_pictures.h\"\n\n#include <iterator>\n\n"
        "namespace platform {\n\nnamespace {\n\n" +
        data + "\n} // namespace\n\nconst PrerenderedEntry kPrerenderedPictures[] = {\n" + entries +
        "};\nconst int kPrerenderedPictureCount = " + QByteArray::number(index) +
        ";\n\n} // namespace platform\n";
    const QString output = QString::fromLocal8Bit(argv[1]);
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
