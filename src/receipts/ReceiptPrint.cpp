/*
 * Builds the printable receipt. LoadReceiptLayout reads the layout description from the built-in
 * resources and places the fixed artwork in it. FillReceiptLayout then writes one receipt's fields
 * into that layout, and LoadLogo supplies the logo picture for it. The layout must be loaded
 * before it is filled, because filling looks up items by name in the Report that loading returns.
 * The page carries the receipt twice: the same fields go into the items with no suffix and into
 * the items whose names end in "_B".
 */
#include "receipts/ReceiptPrint.h"

#include "archive/TSchedaRicevuta.h"
#include "receipts/ReceiptArtwork.h"

#include <QImageReader>

// Resources of a static library are registered by hand, from outside any namespace.
static void initReceiptResources()
{
    Q_INIT_RESOURCE(receipts);
}

namespace {

// Fills one printed copy. Each item name is the base name plus the suffix, so an empty suffix
// targets the first copy and "_B" the second. Every value is trimmed before it is set. The amount
// in words joins the euros and the cents with a slash, so "cento" and "50" give "cento/50".
void fillCopy(Report &report, const QString &suffix, const TSchedaRicevuta &f, const QImage &logo)
{
    const auto set = [&](const char *name, const QString &text) {
        report.Find(QLatin1String(name) + suffix).SetText(text);
    };
    report.Find(QStringLiteral("imgLogo") + suffix).SetPicture(logo);
    set("txtNumRic", QStringLiteral("Ricevuta n. ") + f.NumRic.trimmed());
    set("txtData", QStringLiteral("Data:  ") + f.Data.trimmed());
    set("txtRicevente01", f.Ricevente01.trimmed());
    set("txtRicevente02", f.Ricevente02.trimmed());
    set("txtRicevente03", f.Ricevente03.trimmed());
    set("txtRicevente04", f.Ricevente04.trimmed());
    set("txtPagatore01", f.Pagatore01.trimmed());
    set("txtPagatore02", f.Pagatore02.trimmed());
    set("txtCausale01", f.Causale01.trimmed());
    set("txtCausale02", f.Causale02.trimmed());
    set("txtImpLettere", f.ImpLettere.trimmed() + QLatin1Char('/') + f.CentLettere.trimmed());
    set("txtImporto", f.Importo.trimmed());
    set("txtCents", f.Cents.trimmed());
}

} // namespace

std::optional<Report> LoadReceiptLayout(QString *error)
{
    initReceiptResources();
    // The resources are registered before the load, because the path points inside them. On
    // failure the empty optional is returned at once, and error is passed straight to
    // Report::Load.
    std::optional<Report> report = Report::Load(QStringLiteral(":/receipts/repDocumento.json"), error);
    if (!report)
        return report;
    // Some artwork goes into two items: the small euro sign, the large euro sign and the comma
    // each fill two pictures. The scissors picture is placed once.
    const struct {
        const char *name;
        QImage picture;
    } pictures[] = {
        {"Picture2", ReceiptArtwork::smallEuro()}, {"Picture7", ReceiptArtwork::smallEuro()},
        {"Picture4", ReceiptArtwork::largeEuro()}, {"Picture5", ReceiptArtwork::largeEuro()},
        {"Picture1", ReceiptArtwork::comma()},     {"Picture6", ReceiptArtwork::comma()},
        {"Picture3", ReceiptArtwork::scissors()},
    };
    for (const auto &p : pictures)
        report->Find(QLatin1String(p.name)).SetPicture(p.picture);
    return report;
}

void FillReceiptLayout(Report &report, const TSchedaRicevuta &fields, const QImage &logo)
{
    // Portrait is set on every fill, whatever orientation the layout file holds.
    report.FindPage(QStringLiteral("Page1")).SetOrientation(QPageLayout::Portrait);
    fillCopy(report, QString(), fields, logo);
    fillCopy(report, QStringLiteral("_B"), fields, logo);
}

QImage LoadLogo(const QString &logoPath)
{
    // A missing or unreadable file, or an empty path, reads as a null image and so gives the
    // built-in default logo.
    QImageReader reader(logoPath);
    const QImage logo = reader.read();
    if (logo.isNull())
        return ReceiptArtwork::defaultLogo();
    return logo;
}
