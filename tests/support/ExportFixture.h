#pragma once

#include "core/archive/RecordGridModel.h"

#include "support/UserActions.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

// What the tests of both export windows share: the texts they show, the
// frame of the file they write, and the user's hands on their grid.
namespace ExportFixture {

const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kAskOpen = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kExportFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The frame every export file shares, up to and after the table rows.
inline QByteArray documentStart(const QByteArray &sheetName)
{
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\"><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet><x:Name>"
           + sheetName
           + "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
             "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
             "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
             "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
             "</head><body><table x:str>";
}
const QByteArray kDocumentEnd = "</table></body></html>";

inline QByteArray dataRow(const QList<QByteArray> &cells)
{
    QByteArray row = "<tr>";
    for (const QByteArray &cell : cells)
        row += "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + cell + "</td>";
    return row + "</tr>";
}

// Splits one line of a comma-separated file whose text cells may be quoted.
inline QStringList csvCells(const QString &line)
{
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cells.last() += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            cells.append(QString());
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

inline QTableView *grid(QWidget &window)
{
    return window.findChild<QTableView *>(QStringLiteral("grdRecords"));
}

// The grid column of that name ("colCausale01"), or -1.
inline int column(QTableView *grid, const QString &name)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->headerData(c, Qt::Horizontal, RecordGridModel::ColumnNameRole).toString() == name)
            return c;
    }
    return -1;
}

inline QString text(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// Types into a cell as the user does: F2 on the current cell, the text, Enter.
inline void typeInto(QTableView *grid, int row, int column, const QString &typed)
{
    grid->setCurrentIndex(grid->model()->index(row, column));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    UserActions::keys(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an edit through a queued call.
    QTRY_COMPARE(text(grid, row, column), typed);
}

inline void click(QWidget &window, const char *name)
{
    UserActions::click(&window, name);
}

// The pointer over each picture shows what it does on the status line, and
// over the background nothing.
inline void checkHoverTexts(QWidget &window)
{
    auto *panInfo = window.findChild<QLabel *>(QStringLiteral("panInfo"));
    const auto over = [&](const char *name) {
        UserActions::pointAt(UserActions::find(&window, name));
        return panInfo->text();
    };
    // A window system delivers the pointer's moves a moment later.
    QTRY_COMPARE(over("cmdEsporta"), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    QTRY_COMPARE(over("grdRecords"), QString());
    QTRY_COMPARE(over("cmdGuida"), QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    QTRY_COMPARE(over("shpSfondo"), QString());
    QTRY_COMPARE(over("cmdEsci"), QStringLiteral("Esci da questo ambiente di lavoro."));
    QTRY_COMPARE(over("shpInfo"), QString());
}

// Guida shows the help window with this title and its first paragraph,
// then the steps both export windows share.
inline void checkHelp(QWidget &window, const QString &title, const QString &firstParagraph)
{
    QString shownTitle;
    QString shownText;
    UserActions::onNextModal([&](QWidget *help) {
        if (help->objectName() != QLatin1String("frmGuida"))
            return;
        shownTitle = help->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text();
        shownText = help->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText();
    });
    click(window, "cmdGuida");
    QCOMPARE(shownTitle, title);
    // The help window shows each "\r\n" as one line break.
    QCOMPARE(shownText,
             firstParagraph
                 + QStringLiteral(
                     "\n\nDopo aver aperto la finestra contenente la griglia dei dati, "
                     "bisogna fare clic sull'icona di Excel. Questa operazione crea in tempo reale un file in "
                     "formato XLS contenente le schede in archivio, che potrà essere aperto immediatamente "
                     "rispondendo affermativamente al messaggio di domanda che appare.\n\nA questo punto è "
                     "sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."));
}

// Esci closes the window.
inline void checkExit(QWidget &window)
{
    click(window, "cmdEsci");
    QVERIFY(!window.isVisible());
}

} // namespace ExportFixture
