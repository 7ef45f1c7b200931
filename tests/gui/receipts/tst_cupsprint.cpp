#include "core/receipts/ReceiptPrint.h"
#include "gui/receipts/StampaRic.h"

#include "gui/kit/ReportPrinter.h"
#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/PdfWords.h"
#include "support/PrintDialogAnswer.h"
#include "support/UserActions.h"
#include "support/report/ReportFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Prints a receipt to a real print queue through the Stampa button, the way
// the user does, and reads back what the print system made of it. Needs a
// CUPS queue that writes PDF files (cups-pdf): QUORVANE_CUPS_QUEUE names it
// and QUORVANE_CUPS_OUT is the folder its files go to.
class TestCupsPrint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static TSchedaRicevuta sample()
    {
        TSchedaRicevuta r;
        r.NumRic = QStringLiteral("7");
        r.Data = QStringLiteral("12/12/2026");
        r.Importo = QStringLiteral("120");
        r.Cents = QStringLiteral("50");
        r.ImpLettere = QStringLiteral("CENTOVENTI");
        r.CentLettere = QStringLiteral("50");
        r.Intero = QStringLiteral("120,50");
        r.Ricevente01 = QStringLiteral("Studio Bianchi & Figli");
        r.Pagatore01 = QStringLiteral("Mario Rossi");
        r.Pagatore02 = QStringLiteral("Via Roma 1, Forlì");
        r.Causale01 = QStringLiteral("Affitto dicembre");
        return r;
    }

    // The first file the queue writes that was not there before, once pdfinfo
    // reads it whole; empty when none came within the wait.
    static QString nextPrinted(const QDir &out, const QStringList &before, int waitMs, QString *info)
    {
        QElapsedTimer waited;
        waited.start();
        QString printed;
        while (waited.elapsed() < waitMs) {
            for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (!before.contains(name))
                    printed = out.filePath(name);
            }
            if (!printed.isEmpty()) {
                // While the file grows pdfinfo fails on it.
                QProcess pdfinfo;
                pdfinfo.start(QStringLiteral("pdfinfo"), {printed});
                pdfinfo.waitForFinished();
                *info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
                if (pdfinfo.exitCode() == 0 && info->contains(QStringLiteral("Pages:")))
                    return printed;
            }
            QTest::qWait(250);
        }
        return printed;
    }

    // A page as grey levels, small enough to compare the drawing, not the glyphs.
    QImage rendered(const QString &pdf)
    {
        const QString prefix = m_dir.filePath(QFileInfo(pdf).completeBaseName());
        PdfWords::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"),
                                                   QStringLiteral("-singlefile"), pdf, prefix});
        return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    }

    // Where the region of b, moved by up to reach pixels each way, lies best
    // over a: the move with the least mean difference, which goes to mean.
    static QPoint bestShift(const QImage &a, const QImage &b, const QRect &region, int reach, double *mean)
    {
        QPoint best;
        *mean = 1e9;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                double sum = 0;
                for (int y = region.top(); y <= region.bottom(); ++y) {
                    const uchar *ra = a.constScanLine(y + dy);
                    const uchar *rb = b.constScanLine(y);
                    for (int x = region.left(); x <= region.right(); ++x)
                        sum += qAbs(int(ra[x + dx]) - int(rb[x]));
                }
                sum /= double(region.width()) * region.height();
                if (sum < *mean) {
                    *mean = sum;
                    best = QPoint(dx, dy);
                }
            }
        }
        return best;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUORVANE_CUPS_QUEUE") || qEnvironmentVariableIsEmpty("QUORVANE_CUPS_OUT"))
            QSKIP("no print queue to print to (scripts/cups-test.sh sets one up)");
        if (!PdfWords::haveTool("pdftoppm") || !PdfWords::haveTool("pdfinfo"))
            QSKIP("pdftoppm and pdfinfo (poppler-utils) are not installed");
    }

    void receiptOnARealQueueLooksAsItsPdf()
    {
        const QString queue = qEnvironmentVariable("QUORVANE_CUPS_QUEUE");
        const QDir out(qEnvironmentVariable("QUORVANE_CUPS_OUT"));
        const QStringList before = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);

        // The queue chosen in the print dialog, as the user would.
        const PrintDialogAnswer chooseQueue([queue](QPrinter &printer) {
            printer.setPrinterName(queue);
            return printer.isValid() && printer.printerName() == queue;
        });
        DesktopLog desktop;
        const AppContext context{ProgramFolder(m_dir.path()), nullptr};
        TfrmStampaRic dialog(context, sample());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        UserActions::click(&dialog, "btnStampa");
        QVERIFY2(desktop.messages.isEmpty(), qPrintable(desktop.texts().join('\n')));

        QString printed;
        QElapsedTimer waited;
        waited.start();
        while (printed.isEmpty() && waited.elapsed() < 90000) {
            for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (!before.contains(name))
                    printed = out.filePath(name);
            }
            QTest::qWait(250);
        }
        QVERIFY2(!printed.isEmpty(), "the queue wrote no file");
        // The job carries a name a user recognises in the queue.
        QVERIFY2(QFileInfo(printed).fileName().startsWith(QStringLiteral("Ricevuta_n._7_del_12")), qPrintable(printed));
        // The file may still be growing: wait until pdfinfo reads it whole.
        QString info;
        const QDeadlineTimer whole(60000);
        while (!info.contains(QStringLiteral("Pages:")) && !whole.hasExpired()) {
            QTest::qWait(250);
            info = PdfWords::run(QStringLiteral("pdfinfo"), {printed});
        }
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45](\\.\\d+)? x 84[12]"))),
                 qPrintable(info));

        // The same receipt written by the engine's own PDF writer.
        QString error;
        std::optional<Report> report = LoadReceiptLayout(&error);
        QVERIFY2(report, qPrintable(error));
        FillReceiptLayout(*report, sample(), LoadLogo(context.folder.file(QStringLiteral("Logo.bmp"))));
        const QString own = m_dir.filePath(QStringLiteral("own.pdf"));
        QVERIFY(report->Prepare(&error));
        QVERIFY2(report->ExportPdf(own, &error), qPrintable(error));

        // cups-pdf turns the fonts into drawn glyphs: compare the pages as pictures.
        const QImage a = rendered(printed);
        const QImage b = rendered(own);
        QVERIFY(!a.isNull() && !b.isNull());
        // A4 in points rounds differently in the two files: a pixel at most.
        QVERIFY(qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1);
        // Glyphs drawn by the print system differ in weight and spacing from
        // the embedded fonts, so the pages are compared for where things
        // stand: each quarter of the printed page must lie best over the
        // same quarter of the engine's page where it is, not moved.
        const QRect page(0, 0, qMin(a.width(), b.width()), qMin(a.height(), b.height()));
        int inked = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(b.pixel(x, y)) < 128;
        }
        QVERIFY2(inked > page.width() * page.height() / 100, "the engine's page is blank");
        const int halfWidth = page.width() / 2;
        const int halfHeight = page.height() / 2;
        for (const QRect &quarter : {QRect(0, 0, halfWidth, halfHeight), QRect(halfWidth, 0, halfWidth, halfHeight),
                                     QRect(0, halfHeight, halfWidth, halfHeight),
                                     QRect(halfWidth, halfHeight, halfWidth, halfHeight)}) {
            double best = 0;
            const QPoint shift = bestShift(a, b, quarter.adjusted(8, 8, -8, -8), 8, &best);
            QVERIFY2(qAbs(shift.x()) <= 1 && qAbs(shift.y()) <= 1,
                     qPrintable(QStringLiteral("moved by %1, %2 pixels").arg(shift.x()).arg(shift.y())));
            QVERIFY2(best < 30, qPrintable(QStringLiteral("mean difference %1").arg(best)));
        }
    }

    // A printed list reaches the queue as the engine's PDF, every page of it.
    void listArrivesWhole()
    {
        const QString queue = qEnvironmentVariable("QUORVANE_CUPS_QUEUE");
        const QDir out(qEnvironmentVariable("QUORVANE_CUPS_OUT"));
        const QStringList before = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        Report report = ReportFixtures::list(3000);
        QVERIFY(report.Prepare());
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        printer.setDocName(QStringLiteral("Elenco lungo"));
        QCOMPARE(ReportPrinter::RouteFor(printer), ReportPrinter::Route::PdfJob);
        QString error;
        QVERIFY2(ReportPrinter::PrintTo(printer, report, &error), qPrintable(error));
        QString info;
        const QString printed = nextPrinted(out, before, 120000, &info);
        QVERIFY2(!printed.isEmpty(), "the queue wrote no file");
        QVERIFY2(QFileInfo(printed).fileName().startsWith(QStringLiteral("Elenco_lungo")), qPrintable(printed));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(report.sheetCount()))),
                 qPrintable(info));
    }

    // Annulla during a long print: the queue never gets a job.
    void annullaLeavesNoJob()
    {
        const QString queue = qEnvironmentVariable("QUORVANE_CUPS_QUEUE");
        const QDir out(qEnvironmentVariable("QUORVANE_CUPS_OUT"));
        const QStringList before = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        Report report = ReportFixtures::list(400000);
        QVERIFY(report.Prepare());
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        bool pressed = false;
        std::function<void()> watch = [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("frmStampaInCorso") && w->isVisible()) {
                    QVERIFY(w->findChild<QLabel *>()->text().startsWith(QStringLiteral("Stampa in corso: pagina ")));
                    QTest::mouseClick(w->findChild<QPushButton *>(), Qt::LeftButton);
                    pressed = true;
                    return;
                }
            }
            QTimer::singleShot(20, watch);
        };
        QTimer::singleShot(0, watch);
        QString error;
        QVERIFY(!ReportPrinter::PrintTo(printer, report, &error));
        QVERIFY(pressed);
        QCOMPARE(error, QString());
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        QVERIFY(lpstat.waitForFinished());
        QCOMPARE(lpstat.readAllStandardOutput(), QByteArray());
        QString info;
        QCOMPARE(nextPrinted(out, before, 3000, &info), QString());
    }
};

QUORVANE_GUI_TEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
