#pragma once

#include "core/report/PreparedPage.h"
#include "core/report/Report.h"

#include <QString>

#include <memory>

// Writes prepared pages as PDF a sheet at a time: each sheet goes to the
// file as it comes and is let go, so the memory a document needs does not
// grow with its length. Fonts are embedded from the same TTF files the
// layout was measured with, keeping only the glyphs the document uses;
// pictures as JPEG of quality 95; no encryption; bookmarks when the
// document has an outline; streams deflated only when the layout asks.
// The file appears under its name only when complete: a writer that goes
// away before Finish leaves nothing behind.
class PdfWriter
{
public:
    explicit PdfWriter(const Report::DocumentInfo &info);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Each step returns false once one has failed; error() then holds the
    // English detail and failure() its kind.
    bool Begin(const QString &path);
    bool AddSheet(const PreparedPage &sheet);
    bool Finish();

    QString error() const { return m_error; }
    Report::Failure failure() const { return m_failure; }

    // What is written so far, for the page streams of this file.
    struct File;

private:
    bool fail(Report::Failure kind, const QString &detail);

    Report::DocumentInfo m_info;
    QString m_path;
    std::unique_ptr<File> m_file;
    QString m_error;
    Report::Failure m_failure = Report::Failure::None;
};
