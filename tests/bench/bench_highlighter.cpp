// The macro highlighter styling a large macro in the editor control, against a custom
// lexer that gives the whole text one style in the same control.
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "tests/bench/bench_support.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

using zymacro::TSynZYMacroSyn;

namespace {

// The baseline lexer, which gives every character style 0, so its time is little more than the
// cost of handing styles to the control. The macro highlighter is later timed over the same text
// and range in the same control, and the two times are reported together.
class OneStyleLexer : public QsciLexerCustom {
public:
    const char* language() const override { return "one style"; }
    QString description(int style) const override {
        return style == 0 ? QStringLiteral("text") : QString();
    }
    // The end is exclusive and setStyling takes a length: from 100 to 250 it styles 150
    // characters.
    void styleText(int start, int end) override {
        startStyling(start);
        setStyling(end - start, 0);
    }
};

// Cycles through five kinds of macro text. The last kind adds two lines, so a count of 5 gives 6
// lines.
QByteArray sampleLines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            text += "; step " + QByteArray::number(i) + " of the login\r\n";
            break;
        case 1:
            text += "connect 'host" + QByteArray::number(i) + ".example:23 /nossh'\r\n";
            break;
        case 2:
            text += "wait 'login:' 'Password:'\r\n";
            break;
        case 3:
            text += "sendln '$USER$' ; the organizer's variable\r\n";
            break;
        default:
            text += ":retry" + QByteArray::number(i) + "\r\nif result=2 goto retry\r\n";
            break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int lines = 20000;
    int runs = 3;
    // Arguments are read in pairs, so a switch without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "-lines")
            lines = QByteArray(argv[i + 1]).toInt();
        else if (QByteArray(argv[i]) == "-runs")
            runs = qMax(1, QByteArray(argv[i + 1]).toInt());
    }
    const QString text = QString::fromLatin1(sampleLines(lines));
    QFile keyFile(QStringLiteral(WAYFOLD_SOURCE_DIR "/data/KeyFile.ini"));
    const QByteArray keys = keyFile.open(QIODevice::ReadOnly) ? keyFile.readAll() : QByteArray();

    QsciScintilla editor;
    editor.setUtf8(false);
    editor.setText(text);
    std::printf("text: %d lines, %lld characters\n", lines, static_cast<long long>(text.size()));
    const int length = int(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));

    auto* plain = new OneStyleLexer;
    editor.setLexer(plain);
    // Called directly over the whole length, because the control itself asks for styling only as
    // far as it needs.
    const double baseline = wayfold_bench::bestMs(runs, [&] { plain->styleText(0, length); });

    auto* zy = new TSynZYMacroSyn;
    if (!zy->LoadKeyFile(keys))
        std::printf("(the key-word file was not found: no key words)\n");
    editor.setLexer(zy);
    const double styled = wayfold_bench::bestMs(runs, [&] { zy->styleText(0, length); });
    wayfold_bench::report("highlighter", styled, "one-style lexer", baseline, 15);
    // setLexer takes no ownership and neither lexer has a parent, so the editor is detached before
    // both are deleted.
    editor.setLexer(nullptr);
    delete zy;
    delete plain;
    return 0;
}
