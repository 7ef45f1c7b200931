#pragma once

#include "core/report/PreparedPage.h"

#include <QDateTime>
#include <QString>

#include <vector>

class ReportBand;
class ReportObject;
class ReportPage;

// Lays out one layout page: its own objects on the first sheet, then the
// title, the master data (split between lines when it runs past a sheet) and
// the footer after the data; a page footer goes at the foot of every sheet.
class PagePreparer
{
public:
    // What footers may show: [DATE] and [TIME] from now, [PAGE] as the
    // sheet's number in the whole document and [PAGES] as pages (when
    // known; 0 leaves it empty).
    struct Fields
    {
        QDateTime now;
        int pages = 0;
    };
    PagePreparer(const ReportPage &page, const Fields &fields);

    bool run(std::vector<PreparedPage> &out, QString *error);

private:
    struct Block;

    bool layoutBlock(const ReportBand *band, const std::vector<ReportObject> &objects, Block &block,
                     QString *error, int sheetNumber = 0) const;
    void emitSlice(const Block &block, double from, double to, double pageY);
    void emitSlice(const Block &block, double from, double to, double pageY, PreparedPage &sheet) const;
    bool addPageFooters(const ReportBand &band, size_t firstSheet, QString *error);
    void newSheet();

    const ReportPage &m_page;
    Fields m_fields;
    QPointF m_origin; // the top-left corner inside the margins
    QSizeF m_paper;
    double m_room = 0; // usable height inside the margins
    double m_y = 0;    // where the next band starts, from the top margin
    std::vector<PreparedPage> *m_out = nullptr;
};
