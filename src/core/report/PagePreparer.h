#pragma once

#include "core/report/PreparedPage.h"

#include <QDateTime>
#include <QString>

#include <functional>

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

    // Receives each sheet as soon as it is complete, footer included, so a
    // caller may keep it or write it and let it go. Returning false stops.
    using SheetSink = std::function<bool(PreparedPage &&sheet)>;

    // Lays out the page's sheets, numbering them from firstNumber. Returns
    // false on a failure, with error set, or when sink stopped, with error
    // left as it was; sheets receives how many went to sink.
    bool run(int firstNumber, const SheetSink &sink, QString *error, int *sheets = nullptr);
    // Only finds where the sheets break, with the same checks, and counts
    // them: nothing is drawn on the sheets.
    bool count(QString *error, int *sheets);

private:
    struct Block;

    bool layoutBlock(const ReportBand *band, const std::vector<ReportObject> &objects, Block &block,
                     QString *error, int sheetNumber = 0) const;
    void emitSlice(const Block &block, double from, double to, double pageY);
    bool holdsSomethingFrom(const Block &block, double at) const;
    bool layOut(QString *error);
    bool newSheet(QString *error);
    bool finishSheet(QString *error);

    const ReportPage &m_page;
    Fields m_fields;
    QPointF m_origin; // the top-left corner inside the margins
    QSizeF m_paper;
    double m_room = 0; // usable height inside the margins
    double m_y = 0;    // where the next band starts, from the top margin
    const ReportBand *m_pageFooter = nullptr;
    const SheetSink *m_sink = nullptr;
    PreparedPage m_sheet;
    int m_number = 0;  // the sheet being made, in the whole document
    int m_done = 0;
    bool m_drawing = true;
};
