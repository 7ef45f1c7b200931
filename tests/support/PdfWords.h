#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// Reads PDF files back through the poppler tools, as a user's viewer would:
// every word with its page and its box in points.
namespace PdfWords {

inline bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

// The standard output of a tool; a tool that fails stops the test program.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word
{
    int page; // from 0
    QString text;
    double xMin, yMin, xMax, yMax;
};

inline std::vector<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    int page = -1;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return out;
}

inline const Word *find(const std::vector<Word> &all, const QString &text)
{
    for (const Word &word : all) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// Layout units (1/96 inch) in points.
constexpr double pt(double units) { return units * 0.75; }

// The words whose middle lies in a box given in layout units, left to right.
inline QString textIn(const std::vector<Word> &all, const QRectF &unitsBox)
{
    const QRectF box(unitsBox.topLeft() * pt(1), unitsBox.size() * pt(1));
    std::vector<Word> inside;
    for (const Word &w : all) {
        if (box.contains(QPointF((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2)))
            inside.push_back(w);
    }
    std::sort(inside.begin(), inside.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    QStringList texts;
    for (const Word &w : inside)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

} // namespace PdfWords
