/*
 * Builds the user guide as a report from the help texts the windows themselves show. Chapters
 * pairs each help title and text with a picture key and a caption, and Build turns that list into
 * pages. Build loads the layout, copies its chapter page once per topic and fills in the number,
 * heading, text and figure. It then fills the contents page and prepares the report again until
 * every chapter's first sheet stops moving, and finally adds the bookmarks. objectIn is the lookup
 * every step uses to reach a named object on a page copy.
 */
#include "gui/program/Manual.h"

#include "gui/payers/Clienti.h"
#include "gui/payers/ExpClienti.h"
#include "gui/payers/PayerTexts.h"
#include "gui/program/Avvio.h"
#include "gui/receipts/ExpRic.h"
#include "gui/receipts/ReceiptTexts.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/summary/RiepCosti.h"
#include "gui/summary/SummaryTexts.h"

namespace Manual {

QList<Chapter> Chapters()
{
    // The order of this list fixes each chapter's number, its position in the contents and its
    // bookmark; a picture key names an entry of the map Pictures::Take returns.
    return {
        {QStringLiteral("Uno sguardo a Quorvane."), TfrmAvvio::OverviewHelpText(), QStringLiteral("menu"),
         QStringLiteral("La schermata iniziale, con le tre applicazioni del programma.")},
        {PayerTexts::kHelpTitle, TfrmClienti::HelpText(), QStringLiteral("clienti"),
         QStringLiteral("La scheda del Pagatore.")},
        {TfrmExpClienti::HelpTitle(), TfrmExpClienti::HelpText(), {}, {}},
        {ReceiptTexts::kHelpTitle, TfrmRicevuta::HelpText(), QStringLiteral("ricevuta"),
         QStringLiteral("La finestra di emissione delle ricevute, con una ricevuta compilata.")},
        {TfrmExpRic::HelpTitle(), TfrmExpRic::HelpText(), {}, {}},
        {SummaryTexts::kHelpTitle, TfrmRiepCosti::HelpText(), QStringLiteral("riepilogo"),
         QStringLiteral("La scelta dell'anno, dei filtri e dell'intervallo del riepilogo.")},
    };
}

namespace {

// Band objects are searched before the page's own objects, and the first object with that name
// wins. Build dereferences the result without a check, so the layout must hold every name it asks
// for.
ReportObject *objectIn(ReportPage &page, const QString &name)
{
    for (ReportBand &band : page.bands) {
        for (ReportObject &object : band.objects) {
            if (object.name == name)
                return &object;
        }
    }
    for (ReportObject &object : page.objects) {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

// A title without the full stop the help window puts after it.
QString headingOf(const QString &title)
{
    // For example "Esportazione archivio ricevute." becomes "Esportazione archivio ricevute", and
    // a title with no final full stop is returned unchanged.
    return title.endsWith(QLatin1Char('.')) ? title.chopped(1) : title;
}

} // namespace

std::optional<Report> Build(const QString &layoutPath, const QString &version,
                            const QMap<QString, QImage> &pictures, QString *error)
{
    // On failure the caller gets no report, and the error pointer is handed on to Load.
    std::optional<Report> report = Report::Load(layoutPath, error);
    if (!report)
        return std::nullopt;
    report->Find(QStringLiteral("txtVersione")).SetText(QStringLiteral("Versione ") + version);
    // The cover and the chapter page are kept as copies, and the chapter page serves as the
    // template copied for each topic.
    const ReportPage cover = report->FindPage(QStringLiteral("Copertina"));
    ReportPage contents = report->FindPage(QStringLiteral("Indice"));
    const ReportPage chapterLayout = report->FindPage(QStringLiteral("Capitolo"));

    const QList<Chapter> chapters = Chapters();
    // From here on, pages[0] is the cover, pages[1] the contents and pages[i + 2] chapter i; the
    // page lookups in starts and in firstSheets use the same offset of 2.
    std::vector<ReportPage> pages{cover, contents};
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        ReportPage page = chapterLayout;
        // For the third topic, i is 2, so the page is named "Capitolo3" and its heading reads
        // "Capitolo 3".
        page.name = QStringLiteral("Capitolo%1").arg(i + 1);
        objectIn(page, QStringLiteral("txtNumero"))->SetText(QStringLiteral("Capitolo %1").arg(i + 1));
        objectIn(page, QStringLiteral("txtCapitolo"))->SetText(headingOf(chapters[i].title));
        objectIn(page, QStringLiteral("txtTesto"))->SetText(chapters[i].text);
        const QImage picture = pictures.value(chapters[i].picture);
        // With no image for the key, every footer band is removed, so imgFigura and txtFigura are
        // neither looked up nor filled, and the page keeps no empty figure space.
        if (picture.isNull()) {
            std::erase_if(page.bands, [](const ReportBand &band) { return band.kind == ReportBand::Kind::Footer; });
        } else {
            objectIn(page, QStringLiteral("imgFigura"))->SetPicture(picture);
            objectIn(page, QStringLiteral("txtFigura"))->SetText(chapters[i].caption);
        }
        pages.push_back(std::move(page));
    }

    // The contents need the chapters' pages, known only once laid out: lay
    // out again until the pages stand still (the contents keep their length).
    ReportObject *entries = objectIn(pages[1], QStringLiteral("txtVoci"));
    ReportObject *numbers = objectIn(pages[1], QStringLiteral("txtPagine"));
    std::vector<int> starts;
    // At most three passes are made: the first leaves the page numbers blank, and later passes use
    // the previous pass's sheets. If nothing settles by then, the third layout is kept.
    for (int pass = 0; pass < 3; ++pass) {
        entries->ClearLines();
        numbers->ClearLines();
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            entries->AddLine(QStringLiteral("%1.  %2").arg(i + 1).arg(headingOf(chapters[i].title)));
            // The stored sheet index is shown plus one. A chapter whose page starts at sheet 4 is
            // listed as page 5.
            numbers->AddLine(starts.empty() ? QString() : QString::number(starts.at(size_t(i) + 2) + 1));
            // Each entry is followed by an empty line in both columns, so a title and its page
            // number stay on the same row.
            entries->AddLine(QString());
            numbers->AddLine(QString());
        }
        report->pages = pages;
        if (!report->Prepare(error))
            return std::nullopt;
        // A pass that reproduces the previous pass's starts proves the numbers it printed are
        // correct, so the loop ends.
        if (report->firstSheets() == starts)
            break;
        starts = report->firstSheets();
    }

    // The bookmarks are the contents page first, then each chapter at its first sheet, in the
    // order of Chapters.
    report->info.outline = {{QStringLiteral("Indice"), report->firstSheets().at(1)}};
    for (qsizetype i = 0; i < chapters.size(); ++i)
        report->info.outline.push_back({headingOf(chapters[i].title), report->firstSheets().at(size_t(i) + 2)});
    return report;
}

} // namespace Manual
