#pragma once

#include "core/base/Clock.h"
#include "core/report/Report.h"

#include "support/PdfWords.h"

#include <QDateTime>
#include <QString>
#include <QTest>

#include <vector>

// Small layouts of the shapes the program prints; the PDF files are read
// back through the shared word reader.
namespace ReportFixtures {

inline const QDateTime fixedNow(QDate(2024, 3, 5), QTime(14, 7, 9));

inline Report load(const QString &resource)
{
    QString error;
    std::optional<Report> report = Report::Load(resource, &error);
    if (!report)
        qFatal("%s", qUtf8Printable(error));
    return std::move(*report);
}

inline Report receipt() { return load(QStringLiteral(":/layouts/receipt.json")); }

// The list layout holding lines "Riga 001" ... sized as the list windows size it.
inline Report list(int lines)
{
    Report report = load(QStringLiteral(":/layouts/list.json"));
    ReportObject &memo = report.Find(QStringLiteral("txtRiepilogo"));
    memo.ClearLines();
    for (int i = 1; i <= lines; ++i)
        memo.AddLine(QStringLiteral("Riga %1  ROSSI MARIO  VIA ROMA 1  <nota> [x]").arg(i, 3, 10, QLatin1Char('0')));
    memo.SetHeight(lines * 12.822);
    report.FindBand(QStringLiteral("MasterData")).SetHeight(lines * 12.822 + 10);
    return report;
}

using PdfWords::find;
using PdfWords::haveTool;
using PdfWords::pt;
using PdfWords::run;
using PdfWords::Word;
using PdfWords::words;

} // namespace ReportFixtures
