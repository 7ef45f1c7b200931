#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class WholeFileWriter;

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
// marked as text, so that "00743110157" keeps its leading zeros.
//
// The rows are appended one at a time to a temporary file beside the
// target (as every whole-file save does), so a sheet of any length costs
// little memory; Finish() renames it over the target once every byte is on disk. On any failure, or when the
// writer goes away unfinished, the previous file stays as it was and the
// temporary file is removed. Each call returns false once a step has
// failed, with the reason in errorString().
class SpreadsheetWriter
{
public:
    explicit SpreadsheetWriter(const QString &path);
    ~SpreadsheetWriter();

    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    // Creates the temporary file and writes everything up to the header row.
    bool Begin(const QString &sheetName, const QList<SpreadsheetColumn> &header);
    bool AddRow(const QStringList &cells);
    // A row cell by cell: StartRow(), the cells in order, EndRow().
    void StartRow();
    void AddCell(QStringView text);
    // A text already in Windows-1252, as the record files hold it; written
    // as AddCell would write its decoded text.
    void AddEncodedCell(QByteArrayView text);
    bool EndRow();
    // A whole row of texts already in Windows-1252, each written as
    // AddEncodedCell writes it. The texts are read kReadAhead bytes at a
    // time, so the kReadAhead - 1 bytes after each text must be readable
    // memory too (they are not written): the long exports stream their
    // records this way without copying each text first.
    static constexpr qsizetype kReadAhead = 16;
    bool AddEncodedRow(const QByteArrayView *cells, qsizetype count);
    // Closes the table and replaces the target.
    bool Finish();

    QString errorString() const { return m_error; }

private:
    char *room(qsizetype bytes);
    void append(QByteArrayView bytes);
    bool flush();
    bool fail(const QString &reason);

    QString m_path;
    std::unique_ptr<WholeFileWriter> m_file;
    // What is not yet in the file: the first m_used bytes of m_buffer.
    QByteArray m_buffer;
    qsizetype m_used = 0;
    QString m_error;
};

// The whole sheet at once, through SpreadsheetWriter: false with the reason
// in error when the file cannot be written.
bool WriteSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<SpreadsheetColumn> &header,
                          const QList<QStringList> &rows, QString *error = nullptr);
