#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column of the header row: its title and its width in the sheet.
struct SpreadsheetColumn
{
    QString title;
    int width = 0;
};

// Writes a one-sheet workbook that spreadsheet programs open: a single
// HTML document, Windows-1252, without line breaks, whose table holds the
// header row and then the rows of cells. "&", "<" and ">" are written as
// entities so that every text comes back as it was; every data cell is
// marked as text, so that "00743110157" keeps its leading zeros. The file is
// replaced as a whole: on failure the previous file stays as it was, and
// false is returned with the reason in error.
bool WriteSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<SpreadsheetColumn> &header,
                          const QList<QStringList> &rows, QString *error = nullptr);
