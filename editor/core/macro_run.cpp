/*
 * Prepares an editor text for a macro interpreter and moves parameter values between a list and
 * comment lines in that text. linePieces does the shared splitting: textLines drops the line ends
 * for callers that write CR LF themselves, while saveParametersInText puts them back as they were.
 * Parameter lists are indexed from 0, so param2 sits at index 0. Apart from RunCounter, the
 * functions keep no state between calls; only deleteRunFilesOf touches the disk.
 */
#include "editor/core/macro_run.h"

#include "editor/core/encodings.h"

#include "platform/process_starter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace zysedit {

namespace {

constexpr int kCounterWrap = 255;
constexpr char kLinePrefix[] = ";# param";
// sizeof counts the terminating NUL, hence the less one: 8 characters, which puts the digit at
// index 8 and the "=" at index 9.
constexpr qsizetype kLinePrefixLength = sizeof(kLinePrefix) - 1;
// ";# param" + digit + "=": the value starts after these ten characters.
constexpr qsizetype kValueOffset = kLinePrefixLength + 2;

const QString kCrLf = QStringLiteral("\r\n");

// One line with the line end that follows it (empty for the last line without one).
struct LinePiece {
    QString text;
    QString end;
};

// Joining text and end of all pieces gives back the input exactly. "a\r\nb" yields {"a", CR LF}
// and {"b", ""}; an empty text yields no piece, and a lone line break yields one piece with empty
// text.
QList<LinePiece> linePieces(const QString& text) {
    QList<LinePiece> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        const bool pair =
            c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        // For a pair the index also steps over the LF, which would otherwise count as a second,
        // empty line.
        pieces.append({text.mid(start, i - start), text.mid(i, pair ? 2 : 1)});
        if (pair)
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        pieces.append({text.mid(start), QString()});
    return pieces;
}

} // namespace

int RunCounter::take() {
    // Tested before use, so any number given to set() is brought back into range. After 254 is
    // handed out value_ is 255, and the next call returns 1.
    if (value_ >= kCounterWrap || value_ < 1)
        value_ = 1;
    return value_++;
}

QString runFileName(const QString& processNumber, int counter) {
    return QLatin1String(kRunFilePrefix) + processNumber + QLatin1Char('_') +
           QString::number(counter) + QStringLiteral(".zys");
}

bool isRunFileOf(const QString& fileName, const QString& processNumber) {
    if (processNumber.isEmpty())
        return false;
    static const QRegularExpression counter(QStringLiteral("^[0-9]+\\.zys$"));
    // The underscore after the number keeps processes apart: process 12 does not claim a file of
    // process 123. Only digits and ".zys" may follow.
    const QString prefix = QLatin1String(kRunFilePrefix) + processNumber + QLatin1Char('_');
    return fileName.startsWith(prefix) && counter.match(fileName.mid(prefix.size())).hasMatch();
}

int deleteRunFilesOf(const QString& folder, const QString& processNumber) {
    // An empty path would make QDir mean the current directory, so nothing is searched then.
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    int deleted = 0;
    const QString pattern = QLatin1String(kRunFilePrefix) + processNumber + QStringLiteral("_*");
    for (const QString& name :
         dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        // The wildcard is only a coarse filter; isRunFileOf decides, and it refuses an empty
        // process number. A file that cannot be removed is left out of the count and does not stop
        // the loop.
        if (isRunFileOf(name, processNumber) && QFile::remove(dir.filePath(name)))
            ++deleted;
    }
    return deleted;
}

QStringList textLines(const QString& text) {
    QStringList lines;
    for (const LinePiece& piece : linePieces(text))
        lines << piece.text;
    return lines;
}

QString CollectLinesToCaret(const QString& text, int caretLine) {
    const QStringList lines = textLines(text);
    QString collected;
    // A caretLine past the end takes all lines and a negative one none. The last line gets a CR LF
    // even if it had no line end in the text.
    for (qsizetype i = 0; i <= caretLine && i < lines.size(); ++i)
        collected += lines.at(i) + kCrLf;
    return collected;
}

QByteArray runFileContent(const QString& text) {
    QString content = kCrLf;
    for (const QString& line : textLines(text))
        content += line + kCrLf;
    return encodeText(content, Encoding::Ansi);
}

bool runFileKeeps(const QString& text) {
    return encodingKeeps(text, Encoding::Ansi);
}

