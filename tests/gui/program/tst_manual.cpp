/*
 * Checks the PDF guide that the build puts in the program folder against the chapters from
 * Manual::Chapters. It runs the poppler tools pdftotext, pdfinfo and pdfimages through
 * PdfWords::run and also searches the file's raw bytes. pageText gives one page's text with its
 * whitespace collapsed, and heading drops a trailing period from a chapter title. The chapter test
 * takes each chapter's first page from the contents page, then checks the chapter's heading,
 * paragraphs, picture and bookmark on those pages.
 */
#include "gui/program/Manual.h"

#include "support/GuiTestMain.h"
#include "support/PdfWords.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// QUORVANE_PROGRAM_DIR is joined to the file name at compile time by literal concatenation.
const QString kGuide = QStringLiteral(QUORVANE_PROGRAM_DIR "/Guida.pdf");

QString pageText(int page)
{
    // The same page is given as first (-f) and last (-l), and "-" sends the text to standard
    // output. simplified() turns line breaks into single spaces, so text split across lines still
    // matches.
    return PdfWords::run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                       QString::number(page), kGuide, QStringLiteral("-")})
        .simplified();
}

QString heading(const QString &title)
{
    // A trailing period is removed for matching the contents, headings and bookmarks: "Titolo."
    // becomes "Titolo". A title without a period is returned unchanged.
    return title.endsWith(QLatin1Char('.')) ? title.chopped(1) : title;
}

} // namespace

// The guide the build leaves in the program folder, read as a user's PDF
// reader would: its text, its pages and its bookmarks.
class TestManual : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSKIP here skips every test in the class when either tool is missing.
        if (!PdfWords::haveTool("pdftotext") || !PdfWords::haveTool("pdfinfo"))
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        QVERIFY2(QFile::exists(kGuide), qPrintable(kGuide));
    }

    void documentInformation()
    {
        const QString info = PdfWords::run(QStringLiteral("pdfinfo"), {kGuide});
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Quorvane - Guida all'utilizzo\\n"))));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Quorvane Software\\n"))));
        // pdfinfo gives the page size in points, and 595.276 × 841.89 is A4.
        QVERIFY(info.contains(QStringLiteral("595.276 x 841.89 pts (A4)")));
    }

    // Every help topic is a chapter that starts on the page the contents
    // give, holds the whole help text, and has a bookmark.
    void everyHelpTopicIsAChapter()
    {
        const QList<Manual::Chapter> chapters = Manual::Chapters();
        // The guide is expected to hold exactly six chapters.
        QCOMPARE(chapters.size(), 6);
        QVERIFY(pageText(1).contains(QStringLiteral("QUORVANE Guida all'utilizzo")));
        const QString contents = pageText(2);
        QVERIFY(contents.startsWith(QStringLiteral("Indice")));
        // The number after "Pages:" up to the end of that line. If the line were missing, toInt
        // would give 0.
        const int pages = PdfWords::run(QStringLiteral("pdfinfo"), {kGuide})
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed()
                              .toInt();
        QVERIFY(contents.endsWith(QStringLiteral("Pagina 2 di %1").arg(pages)));

        QFile file(kGuide);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        // This entry in the document catalogue makes a PDF reader open with the bookmarks shown.
        QVERIFY(raw.contains("/PageMode /UseOutlines"));

        // The contents: each chapter's first page, in order.
        QList<int> starts;
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            const QString title = heading(chapters[i].title);
            // Matches an entry such as "1. Titolo 3". The title is escaped so that regex
            // characters in it are taken literally, and the page number is captured.
            const QRegularExpression entry(QStringLiteral("%1\\. %2 (\\d+)").arg(i + 1).arg(QRegularExpression::escape(title)));
            const QRegularExpressionMatch listed = entry.match(contents);
            QVERIFY2(listed.hasMatch(), qPrintable(title));
            starts.append(listed.captured(1).toInt());
            // The first chapter must start after page 2, the contents page, and each later one
            // after the chapter before it.
            QVERIFY(starts.last() > (i == 0 ? 2 : starts.at(i - 1)));
        }
        // One page past the last is added so the last chapter runs to the end of the file.
        starts.append(pages + 1);

        for (qsizetype i = 0; i < chapters.size(); ++i) {
            const QString title = heading(chapters[i].title);
            QVERIFY2(pageText(starts[i]).startsWith(QStringLiteral("Capitolo %1 %2").arg(i + 1).arg(title)),
                     qPrintable(title));
            // The whole text of the chapter, wherever its pages break.
            QString chapter;
            // The chapter's pages are joined, so a paragraph broken across a page still matches.
            for (int page = starts[i]; page < starts[i + 1]; ++page)
                chapter += QLatin1Char(' ') + pageText(page);
            // Paragraphs are split at a blank line in CR LF form, and only the first 60 characters
            // of each, with whitespace collapsed, are looked for.
            for (const QString &paragraph : chapters[i].text.split(QStringLiteral("\r\n\r\n"))) {
                const QString start = paragraph.simplified().left(60);
                QVERIFY2(chapter.contains(start), qPrintable(start));
            }
            // The window's picture follows the text, with its caption.
            if (!chapters[i].picture.isEmpty()) {
                QVERIFY2(chapter.contains(chapters[i].caption), qPrintable(chapters[i].caption));
                const QString images = PdfWords::run(
                    QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(starts[i]),
                                                  QStringLiteral("-l"), QString::number(starts[i + 1] - 1), kGuide});
                // pdfimages -list must show an image 1366 pixels wide and 900 high within the
                // chapter's page range.
                QVERIFY2(images.contains(QStringLiteral(" 1366   900 ")), qPrintable(title));
            }

            // The bookmark title is looked for as a PDF hex string in UTF-16BE, with the
            // byte-order mark FEFF first.
            QByteArray hex = "/Title <FEFF";
            // Each character becomes four upper-case hex digits; for example, 'C' (0x43) becomes
            // "0043".
            for (const QChar c : title)
                hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
            QVERIFY2(raw.contains(hex + ">"), qPrintable(title));
        }
    }
};

QUORVANE_GUI_TEST_MAIN(TestManual)
#include "tst_manual.moc"
