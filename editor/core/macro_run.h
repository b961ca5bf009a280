#pragma once
// Running the edited macro through the emulator's macro interpreter, and the macro
// parameters param2 ... param9: the run files' names and content, the parameter text and
// the interpreter's argument list, the parameter comment lines a macro may keep
// (";# param<n>=<value>"), and the clean-up of this process's run files. No widgets here.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zysedit {

// The eight parameters are param2 ... param9 (the run file is the interpreter's first).
inline constexpr int kFirstParameter = 2;
inline constexpr int kLastParameter = 9;
inline constexpr int kParameterCount = kLastParameter - kFirstParameter + 1;

inline constexpr char kInterpreterName[] = "zyrun.exe";
inline constexpr char kRunFilePrefix[] = "~macroE_";

// Numbers the run files 1, 2, ..., 254 and then 1 again.
class RunCounter {
public:
    int take();
    int value() const { return value_; }
    void set(int value) { value_ = value; }

private:
    int value_ = 1;
};

// "~macroE_" + process number + "_" + counter + ".zys".
QString runFileName(const QString& processNumber, int counter);
// Whether `fileName` is one of the run files of the process `processNumber`.
bool isRunFileOf(const QString& fileName, const QString& processNumber);
// Deletes the run files of the process `processNumber` in `folder`; files of other
// processes stay. Returns how many were deleted.
int deleteRunFilesOf(const QString& folder, const QString& processNumber);

// The lines of a text as a string list holds them: split at CR LF, LF or CR, with no
// empty line after a final line break.
QStringList textLines(const QString& text);
// The lines from the first to `caretLine` (0-based, inclusive), each followed by CR LF.
QString CollectLinesToCaret(const QString& text, int caretLine);
// What the run file holds: an empty line, then every line of `text`, each ending with
// CR LF, in US-ASCII (a character it cannot carry becomes "?"). Line n of the editor is
// line n + 1 of the file.
QByteArray runFileContent(const QString& text);
// Whether the run file carries every character of `text` unchanged.
bool runFileKeeps(const QString& text);

// The parameter text: the trimmed values of param2 up to the last filled one, separated
// by single blanks. `valid` is false when an empty value stands before a filled one.
struct ParameterText {
    bool valid = true;
    QString text;
};
ParameterText buildParameterText(const QStringList& values);

// The interpreter's arguments: the run file (in the form the interpreter receives paths),
// then the parameter text split into arguments as a Windows program splits its command
// line: blanks separate, double quotes group.
QStringList interpreterArguments(const QString& runFile, const QString& parameterText);

// Clear All and Save in Macro are offered when some value is not blank.
bool anyParameterValue(const QStringList& values);

// A parameter line: ";# param" + n + "=" + value, n from 2 to 9.
QString parameterLine(int n, const QString& value);
// The number of the parameter that `line` sets, or 0 when it is no parameter line.
int parameterLineNumber(const QString& line);
// Whether some line begins with ";# param" (Load from Macro is offered).
bool hasParameterLines(const QString& text);

// Load from Macro: for each parameter the rest of the first line of its form (the value
// after the first ten characters, blanks kept); empty when there is none.
QStringList parametersFromText(const QString& text);

// Save in Macro: the text without its parameter lines, with a line for each value that
// is not blank in front, in ascending order. The new lines end with `lineEnd`; the
// remaining lines keep their own line ends.
QString saveParametersInText(const QString& text, const QStringList& values,
                             const QString& lineEnd);

// The line end a text uses: that of its first line, CR LF when it has none.
QString lineEndOf(const QString& text);

// The messages of a run.
QString tempFolderFailedText();
QString invalidParametersText();
QString interpreterMissingText();
// The hints of Load from Macro and Save in Macro, one text a line.
QString loadParametersHint();
QString saveParametersHint();

} // namespace zysedit
