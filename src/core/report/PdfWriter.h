#pragma once

#include "core/report/PreparedPage.h"
#include "core/report/Report.h"

#include <QString>

#include <vector>

// Writes prepared pages as PDF through libharu: fonts embedded from the same
// TTF files the layout was measured with, pictures as JPEG of quality 95, no
// encryption, bookmarks when the document has an outline, streams deflated
// only when the layout asks for it.
// The file appears under its name only when complete.
class PdfWriter
{
public:
    explicit PdfWriter(const Report::DocumentInfo &info);

    // On failure error holds the English detail and failure its kind.
    bool write(const std::vector<PreparedPage> &pages, const QString &path, QString *error,
               Report::Failure *failure = nullptr) const;

private:
    Report::DocumentInfo m_info;
};
