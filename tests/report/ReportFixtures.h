/*
 * Helpers for report tests: a fixed timestamp, layouts loaded from resources (one sized by its
 * number of lines), and wrappers that run the poppler tools and read each word with its page and
 * box back from a PDF. words() and find() build on run(), and haveTool() tells a test whether
 * those tools can be used at all.
 */
#pragma once

#include "report/Report.h"
#include "shell/Clock.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <vector>

// Small layouts of the shapes the program prints, and the poppler tools
// that read the PDF files back.
namespace ReportFixtures {

inline const QDateTime fixedNow(QDate(2024, 3, 5), QTime(14, 7, 9));

inline Report load(const QString &resource)
{
    // A layout that fails to load aborts the whole test run through qFatal and prints the loader's
    // error.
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
    // The memo is emptied first so it holds only the generated lines. Each line is zero-padded to
    // three digits, so 7 gives "Riga 007".
    memo.ClearLines();
    for (int i = 1; i <= lines; ++i)
        memo.AddLine(QStringLiteral("Riga %1  ROSSI MARIO  VIA ROMA 1  <nota> [x]").arg(i, 3, 10, QLatin1Char('0')));
    // Height grows by 12.822 per line, and the band adds 10 more: 3 lines give 38.466 for the memo
    // and 48.466 for the band.
    memo.SetHeight(lines * 12.822);
    report.FindBand(QStringLiteral("MasterData")).SetHeight(lines * 12.822 + 10);
    return report;
}

inline bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds and returns whatever standard output was read, even if the program
    // failed or timed out.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word
{
    int page;
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Every word pdftotext finds, with its page (from 0) and box in points.
inline std::vector<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    // Starts at -1 so the first "<page " match makes the first page number 0.
    int page = -1;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The pattern matches either a page opening or a whole word element; page matches only
        // advance the counter.
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // &amp; is decoded last, so the text "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

// Returns the first word with exactly this text, or nullptr when there is none.
inline const Word *find(const std::vector<Word> &all, const QString &text)
{
    for (const Word &word : all) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// Multiplies by 0.75, so 100 units give 75 points.
constexpr double pt(double units) { return units * 0.75; }

} // namespace ReportFixtures
