#pragma once

#include "core/report/PreparedPage.h"
#include "core/report/ReportModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A printed layout: filled through Find and the object operations, laid out
// by Prepare, then shown, printed or written as PDF from the prepared pages.
class Report
{
public:
    // Why an operation failed, for a window that words it itself. The
    // QString error of each operation is a technical English detail for
    // logs and tests, never a text to show.
    enum class Failure { None, LayoutUnreadable, CannotPrepare, NotPrepared, PdfFailed, CannotWrite };
    struct Diagnostic
    {
        Failure failure = Failure::None;
        // The file concerned, where there is one.
        QString file;
        QString detail;
        // The Italian text for the user.
        QString message() const;
    };

    // The layout file format is described in ReportLoader.h.
    static std::optional<Report> Load(const QString &path, QString *error);
    static std::optional<Report> Load(const QString &path, Diagnostic *diagnostic);
    static std::optional<Report> FromJson(const QByteArray &json, QString *error);

    // Asking for a name the layout lacks is a programming error: it is
    // reported through the failure handler and a detached stand-in comes back,
    // so that a release build goes on without touching the layout.
    ReportObject &Find(const QString &name);
    ReportBand &FindBand(const QString &name);
    ReportPage &FindPage(const QString &name);

    // The default handler logs a critical message and asserts in a debug build.
    using FailureHandler = std::function<void(const QString &message)>;
    static void setFailureHandler(FailureHandler handler);

    // Lays out the pages from the current content, replacing any earlier result.
    bool Prepare(QString *error = nullptr);
    bool Prepare(Diagnostic *diagnostic);
    const std::vector<PreparedPage> &preparedPages() const { return m_prepared; }
    // The index in preparedPages of the first sheet of each layout page.
    const std::vector<int> &firstSheets() const { return m_firstSheets; }

    // Writes the prepared pages; an existing file is replaced only by a complete one.
    bool ExportPdf(const QString &path, QString *error = nullptr) const;
    bool ExportPdf(const QString &path, Diagnostic *diagnostic) const;

    struct DocumentInfo
    {
        QString title;
        QString subject;
        QString author;
        QString creator;
        // Deflated streams only when the layout asks for them.
        bool compress = false;
        // The PDF's bookmarks: a title and the index of the sheet it opens.
        struct Bookmark
        {
            QString title;
            int sheet = 0;
        };
        std::vector<Bookmark> outline;
    };

    QString name;
    DocumentInfo info;
    // Preview buttons the layout offers: any of "print", "zoom", "fullScreen", "close".
    QStringList previewButtons{QStringLiteral("print"), QStringLiteral("zoom"),
                               QStringLiteral("fullScreen"), QStringLiteral("close")};
    std::vector<ReportPage> pages;

private:
    void fail(const QString &what, const QString &name) const;

    std::vector<PreparedPage> m_prepared;
    std::vector<int> m_firstSheets;
    ReportObject m_strayObject;
    ReportBand m_strayBand;
    ReportPage m_strayPage;
};
