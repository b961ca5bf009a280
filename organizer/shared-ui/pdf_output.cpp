#include "organizer/shared-ui/pdf_output.h"

#include "platform/safe_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace organizer {

namespace {

// A whole PDF ends with its "%%EOF" marker, followed at most by line ends.
bool isCompletePdf(const QByteArray& bytes) {
    QByteArrayView tail(bytes);
    while (tail.endsWith('\n') || tail.endsWith('\r'))
        tail.chop(1);
    return bytes.startsWith("%PDF-") && tail.endsWith("%%EOF");
}

} // namespace

QString suggestedPdfName(const QString& documentPath) {
    if (documentPath.isEmpty())
        return QDir::home().filePath(QStringLiteral("Noname.pdf"));
    const QFileInfo document(documentPath);
    return document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

QString askPdfFileName(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QString::fromLatin1(kPdfDialogTitle));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PDF files (*.pdf)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!suggested.isEmpty()) {
        const QFileInfo file(suggested);
        if (file.dir().exists())
            dialog.setDirectory(file.dir());
        dialog.selectFile(file.fileName());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

PdfOutcome printToPdfFile(QPrinter& printer, const QString& fileName,
                          const std::function<bool()>& print) {
    QTemporaryDir work;
    if (!work.isValid())
        return platform::fail(work.errorString());
    const QString partial = work.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial);
    const bool printed = print && print();
    printer.setOutputFileName(fileName);
    QFile written(partial);
    const bool opened = written.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? written.readAll() : QByteArray();
    // The print engine does not report its failed writes: a job that failed or stopped
    // short of the PDF's end marker is asked about the folder it was written in, so that
    // a full temporary folder is named as the cause.
    if (!printed || !isCompletePdf(bytes)) {
        const QString problem = platform::folderWriteProblem(work.path(), bytes.size() + 1);
        return platform::fail(problem.isEmpty() ? QStringLiteral("the page could not be printed")
                                                : problem);
    }
    return platform::writeFileSafely(fileName, bytes);
}

QString pdfFailureText(const QString& fileName, const QString& error) {
    return QStringLiteral("The PDF file \"%1\" could not be written: %2.")
        .arg(QDir::toNativeSeparators(fileName), error);
}

} // namespace organizer
