#pragma once

#include "report/PreparedPage.h"

#include <QDateTime>
#include <QString>

#include <vector>

class ReportBand;
class ReportObject;
class ReportPage;

// Lays out one layout page: its own objects on the first sheet, then the
// title, the master data (split between lines when it runs past a sheet) and
// the footer after the data.
class PagePreparer
{
public:
    PagePreparer(const ReportPage &page, const QDateTime &now);

    bool run(std::vector<PreparedPage> &out, QString *error);

private:
    struct Block;

    bool layoutBlock(const ReportBand *band, const std::vector<ReportObject> &objects, Block &block,
                     QString *error) const;
    void emitSlice(const Block &block, double from, double to, double pageY);
    void newSheet();

    const ReportPage &m_page;
    QDateTime m_now;
    QPointF m_origin; // the top-left corner inside the margins
    QSizeF m_paper;
    double m_room = 0; // usable height inside the margins
    double m_y = 0;    // where the next band starts, from the top margin
    std::vector<PreparedPage> *m_out = nullptr;
};
