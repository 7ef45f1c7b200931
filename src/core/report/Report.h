#pragma once

#include "core/report/PreparedPage.h"
#include "core/report/ReportModel.h"

#include <QByteArray>
#include <QDateTime>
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

    // Lays out the pages from the current content, replacing any earlier
    // result: it checks that they can be made and counts them, and keeps
    // what the outputs need to make them again. Later changes to the
    // content do not reach the prepared pages.
    bool Prepare(QString *error = nullptr);
    bool Prepare(Diagnostic *diagnostic);
    int sheetCount() const { return m_sheetCount; }
    // The paper of a prepared sheet, in layout units.
    QSizeF sheetSize(int sheet) const;
    // The index of the first sheet of each layout page.
    const std::vector<int> &firstSheets() const { return m_firstSheets; }

    // Told after each sheet made how many are done of how many; returning
    // false stops the work.
    using Progress = std::function<bool(int done, int total)>;

    // Every prepared sheet, held together: made on the first call.
    const std::vector<PreparedPage> &preparedPages() const;
    // Makes the sheets preparedPages gives, telling progress; false when
    // stopped, and nothing is held then.
    bool HoldSheets(const Progress &progress) const;

    // Makes the prepared sheets again one at a time, in order, each let go
    // once sink has it, so that a long document never stands whole in
    // memory. Returning false from sink stops; false comes back then too,
    // with error untouched.
    using SheetSink = std::function<bool(PreparedPage &&sheet)>;
    bool EachSheet(const SheetSink &sink, QString *error = nullptr) const;

    // Writes the prepared pages a sheet at a time; an existing file is
    // replaced only by a complete one. Stopped through progress, it writes
    // nothing and reports Failure::None.
    bool ExportPdf(const QString &path, QString *error = nullptr, const Progress &progress = {}) const;
    bool ExportPdf(const QString &path, Diagnostic *diagnostic, const Progress &progress = {}) const;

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

    bool writePdf(const QString &path, const Progress &progress, QString *detail, Failure *failure) const;
    // Makes the sheets of layoutPages for sink, or with no sink only
    // counts them.
    bool layOut(const std::vector<ReportPage> &layoutPages, const QDateTime &now, int pages,
                const SheetSink &sink, QString *error, std::vector<int> *firstSheets = nullptr,
                int *count = nullptr) const;

    // The content and the moment Prepare laid out (the texts and pictures
    // are shared with the layout, not copied).
    std::vector<ReportPage> m_preparedContent;
    QDateTime m_preparedAt;
    bool m_isPrepared = false;
    int m_sheetCount = 0;
    std::vector<int> m_firstSheets;
    mutable std::vector<PreparedPage> m_prepared;
    mutable bool m_preparedHeld = false;
    ReportObject m_strayObject;
    ReportBand m_strayBand;
    ReportPage m_strayPage;
};
