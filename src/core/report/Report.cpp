#include "core/report/Report.h"

#include "core/base/Clock.h"
#include "core/report/PagePreparer.h"
#include "core/report/PdfWriter.h"
#include "core/report/ReportLoader.h"

#include <QDir>
#include <QtGlobal>

namespace {

void defaultFailure(const QString &message)
{
    qCritical("%s", qUtf8Printable(message));
    Q_ASSERT_X(false, "Report::Find", qUtf8Printable(message));
}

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
    return {};
}

std::optional<Report> Report::FromJson(const QByteArray &json, QString *error)
{
    return ReportLoader::load(json, error);
}

void Report::setFailureHandler(FailureHandler handler)
{
    failureHandler() = handler ? std::move(handler) : FailureHandler(defaultFailure);
}

void Report::fail(const QString &what, const QString &missing) const
{
    failureHandler()(QStringLiteral("Layout \"%1\" has no %2 named \"%3\"").arg(name, what, missing));
}

ReportObject &Report::Find(const QString &objectName)
{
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

bool Report::Prepare(QString *error)
{
    PagePreparer::Fields fields{Clock::now(), 0};
    bool numbered = false;
    for (const ReportPage &page : pages) {
        for (const ReportBand &band : page.bands)
            numbered = numbered || band.kind == ReportBand::Kind::PageFooter;
    }
    // Page footers may say how many pages there are: a first pass counts them.
    for (int pass = numbered ? 2 : 1; pass > 0; --pass) {
        m_prepared.clear();
        m_firstSheets.clear();
        for (const ReportPage &page : pages) {
            m_firstSheets.push_back(int(m_prepared.size()));
            if (!PagePreparer(page, fields).run(m_prepared, error)) {
                m_prepared.clear();
                m_firstSheets.clear();
                return false;
            }
        }
        fields.pages = int(m_prepared.size());
    }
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

bool Report::ExportPdf(const QString &path, QString *error) const
{
    return PdfWriter(info).write(m_prepared, path, error);
}

bool Report::ExportPdf(const QString &path, Diagnostic *diagnostic) const
{
    QString detail;
    Failure failure = Failure::None;
    const bool written = PdfWriter(info).write(m_prepared, path, &detail, &failure);
    if (diagnostic)
        *diagnostic = written ? Diagnostic{} : Diagnostic{failure, path, detail};
    return written;
}
