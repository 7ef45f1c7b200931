/*
 * Loads layouts through ReportLoader, looks up named parts, and turns the content into sheets for
 * preview, printing and PDF. Prepare copies the pages and fixes the clock time, then runs layOut
 * with no sink only to count sheets and record where each layout page starts. EachSheet,
 * HoldSheets and the PDF export all need a successful Prepare first; each of them runs layOut
 * again on that copy, now with the known total. Only HoldSheets keeps the sheets; writePdf hands
 * each one to a PdfWriter and lets it go.
 */
#include "core/report/Report.h"

#include "core/base/Clock.h"
#include "core/report/PagePreparer.h"
#include "core/report/PdfWriter.h"
#include "core/report/ReportLoader.h"

#include <QDir>
#include <QtGlobal>

#include <algorithm>

namespace {

// Q_ASSERT_X does nothing in a release build, so there only the critical log remains.
void defaultFailure(const QString &message)
{
    qCritical("%s", qUtf8Printable(message));
    Q_ASSERT_X(false, "Report::Find", qUtf8Printable(message));
}

// A function-local static, so the handler is set up on first use and is shared by every Report.
Report::FailureHandler &failureHandler()
{
    static Report::FailureHandler handler = defaultFailure;
    return handler;
}

} // namespace

std::optional<Report> Report::Load(const QString &path, QString *error)
{
    return ReportLoader::loadFile(path, error);
}

std::optional<Report> Report::Load(const QString &path, Diagnostic *diagnostic)
{
    QString detail;
    std::optional<Report> report = ReportLoader::loadFile(path, &detail);
    if (diagnostic)
        *diagnostic = report ? Diagnostic{} : Diagnostic{Failure::LayoutUnreadable, path, detail};
    return report;
}

QString Report::Diagnostic::message() const
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::LayoutUnreadable:
        return QStringLiteral("Impossibile leggere il modello di stampa.");
    case Failure::CannotPrepare:
        return QStringLiteral("Impossibile preparare le pagine da stampare.");
    case Failure::NotPrepared:
        return QStringLiteral("Nessuna pagina da stampare: il documento non è stato preparato.");
    case Failure::PdfFailed:
        return QStringLiteral("Impossibile comporre il documento PDF.");
    case Failure::CannotWrite:
        return QStringLiteral("Impossibile scrivere il file \"%1\".\n\nAccertarsi di possedere i privilegi di "
                              "scrittura nella cartella e che il file non sia aperto in un altro programma.")
            .arg(QDir::toNativeSeparators(file));
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

std::optional<Report> Report::FromJson(const QByteArray &json, QString *error)
{
    return ReportLoader::load(json, error);
}

void Report::setFailureHandler(FailureHandler handler)
{
    // An empty handler brings back the default, so failureHandler() never holds an empty
    // std::function, which would throw when called.
    failureHandler() = handler ? std::move(handler) : FailureHandler(defaultFailure);
}

void Report::fail(const QString &what, const QString &missing) const
{
    failureHandler()(QStringLiteral("Layout \"%1\" has no %2 named \"%3\"").arg(name, what, missing));
}

ReportObject &Report::Find(const QString &objectName)
{
    // Within each page, the objects placed directly on the page are searched before those in its
    // bands; with duplicate names, the first match wins.
    for (ReportPage &page : pages) {
        for (ReportObject &object : page.objects) {
            if (object.name == objectName)
                return object;
        }
        for (ReportBand &band : page.bands) {
            for (ReportObject &object : band.objects) {
                if (object.name == objectName)
                    return object;
            }
        }
    }
    fail(QStringLiteral("object"), objectName);
    m_strayObject = ReportObject();
    return m_strayObject;
}

ReportBand &Report::FindBand(const QString &bandName)
{
    for (ReportPage &page : pages) {
        for (ReportBand &band : page.bands) {
            if (band.name == bandName)
                return band;
        }
    }
    fail(QStringLiteral("band"), bandName);
    m_strayBand = ReportBand();
    return m_strayBand;
}

ReportPage &Report::FindPage(const QString &pageName)
{
    for (ReportPage &page : pages) {
        if (page.name == pageName)
            return page;
    }
    fail(QStringLiteral("page"), pageName);
    m_strayPage = ReportPage();
    return m_strayPage;
}

bool Report::layOut(const std::vector<ReportPage> &layoutPages, const QDateTime &now, int pages,
                    const SheetSink &sink, QString *error, std::vector<int> *firstSheets, int *count) const
{
    // While counting, pages is 0: the total is not yet known.
    const PagePreparer::Fields fields{now, pages};
    int made = 0;
    for (const ReportPage &page : layoutPages) {
        // Records the running total before the page is laid out; two pages making 3 and 2 sheets
        // give {0, 3}.
        if (firstSheets)
            firstSheets->push_back(made);
        int sheets = 0;
        PagePreparer preparer(page, fields);
        // run is given the 1-based number of the page's first sheet.
        const bool done = sink ? preparer.run(made + 1, sink, error, &sheets) : preparer.count(error, &sheets);
        made += sheets;
        if (!done)
            return false;
    }
    if (count)
        *count = made;
    return true;
}