ParameterText buildParameterText(const QStringList& values) {
    ParameterText result;
    bool laterValue = false;
    // Runs from param9 down to param2, so a filled value is known before the empty ones in front
    // of it. {"a", "", "c"} fails at index 1 because "c" was already seen; {"a", "b"} gives "a b",
    // the blanks of the empty tail being trimmed at the end.
    for (int n = kParameterCount - 1; n >= 0; --n) {
        const QString value = values.value(n).trimmed();
        if (laterValue && value.isEmpty()) {
            result.valid = false;
            result.text.clear();
            return result;
        }
        if (!value.isEmpty())
            laterValue = true;
        result.text = value + QLatin1Char(' ') + result.text;
    }
    result.text = result.text.trimmed();
    return result;
}

QStringList interpreterArguments(const QString& runFile, const QString& parameterText) {
    // The run file is added as an element of its own and never passes through the splitting, so
    // blanks in its path do not divide it.
    return QStringList{runFile} + platform::splitWindowsParameters(parameterText);
}

bool anyParameterValue(const QStringList& values) {
    return !values.join(QString()).trimmed().isEmpty();
}

QString parameterLine(int n, const QString& value) {
    return QLatin1String(kLinePrefix) + QString::number(n) + QLatin1Char('=') + value;
}

int parameterLineNumber(const QString& line) {
    // The size test comes first because it makes both at() calls valid. ";# param10=x" is rejected
    // here, as its tenth character is "0" and not "=".
    if (line.size() < kValueOffset || !line.startsWith(QLatin1String(kLinePrefix)) ||
        line.at(kValueOffset - 1) != QLatin1Char('='))
        return 0;
    // digitValue() is -1 for a character that is no digit, which the range test turns into 0.
    const int n = line.at(kLinePrefixLength).digitValue();
    return n >= kFirstParameter && n <= kLastParameter ? n : 0;
}

bool hasParameterLines(const QString& text) {
    for (const LinePiece& piece : linePieces(text)) {
        // Looser than parameterLineNumber: the prefix alone is enough, whatever follows it.
        if (piece.text.startsWith(QLatin1String(kLinePrefix)))
            return true;
    }
    return false;
}

QStringList parametersFromText(const QString& text) {
    QStringList values(kParameterCount);
    // Kept apart from the values, since a first line with an empty value must still block later
    // ones: ";# param2=" followed by ";# param2=x" leaves param2 empty.
    QList<bool> found(kParameterCount, false);
    for (const LinePiece& piece : linePieces(text)) {
        const int n = parameterLineNumber(piece.text);
        if (n == 0 || found[n - kFirstParameter])
            continue;
        found[n - kFirstParameter] = true;
        values[n - kFirstParameter] = piece.text.mid(kValueOffset);
    }
    return values;
}

QString saveParametersInText(const QString& text, const QStringList& values,
                             const QString& lineEnd) {
    QString result;
    for (int n = kFirstParameter; n <= kLastParameter; ++n) {
        const QString value = values.value(n - kFirstParameter);
        // Blankness is judged on the trimmed value, but the value is written untrimmed, so
        // parametersFromText reads its outer blanks back.
        if (!value.trimmed().isEmpty())
            result += parameterLine(n, value) + lineEnd;
    }
    for (const LinePiece& piece : linePieces(text)) {
        // Drops every parameter line, repeated ones and those whose value is now blank included.
        if (parameterLineNumber(piece.text) == 0)
            result += piece.text + piece.end;
    }
    return result;
}

QString lineEndOf(const QString& text) {
    const QList<LinePiece> pieces = linePieces(text);
    if (pieces.isEmpty() || pieces.first().end.isEmpty())
        return kCrLf;
    return pieces.first().end;
}

QString tempFolderFailedText() {
    return QStringLiteral("Failed to create Temp_ZYS directory. Cannot execute the macro.");
}

QString invalidParametersText() {
    return QStringLiteral(
        "Invalid set of parameters. Emtpy parameters cannot not precede parameters with values.");
}

QString interpreterMissingText() {
    return QStringLiteral("ZYSEditor cannot find \"zyrun.exe\". Please enter the correct path to "
                          "Zentyr installation directory on \"Zentyr\" page of \"Settings\" "
                          "window.\r\rMeanwhile macro execution functions will be disabled and "
                          "Zentyr Help will be unavailable.");
}

namespace {

QString parameterFormatLines() {
    return QStringLiteral(";# param2=<parameter value>\n;# param3=<parameter value>\n...\n"
                          ";# param9=<parameter value>");
}

} // namespace

QString loadParametersHint() {
    return QStringLiteral("ZYSEditor can load parameters from ZYS file if they are defined\n"
                          "as comments and have the following format:\n") +
           parameterFormatLines();
}

QString saveParametersHint() {
    return QStringLiteral("ZYSEditor can save parameters in ZYS file as\n"
                          "comments having the following format:\n") +
           parameterFormatLines();
}

} // namespace zysedit
