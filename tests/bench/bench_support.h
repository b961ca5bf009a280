#pragma once
// Helpers of the benchmark programs: generated connection files, wall-clock timing,
// resident memory and the line each benchmark prints.
//
// Every benchmark measures its figure and a baseline in the same run, so that the
// ratio holds on a busy or slow machine. Inputs are generated into a temporary folder
// and removed afterwards; nothing of the user's settings is read or written.
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/text_coding.h"
#include "tests/bench/private_folders.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <vector>

namespace wayfold_bench {

// Shapes of generated connection files.
enum class Shape {
    Tree, // nested up to six levels, eight children per node, like a large real file
    Flat, // every record on the top level
    Deep, // subtrees of one chain each (`depth` levels)
};

struct GeneratedFile {
    Shape shape = Shape::Tree;
    int records = 100000;
    int depth = 6;        // Tree: deepest level; Deep: length of each chain
    int macroBytes = 200; // plain macro text before encoding
};

inline void appendInt32(QByteArray& out, qint32 value) {
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

inline void appendString(QByteArray& out, const QByteArray& s) {
    appendInt32(out, qint32(s.size()));
    out.append(s);
}

// A login macro of about `size` bytes: words, blanks, line breaks and variables, so
// that its encoded form holds "+" and "%" escapes in a realistic mix.
inline QByteArray sampleMacro(int n, int size) {
    QByteArray text;
    while (text.size() < size)
        text += "connect 'host" + QByteArray::number(n) +
                ".example:23'\r\nwait 'login:'\r\nsendln '$USER$'\r\n";
    text.truncate(size);
    return text;
}

// A ZYS macro of at least `bytes` bytes, in lines like those of real login macros.
inline QByteArray largeMacro(qsizetype bytes) {
    QByteArray text;
    text.reserve(bytes + 128);
    for (int n = 0; text.size() < bytes; ++n)
        text += "connect 'host" + QByteArray::number(n) +
                ".example:23'  ; open the link and log in\r\nwait 'login:'\r\nsendln '$USER$'\r\n";
    return text;
}

// Levels of the records in file order.
inline std::vector<qint32> levelsOf(const GeneratedFile& input) {
    std::vector<qint32> levels;
    levels.reserve(size_t(input.records));
    switch (input.shape) {
    case Shape::Flat:
        levels.assign(size_t(input.records), 1);
        break;
    case Shape::Deep:
        for (int i = 0; i < input.records; ++i)
            levels.push_back(1 + i % input.depth);
        break;
    case Shape::Tree: {
        // Pre-order of a tree with eight children per node, cut at `records`.
        std::vector<int> stack{1};
        while (int(levels.size()) < input.records && !stack.empty()) {
            const int level = stack.back();
            stack.pop_back();
            levels.push_back(level);
            if (level < input.depth)
                for (int c = 0; c < 8; ++c)
                    stack.push_back(level + 1);
            if (stack.empty())
                stack.push_back(1);
        }
        break;
    }
    }
    return levels;
}

inline QByteArray connectionFileBytes(const GeneratedFile& input) {
    const std::vector<qint32> levels = levelsOf(input);
    QByteArray out("WFX21");
    appendInt32(out, qint32(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        const int n = int(i);
        appendInt32(out, levels[i]);
        appendInt32(out, 6);
        out.append(char(n % 7 == 0 ? organizer::nfScheduled : 0));
        appendString(out, organizer::EscapeNodeName("Host \"" + QByteArray::number(n) + "\""));
        appendString(out, organizer::UrlEncodeText(sampleMacro(n, input.macroBytes), true));
        appendString(out, organizer::UrlEncodeText("Connect to host " + QByteArray::number(n) +
                                                       "?\r\nThe session is logged.",
                                                   true));
        appendString(out, "0 8 * * 1-5");
        appendString(out, "Monday, 12-Jan-2009 14:03:22");
        appendString(out, "0:16777215:255:65280:16711680:8421504:12632256:0:255:16777215");
    }
    return out;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Best of `runs` wall-clock times of `work`, in milliseconds.
inline double bestMs(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The raw read every file benchmark compares with: the whole file into memory.
inline double rawReadMs(const QString& path, int runs) {
    qsizetype total = 0;
    const double ms = bestMs(runs, [&] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    });
    if (total == 0)
        std::printf("(the file could not be read)\n");
    return ms;
}

// Resident set size of this process now and at its peak, in MB.
inline double residentMb(const char* field = "VmRSS:") {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One result line: "<what>: <figure> <unit>, baseline <what> <figure>, ratio <r> (goal <= g)".
inline void report(const char* what, double figure, const char* baselineWhat, double baseline,
                   double goalRatio, const char* unit = "ms") {
    const double ratio = baseline > 0 ? figure / baseline : 0;
    std::printf("%s: %.1f %s; baseline (%s): %.1f %s; ratio %.2fx; goal <= %gx: %s\n", what, figure,
                unit, baselineWhat, baseline, unit, ratio, goalRatio,
                ratio <= goalRatio ? "met" : "NOT met");
    std::fflush(stdout);
}

// Options shared by the file benchmarks: -records N, -shape tree|flat|deep, -depth N,
// -runs N.
struct Options {
    GeneratedFile input;
    int runs = 3;
};

inline Options parseOptions(int argc, char** argv) {
    Options o;
    // Every word is looked at as a key, so that flags without a value (-x11) may stand
    // anywhere.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray key = argv[i];
        const QByteArray value = argv[i + 1];
        if (key == "-records")
            o.input.records = value.toInt();
        else if (key == "-depth")
            o.input.depth = qMax(1, value.toInt());
        else if (key == "-runs")
            o.runs = qMax(1, value.toInt());
        else if (key == "-shape")
            o.input.shape = value == "flat"   ? Shape::Flat
                            : value == "deep" ? Shape::Deep
                                              : Shape::Tree;
    }
    if (o.input.shape == Shape::Deep && o.input.depth == 6)
        o.input.depth = 1000;
    return o;
}

inline const char* shapeName(Shape s) {
    return s == Shape::Flat ? "flat" : s == Shape::Deep ? "deep" : "tree";
}

// Writes the file `input` describes into `dir` and says what it holds; its path, or an
// empty one when it cannot be written.
inline QString generateFile(const QTemporaryDir& dir, const GeneratedFile& input,
                            const QString& name = QStringLiteral("bench.wfx")) {
    QString path = dir.filePath(name);
    const QByteArray bytes = connectionFileBytes(input);
    if (!writeBytes(path, bytes))
        return {};
    std::printf("file: %d records, %s, %.1f MB\n", input.records, shapeName(input.shape),
                bytes.size() / 1e6);
    return path;
}

// Private folders in `dir` for this program and the children it starts: HOME, the XDG
// folders, TMPDIR, the runtime folder, the settings store and a program folder holding
// the data files the configuration utility looks for beside itself (copied from the
// build's `binDir`).
inline void usePrivateFolders(const QTemporaryDir& dir, const QString& binDir) {
    usePrivateFolders(dir);
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(program));
    for (const char* name : {"KeyFile.ini", "Wayfold.chm", "SynComp.pro", "zymacro.tpl"})
        if (!QFile::copy(binDir + '/' + QLatin1String(name),
                         dir.filePath(QStringLiteral("program/")) + QLatin1String(name)))
            std::printf("(%s is not in the build's bin folder)\n", name);
}

} // namespace wayfold_bench
