/*
 * Builds the payer card sheet from a layout in the payers resources. LoadPayerCardLayout puts the
 * drawn folder picture in place, and FillPayerCardLayout writes the trimmed card fields into
 * numbered label and text slots. PreparePayerCard chains load, fill at the current clock and
 * prepare, giving nothing at the first failed step. WritePayerCardPdf adds the PDF export on top
 * of that chain.
 */
#include "core/payers/PayerPrint.h"

#include "core/archive/TSchedaPagatore.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"

#include <QPainter>
#include <QPainterPath>

// Resources of a static library are registered by hand, from outside any namespace.
static void initPayerResources()
{
    // Called by LoadPayerCardLayout before each load, so the ":/payers/" path resolves even when
    // nothing else has registered the resource.
    Q_INIT_RESOURCE(payers);
}

namespace {

// One labelled line of the sheet; the label is turned into text with fromUtf8 only when it is set
// on the layout.
struct Row
{
    const char *label;
    QString value;
};

// The 24 rows in sheet order. A row's position decides which numbered slot it fills, so inserting
// a row shifts every slot after it. Paired fields, such as town with province and card number with
// expiry, share one row.
QList<Row> rows(const TSchedaPagatore &c)
{
    using TextRules::Trim;
    // The blank is always added, so an empty province leaves the town followed by a trailing
    // blank.
    const QChar blank(QLatin1Char(' '));
    return {
        {"Cognome e nome:", Trim(c.Cliente)},
        {"Dati identificativi:", Trim(c.Estremi)},
        {"Sesso:", Trim(c.Sesso)},
        {"Recapito preferenziale:", Trim(c.Recapito)},
        {"Indirizzo di residenza:", Trim(c.IndirizzoRes)},
        {"Comune di residenza:", Trim(c.ComuneRes) + blank + Trim(c.ProvRes)},
        {"Data di nascita:", Trim(c.DataNasc)},
        {"Comune di nascita:", Trim(c.ComuneNasc) + blank + Trim(c.ProvNasc)},
        {"Tel. casa:", Trim(c.TelCasa)},
        {"Tel. ufficio:", Trim(c.TelUff)},
        {"Tel. cellulare:", Trim(c.TelCel)},
        {"Fax:", Trim(c.Fax)},
        {"E-mail:", Trim(c.Email)},
        {"Codice fiscale:", Trim(c.CodFisc)},
        {"Partita IVA:", Trim(c.PartitaIva)},
        {"Carta di credito:",
         QStringLiteral("N. ") + Trim(c.Carta) + QStringLiteral("  -  Scadenza: ") + Trim(c.ScadeCarta)},
        {"IBAN:", Trim(c.Iban)},
        {"Estremi documento:", Trim(c.Documento)},
        {"Causale pagamento (rigo 1):", Trim(c.CausaleRigo1)},
        {"Causale pagamento (rigo 2):", Trim(c.CausaleRigo2)},
        {"Prodotti e servizi:", Trim(c.Prodotti)},
        {"Zona di appartenenza:", Trim(c.Zona)},
        {"Questioni in sospeso:", Trim(c.Questioni)},
        {"Note:", Trim(c.Note)},
    };
}

} // namespace

std::optional<Report> LoadPayerCardLayout(Report::Diagnostic *diagnostic)
{
    initPayerResources();
    // If the layout cannot be loaded, report stays empty and the picture step is skipped.
    std::optional<Report> report = Report::Load(QStringLiteral(":/payers/repScheda.json"), diagnostic);
    if (report)
        report->Find(QStringLiteral("imgLogo")).SetPicture(PayerCardPicture());
    return report;
}

void FillPayerCardLayout(Report &report, const TSchedaPagatore &card, const QDateTime &printedAt)
{
    // The orientation is set on every fill, so whatever the layout file says about it is
    // overridden.
    report.FindPage(QStringLiteral("Page1")).SetOrientation(QPageLayout::Portrait);
    report.Find(QStringLiteral("txtTitolo")).SetText(QStringLiteral("SCHEDA ANAGRAFICA PAGATORE"));
    const QList<Row> all = rows(card);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Two-digit slot suffix: the first row fills titCampo01 and txtCampo01, and the
        // twenty-fourth fills titCampo24 and txtCampo24.
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        report.Find(QStringLiteral("titCampo") + n).SetText(QString::fromUtf8(all[i].label));
        report.Find(QStringLiteral("txtCampo") + n).SetText(all[i].value);
    }
    report.Find(QStringLiteral("txtCalce"))
        .SetText(QStringLiteral("Stampa eseguita in data ") + Formats::FormatDate(printedAt.date())
                 + QStringLiteral(" alle ore ") + Formats::FormatTime(printedAt.time()));
}

std::optional<Report> PreparePayerCard(const TSchedaPagatore &card, Report::Diagnostic *diagnostic)
{
    std::optional<Report> report = LoadPayerCardLayout(diagnostic);
    if (!report)
        return std::nullopt;
    // The clock is read here, so the footer tells when the sheet was prepared, not when the card
    // was saved.
    FillPayerCardLayout(*report, card, Clock::now());
    if (!report->Prepare(diagnostic))
        return std::nullopt;
    return report;
}

bool WritePayerCardPdf(const TSchedaPagatore &card, const QString &path, Report::Diagnostic *diagnostic,
                       const Report::Progress &progress)
{
    const std::optional<Report> report = PreparePayerCard(card, diagnostic);
    // Short-circuit: ExportPdf runs only on a prepared report, so a failed preparation returns
    // false with that step's diagnostic.
    return report && report->ExportPdf(path, diagnostic, progress);
}

QImage PayerCardPicture()
{
    // A fixed 82 x 68 canvas. The paths below use its pixel coordinates directly, so a new size
    // means redrawing them.
    QImage image(82, 68, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 120, 0), 2));
    // The back with its tab, then the front leaning forward.
    QPainterPath back;
    back.moveTo(4, 14);
    back.lineTo(4, 62);
    back.lineTo(76, 62);
    back.lineTo(76, 18);
    back.lineTo(36, 18);
    back.lineTo(30, 10);
    back.lineTo(8, 10);
    back.closeSubpath();
    p.setBrush(QColor(230, 170, 20));
    p.drawPath(back);
    // Drawn after the back so that it covers the back's lower part. Its top edge reaches x 80,
    // past the back's right side at 76.
    QPainterPath front;
    front.moveTo(4, 62);
    front.lineTo(14, 28);
    front.lineTo(80, 28);
    front.lineTo(76, 62);
    front.closeSubpath();
    p.setBrush(QColor(255, 205, 60));
    p.drawPath(front);
    return image;
}
