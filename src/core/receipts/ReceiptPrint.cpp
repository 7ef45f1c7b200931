/*
 * Builds the filled receipt report. LoadReceiptLayout reads the layout from the built-in resources
 * and sets its fixed artwork. FillReceiptLayout then writes the receipt's fields twice, once into
 * the objects with plain names and once into those ending in "_B". Both run on the same Report,
 * and the load comes first. LoadLogo and ReceiptJobName are helpers for the callers that print.
 */
#include "core/receipts/ReceiptPrint.h"

#include "core/archive/TSchedaRicevuta.h"
#include "core/base/TextRules.h"
#include "core/receipts/ReceiptArtwork.h"

#include <QImageReader>

// Resources of a static library are registered by hand, from outside any namespace.
static void initReceiptResources()
{
    Q_INIT_RESOURCE(receipts);
}

namespace {

void fillCopy(Report &report, const QString &suffix, const TSchedaRicevuta &f, const QImage &logo)
{
    // Each object is looked up by its base name plus the copy's suffix, so both copies share one
    // list of names.
    const auto set = [&](const char *name, const QString &text) {
        report.Find(QLatin1String(name) + suffix).SetText(text);
    };
    report.Find(QStringLiteral("imgLogo") + suffix).SetPicture(logo);
    set("txtNumRic", QStringLiteral("Ricevuta n. ") + TextRules::Trim(f.NumRic));
    set("txtData", QStringLiteral("Data:  ") + TextRules::Trim(f.Data));
    set("txtRicevente01", TextRules::Trim(f.Ricevente01));
    set("txtRicevente02", TextRules::Trim(f.Ricevente02));
    set("txtRicevente03", TextRules::Trim(f.Ricevente03));
    set("txtRicevente04", TextRules::Trim(f.Ricevente04));
    set("txtPagatore01", TextRules::Trim(f.Pagatore01));
    set("txtPagatore02", TextRules::Trim(f.Pagatore02));
    set("txtCausale01", TextRules::Trim(f.Causale01));
    set("txtCausale02", TextRules::Trim(f.Causale02));
    set("txtImpLettere", TextRules::Trim(f.ImpLettere) + QLatin1Char('/') + TextRules::Trim(f.CentLettere));
    set("txtImporto", TextRules::Trim(f.Importo));
    set("txtCents", TextRules::Trim(f.Cents));
}

} // namespace

std::optional<Report> LoadReceiptLayout(QString *error)
{
    initReceiptResources();
    std::optional<Report> report = Report::Load(QStringLiteral(":/receipts/repDocumento.json"), error);
    // When the load fails, the empty optional is returned as it is, with error as Report::Load set
    // it.
    if (!report)
        return report;
    const struct {
        const char *name;
        QImage picture;
    } pictures[] = {
        {"Picture2", ReceiptArtwork::smallEuro()}, {"Picture7", ReceiptArtwork::smallEuro()},
        {"Picture4", ReceiptArtwork::largeEuro()}, {"Picture5", ReceiptArtwork::largeEuro()},
        {"Picture1", ReceiptArtwork::comma()},     {"Picture6", ReceiptArtwork::comma()},
        {"Picture3", ReceiptArtwork::scissors()},
    };
    // Some objects share one image; for example, Picture2 and Picture7 both take the small euro
    // sign.
    for (const auto &p : pictures)
        report->Find(QLatin1String(p.name)).SetPicture(p.picture);
    return report;
}

void FillReceiptLayout(Report &report, const TSchedaRicevuta &fields, const QImage &logo)
{
    // The page is set to portrait before filling, whatever the layout file holds.
    report.FindPage(QStringLiteral("Page1")).SetOrientation(QPageLayout::Portrait);
    fillCopy(report, QString(), fields, logo);
    fillCopy(report, QStringLiteral("_B"), fields, logo);
}

QImage LoadLogo(const QString &logoPath)
{
    QImageReader reader(logoPath);
    const QImage logo = reader.read();
    // A null image covers both a missing file and unreadable data, because QImageReader::read
    // returns a null QImage on any failure.
    if (logo.isNull())
        return ReceiptArtwork::defaultLogo();
    return logo;
}

QString ReceiptJobName(const TSchedaRicevuta &fields)
{
    QString name = QStringLiteral("Ricevuta");
    const QString number = TextRules::Trim(fields.NumRic);
    const QString date = TextRules::Trim(fields.Data);
    // A trimmed number "12" with an empty date gives "Ricevuta n. 12"; when both are empty, the
    // name is just "Ricevuta".
    if (!number.isEmpty())
        name += QStringLiteral(" n. ") + number;
    if (!date.isEmpty())
        name += QStringLiteral(" del ") + date;
    return name;
}
