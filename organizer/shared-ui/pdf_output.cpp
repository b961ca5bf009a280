#include "organizer/shared-ui/pdf_output.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

QString SuggestedPdfName(const QString& documentPath) {
    if (documentPath.isEmpty())
        return QDir::home().filePath(QStringLiteral("Noname.pdf"));
    const QFileInfo document(documentPath);
    return document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

QString AskPdfFileName(QWidget* parent, const QString& suggested) {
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

PdfOutcome PrintToPdfFile(QPrinter& printer, const QString& fileName,
                          const std::function<bool()>& print) {
    PdfOutcome outcome;
    QTemporaryDir work;
    if (!work.isValid()) {
        outcome.error = work.errorString();
        return outcome;
    }
    const QString partial = work.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial);
    const bool printed = print && print();
    printer.setOutputFileName(fileName);
    QFile written(partial);
    if (!printed || !written.open(QIODevice::ReadOnly) || written.size() == 0) {
        outcome.error = QStringLiteral("the page could not be printed");
        return outcome;
    }
    QSaveFile target(fileName);
    if (!target.open(QIODevice::WriteOnly) || target.write(written.readAll()) != written.size() ||
        !target.commit()) {
        outcome.error = target.errorString();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

QString PdfFailureText(const QString& fileName, const QString& error) {
    return QStringLiteral("The PDF file \"%1\" could not be written: %2.")
        .arg(QDir::toNativeSeparators(fileName), error);
}