bool Report::Prepare(QString *error)
{
    // Everything is cleared first, so a failed Prepare leaves the report unprepared and not
    // holding sheets.
    m_isPrepared = false;
    m_sheetCount = 0;
    m_firstSheets.clear();
    m_prepared.clear();
    m_preparedHeld = false;
    // Copying the content and fixing the time means later edits and later calls make the same
    // sheets with the same date fields.
    m_preparedContent = pages;
    m_preparedAt = Clock::now();
    // Counting draws nothing and keeps no sheet: page footers that say how
    // many pages there are get the count when the sheets are made again.
    int count = 0;
    std::vector<int> firstSheets;
    const bool counted = layOut(m_preparedContent, m_preparedAt, 0, {}, error, &firstSheets, &count);
    if (!counted) {
        m_preparedContent.clear();
        return false;
    }
    m_sheetCount = count;
    m_firstSheets = std::move(firstSheets);
    m_isPrepared = true;
    return true;
}

bool Report::EachSheet(const SheetSink &sink, QString *error) const
{
    if (!m_isPrepared) {
        if (error)
            *error = QStringLiteral("Nothing to lay out: the layout has not been prepared");
        return false;
    }
    return layOut(m_preparedContent, m_preparedAt, m_sheetCount, sink, error);
}

QSizeF Report::sheetSize(int sheet) const
{
    // Every sheet of a layout page has that page's paper.
    const auto after = std::upper_bound(m_firstSheets.begin(), m_firstSheets.end(), sheet);
    if (after == m_firstSheets.begin())
        return {};
    const ReportPage &page = m_preparedContent[size_t(after - m_firstSheets.begin() - 1)];
    return page.paperMm() * ReportUnits::perMm;
}

const std::vector<PreparedPage> &Report::preparedPages() const
{
    HoldSheets({});
    return m_prepared;
}

bool Report::HoldSheets(const Progress &progress) const
{
    // Returns true without doing anything when the sheets are already held or when nothing is
    // prepared; in the second case preparedPages is empty.
    if (m_preparedHeld || !m_isPrepared)
        return true;
    m_prepared.reserve(size_t(m_sheetCount));
    const bool made = EachSheet([&](PreparedPage &&sheet) {
        m_prepared.push_back(std::move(sheet));
        return !progress || progress(int(m_prepared.size()), m_sheetCount);
    });
    if (!made) {
        m_prepared.clear();
        // Also gives back the capacity reserved above, so a stopped run keeps no memory.
        m_prepared.shrink_to_fit();
        return false;
    }
    m_preparedHeld = true;
    return true;
}

bool Report::Prepare(Diagnostic *diagnostic)
{
    QString detail;
    const bool prepared = Prepare(&detail);
    if (diagnostic)
        *diagnostic = prepared ? Diagnostic{} : Diagnostic{Failure::CannotPrepare, {}, detail};
    return prepared;
}

bool Report::writePdf(const QString &path, const Progress &progress, QString *detail, Failure *failure) const
{
    *failure = Failure::None;
    if (!m_isPrepared) {
        *failure = Failure::NotPrepared;
        *detail = QStringLiteral("Nothing to write: the layout has not been prepared");
        return false;
    }
    PdfWriter writer(info);
    int done = 0;
    bool stopped = false;
    // Short-circuits: sheets are made only after Begin succeeds, and Finish runs only if every
    // sheet was added. A false from AddSheet stops EachSheet.
    const bool written = writer.Begin(path) && EachSheet(
                                                   [&](PreparedPage &&sheet) {
                                                       if (!writer.AddSheet(sheet))
                                                           return false;
                                                       stopped = progress && !progress(++done, m_sheetCount);
                                                       return !stopped;
                                                   },
                                                   detail)
                         && writer.Finish();
    // A stop through progress returns false with failure still None; the writer is destroyed
    // without Finish, so no file remains.
    if (written || stopped)
        return written;
    // If the writer did not fail, layout did, and detail already holds the error EachSheet
    // reported.
    if (writer.failure() != Failure::None) {
        *failure = writer.failure();
        *detail = writer.error();
    } else {
        *failure = Failure::CannotPrepare;
    }
    return false;
}

bool Report::ExportPdf(const QString &path, QString *error, const Progress &progress) const
{
    QString detail;
    Failure failure = Failure::None;
    const bool written = writePdf(path, progress, &detail, &failure);
    // The failure kind is dropped; only the English detail reaches the caller.
    if (error)
        *error = detail;
    return written;
}

bool Report::ExportPdf(const QString &path, Diagnostic *diagnostic, const Progress &progress) const
{
    QString detail;
    Failure failure = Failure::None;
    const bool written = writePdf(path, progress, &detail, &failure);
    if (diagnostic)
        *diagnostic = failure == Failure::None ? Diagnostic{} : Diagnostic{failure, path, detail};
    return written;
}
