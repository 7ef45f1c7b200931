/*
 * Preview, printing and PDF export of one payer card. Preview and print share prepared(), which
 * builds the report with PreparePayerCard and shows the diagnostic when the build fails. The PDF
 * path writes the sheet into the program folder under a progress window, then offers to open the
 * file.
 */
#include "gui/payers/PayerCardOutput.h"

#include "core/archive/TSchedaPagatore.h"
#include "core/payers/PayerPrint.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/ReportPreview.h"
#include "gui/kit/ReportPrinter.h"
#include "gui/kit/WorkProgress.h"

#include <QDir>

namespace {

const QString kOpenQuestion =
    QStringLiteral("L'esportazione della scheda in .PDF è terminata con successo.\r\n\r\nSi vuole aprire il file?");

// The prepared sheet, or nothing once the failure has been shown.
std::optional<Report> prepared(const TSchedaPagatore &card, QWidget *owner)
{
    Report::Diagnostic diagnostic;
    std::optional<Report> report = PreparePayerCard(card, &diagnostic);
    if (!report)
        Messages::Error(owner, diagnostic.message());
    return report;
}

} // namespace

void PreviewPayerCard(const AppContext &, const TSchedaPagatore &card, QWidget *owner)
{
    // Nothing is previewed when preparation failed; prepared() has already shown the error.
    if (const std::optional<Report> report = prepared(card, owner))
        ReportPreview::Preview(*report, owner);
}

void PrintPayerCard(const AppContext &, const TSchedaPagatore &card, QWidget *owner)
{
    const std::optional<Report> report = prepared(card, owner);
    if (!report)
        return;
    QString error;
    // A failed print that comes back with an empty error text shows no message.
    if (!ReportPrinter::Print(*report, owner, &error) && !error.isEmpty())
        Messages::Error(owner, error);
}

void ExportPayerCardPdf(const AppContext &context, const TSchedaPagatore &card, QWidget *owner)
{
    const QString path = context.folder.file(kPayerCardPdf);
    Report::Diagnostic diagnostic;
    bool written = false;
    {
        // The progress window lives in its own block, so it is destroyed before any error box or
        // open question appears.
        WorkProgress progress(owner, QStringLiteral("frmPdfInCorso"), QStringLiteral("Esportazione in PDF"),
                              QStringLiteral("Creazione del PDF: pagina %1 di %2."), 1);
        // The callback passes the number of pages done to progress.step and returns its answer to
        // WritePayerCardPdf.
        written = WritePayerCardPdf(card, path, &diagnostic, [&progress](int done, int) { return progress.step(done); });
    }
    // A file that was not written is neither announced nor opened; one
    // given up with Annulla needs no words.
    if (!written) {
        if (diagnostic.failure != Report::Failure::None)
            Messages::Error(owner, diagnostic.message());
        return;
    }
    if (Messages::Ask(owner, kOpenQuestion))
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}
