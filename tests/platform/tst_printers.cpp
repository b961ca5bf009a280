// The printer list: the print system's queues and the PDF printer, which is there on
// every machine and takes the job where no queue exists.
#include "tests/support/wayfold_test.h"

#include "platform/widgets/printers.h"

using namespace platform;

// Most tests hand setPrinterBackend() the address of a local printer list and end by passing
// nullptr, so that no later test reaches a destroyed object. systemListEndsWithThePdfPrinter()
// depends on this, as it sets no list and asks whatever printerBackend() then returns.
class TestPrinters : public QObject {
    Q_OBJECT
private slots:
    // The default queue wins only if it is among the queues; otherwise the first queue is taken,
    // and without queues the PDF printer. So "Old" with {"Laser"} selects "Laser", and "Old" with
    // no queues selects the PDF printer, which counts as colour although colourQueues is empty.
    void listAndChoice_data() {
        QTest::addColumn<QStringList>("queues");
        QTest::addColumn<QString>("defaultQueue");
        QTest::addColumn<QStringList>("colourQueues");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("colour");
        const QString pdf = pdfPrinterName();
        QTest::newRow("no print system")
            << QStringList() << QString() << QStringList() << pdf << true;
        QTest::newRow("default queue")
            << QStringList{"Laser", "Ink"} << "Ink" << QStringList{"Ink"} << "Ink" << true;
        QTest::newRow("monochrome default")
            << QStringList{"Laser", "Ink"} << "Laser" << QStringList{"Ink"} << "Laser" << false;
        QTest::newRow("no default: first queue")
            << QStringList{"Laser", "Ink"} << QString() << QStringList() << "Laser" << false;
        QTest::newRow("default names a queue that is gone")
            << QStringList{"Laser"} << "Old" << QStringList() << "Laser" << false;
        QTest::newRow("default without any queue")
            << QStringList() << "Old" << QStringList() << pdf << true;
    }
    void listAndChoice() {
        QFETCH(QStringList, queues);
        QFETCH(QString, defaultQueue);
        QFETCH(QStringList, colourQueues);
        QFETCH(QString, selected);
        QFETCH(bool, colour);
        const QueuePrinters printers({[=] { return queues; }, [=] { return defaultQueue; },
                                      [=](const QString& q) { return colourQueues.contains(q); }});
        // The PDF printer comes after the queues, so "Laser" and "Ink" give three names.
        QCOMPARE(printers.printerNames(), queues + QStringList{pdfPrinterName()});
        setPrinterBackend(&printers);
        QVERIFY(PrinterAvailable());
        QCOMPARE(selectedPrinterName(), selected);
        QCOMPARE(PrinterSupportsColor(), colour);
        // Printing goes to a file just when there are no queues, since any queue is preferred to
        // the PDF printer.
        QCOMPARE(printsToPdfFile(), queues.isEmpty());
        setPrinterBackend(nullptr);
    }

    // A printer is available without asking the print system (the commands' states at
    // start must not load it), and a print system that cannot be asked changes nothing.
    void availabilityAsksNoQueue() {
        // Shared by all three callbacks, so a query of any kind shows up.
        int asked = 0;
        const QueuePrinters printers({[&] {
                                          ++asked;
                                          return QStringList();
                                      },
                                      [&] {
                                          ++asked;
                                          return QString();
                                      },
                                      [&](const QString&) {
                                          ++asked;
                                          return false;
                                      }});
        setPrinterBackend(&printers);
        QVERIFY(PrinterAvailable());
        // Must stay ahead of the selection below, which may consult the queues and raise the
        // count.
        QCOMPARE(asked, 0);
        QCOMPARE(selectedPrinterName(), pdfPrinterName());
        // The colour callback would answer false; the PDF printer's colour does not depend on it.
        QVERIFY(PrinterSupportsColor());
        setPrinterBackend(nullptr);
        // Listing a printer is not enough: with the second argument empty, none counts as
        // available.
        const FixedPrinters unchosen({QStringLiteral("Laser")}, {}, false);
        setPrinterBackend(&unchosen);
        QVERIFY(!PrinterAvailable());
        setPrinterBackend(nullptr);
    }

    // Whatever this machine's print system holds, there is a printer to print on.
    void systemListEndsWithThePdfPrinter() {
        const QStringList names = printerBackend().printerNames();
        // Checked first because last() must not be called on an empty list.
        QVERIFY(!names.isEmpty());
        QCOMPARE(names.last(), pdfPrinterName());
        QVERIFY(PrinterAvailable());
        // Holds even if the system's default names a queue that no longer exists, as the choice
        // then falls back to a listed printer.
        QVERIFY(names.contains(selectedPrinterName()));
    }

    void pdfPrinterIsKnownByName() {
        QVERIFY(isPdfPrinter(QStringLiteral("Print to PDF file")));
        // The comparison is case-sensitive, so a queue whose name differs only in case is not
        // mistaken for the PDF printer.
        QVERIFY(!isPdfPrinter(QStringLiteral("print to pdf file")));
        QVERIFY(!isPdfPrinter(QString()));
        // With no printers at all nothing is printed to a file, unlike QueuePrinters without
        // queues, which falls back to the PDF printer.
        const FixedPrinters none({}, {}, false);
        setPrinterBackend(&none);
        QVERIFY(!printsToPdfFile());
        setPrinterBackend(nullptr);
    }
};

WAYFOLD_TEST(TestPrinters)
#include "tst_printers.moc"
