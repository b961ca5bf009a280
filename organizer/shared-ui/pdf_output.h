#pragma once
// Printing on the PDF printer: the user names the file, the job is written into a
// temporary file and replaces the named file only once it is complete, so that a failed
// print never leaves a truncated PDF in place of an older one.
#include "platform/outcome.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace organizer {

// The title of the dialog that names the PDF file.
inline constexpr char kPdfDialogTitle[] = "Print to PDF file";

// The PDF offered for a document: its own name with ".pdf" beside it, or "Noname.pdf"
// in the home folder for a document without a file.
QString suggestedPdfName(const QString& documentPath);

// Asks for the PDF file's name, starting at `suggested`; "" when the user cancels. The
// dialog asks before it overwrites a file.
QString askPdfFileName(QWidget* parent, const QString& suggested);

// A failure says why the file was not written.
using PdfOutcome = platform::Outcome<>;

// Aims `printer` at a PDF, runs `print` (false when the job failed) and puts the result
// in `fileName`. The printer is left aimed at `fileName` for the dialogs that show it.
PdfOutcome printToPdfFile(QPrinter& printer, const QString& fileName,
                          const std::function<bool()>& print);

// The message that tells the user the PDF was not written.
QString pdfFailureText(const QString& fileName, const QString& error);

} // namespace organizer
