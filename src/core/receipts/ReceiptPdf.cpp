/*
 * Names and writes the receipt PDF. Write makes the output folder, loads the layout, fills it from
 * the receipt and logo, then prepares and exports it to the path that FileName builds. When a step
 * fails, Write returns a Made with ok false and an Italian error, and no later step runs.
 */
#include "core/receipts/ReceiptPdf.h"

#include "core/archive/TSchedaRicevuta.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/base/WholeFile.h"
#include "core/receipts/ReceiptPrint.h"

#include <QDir>

namespace ReceiptPdf {

QString FileName(const TSchedaRicevuta &receipt)
{
    QString number = TextRules::Trim(receipt.NumRic);
    // Slashes, backslashes, colons and control characters become "-", so the number cannot add
    // folder levels or break the name; for example "12/A" gives "12-A".
    for (QChar &c : number) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('-');
    }
    const std::optional<QDate> date = Formats::ParseDate(TextRules::Trim(receipt.Data));
    const QString day = date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("senza data");
    return QStringLiteral("Ricevuta %1 del %2.pdf").arg(number, day);
}

Made Write(const ProgramFolder &folder, const TSchedaRicevuta &receipt, const QImage &logo)
{
    Made made;
    const QString where = folder.file(kFolder);
    QString why;
    if (!MakeLastingFolder(where, &why)) {
        made.error = QStringLiteral("Impossibile creare la cartella \"%1\". %2").arg(QDir::toNativeSeparators(where), why);
        return made;
    }
    std::optional<Report> report = LoadReceiptLayout(&why);
    Report::Diagnostic diagnostic;
    if (!report) {
        diagnostic.failure = Report::Failure::LayoutUnreadable;
        made.error = diagnostic.message();
        return made;
    }
    FillReceiptLayout(*report, receipt, logo);
    const QString path = where + QLatin1Char('/') + FileName(receipt);
    // ExportPdf runs only after Prepare succeeds, and the diagnostic of whichever step failed
    // gives the message.
    if (!report->Prepare(&diagnostic) || !report->ExportPdf(path, &diagnostic)) {
        made.error = diagnostic.message();
        return made;
    }
    made.ok = true;
    made.path = path;
    return made;
}

} // namespace ReceiptPdf
