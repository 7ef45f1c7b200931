/*
 * Builds the whole spreadsheet as one line of HTML in memory and hands it to SaveWholeFile.
 * escaped turns each text into Windows-1252 bytes, writing &, < and > as entities and control
 * characters as blanks. document wraps the escaped sheet name in the workbook options, writes a
 * bold header row carrying each column's width, then one row per data row with every cell marked
 * as text. WriteSpreadsheetFile only puts the path in front of the reason when the save fails.
 */
#include "archive/Spreadsheet.h"

#include "archive/WholeFile.h"
#include "archive/Windows1252.h"

#include <QDir>

namespace {

// A control character (a line break above all) would break the file's
// single line; it is written as a blank.
QByteArray escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each UTF-16 unit is handled on its own: "a<b" becomes "a&lt;b" and a tab becomes a blank.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c.unicode() < 0x20 ? QChar(u' ') : c;
        }
    }
    // Escaping comes before encoding, so the entities go out as plain ASCII bytes.
    return Windows1252::encode(out);
}

QByteArray document(const QString &sheetName, const QList<SpreadsheetColumn> &header,
                    const QList<QStringList> &rows)
{
    QByteArray doc;
    doc += "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\">"
           "<head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml>"
           "<x:ExcelWorkbook>"
           "<x:ExcelWorksheets>"
           "<x:ExcelWorksheet>"
           "<x:Name>";
    // The sheet name is escaped like every cell, so a name holding "<" cannot end the x:Name
    // element early.
    doc += escaped(sheetName);
    doc += "</x:Name>"
           "<x:WorksheetOptions>"
           "<x:Selected/>"
           "<x:Panes>"
           "<x:Pane>"
           "<x:Number>1</x:Number>"
           "<x:ActiveRow>3</x:ActiveRow>"
           "</x:Pane>"
           "</x:Panes>"
           "<x:ProtectContents>False</x:ProtectContents>"
           "<x:ProtectObjects>False</x:ProtectObjects>"
           "<x:ProtectScenarios>False</x:ProtectScenarios>"
           "</x:WorksheetOptions>"
           "</x:ExcelWorksheet>"
           "</x:ExcelWorksheets>"
           "</x:ExcelWorkbook>"
           "</xml><![endif]-->"
           "</head>"
           "<body>"
           "<table x:str>";
    doc += "<tr>";
    for (const SpreadsheetColumn &column : header) {
        doc += "<td style=\"text-align: left; font-weight: bold;\" width=";
        // The width is written as a bare attribute value, so a width of 120 gives width=120.
        doc += QByteArray::number(column.width);
        doc += ">";
        doc += escaped(column.title);
        doc += "</td>";
    }
    doc += "</tr>";
    // Rows are written as given: nothing pads a row with fewer cells than the header, and nothing
    // cuts one with more.
    for (const QStringList &row : rows) {
        doc += "<tr>";
        for (const QString &cell : row) {
            // sdnum: LibreOffice would otherwise read "00743110157" as a number.
            doc += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
            doc += escaped(cell);
            doc += "</td>";
        }
        doc += "</tr>";
    }
    doc += "</table>"
           "</body>"
           "</html>";
    return doc;
}

} // namespace

bool WriteSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<SpreadsheetColumn> &header,
                          const QList<QStringList> &rows, QString *error)
{
    // The whole document is built before the disk is touched, and SaveWholeFile replaces the file
    // only as a whole, so a failure leaves the old file as it was.
    const QByteArray doc = document(sheetName, header, rows);
    // error is filled only when the caller passed one; on Windows the path shows backslashes, so
    // "C:/out/a.xls" reads "C:\out\a.xls".
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    QString reason;
    if (!SaveWholeFile(path, doc, &reason))
        return fail(reason);
    return true;
}
