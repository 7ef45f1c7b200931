#pragma once

#include "core/archive/GridExport.h"
#include "gui/kit/Forms.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QRect>

class QLabel;
class QTableView;
class RecordGridModel;

// Where an export window's parts lie and what it writes. Both export windows
// are one window over their own grid, differing in this and in their texts.
struct ExportLook
{
    const char *objectName;
    QString caption;
    bool centreOnOwner;
    QRect container; // panContainer, in the window
    QRect band;      // shpSfondo, in the container
    QColor bandColour;
    // In the band: the title, the hand, Esporta, Guida, Esci.
    QRect logo;
    QRect hand;
    QRect esporta;
    QRect guida;
    QRect esci;
    QRect grid;        // in the container
    QRect info;        // shpInfo, in the container
    int infoPointSize; // 0 keeps the window's font
    QString fileName;  // the spreadsheet, in the program folder
    QList<int> columnWidths;
    QString helpTitle; // what Guida shows
    QString helpText;
};

// A grid over a record file, read as it scrolls, whose cells can be edited
// before the grid is written to a spreadsheet file.
class ExportWindow : public QDialog
{
    Q_OBJECT

protected:
    ExportWindow(const AppContext &context, const ExportLook &look, RecordGridModel *grid, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    // Fills the grid, whenever the program shows the window.
    virtual void FormShow() = 0;
    // Why the grid may not be written, or nothing when it may.
    virtual QString refusal() const { return {}; }
    virtual GridExport::Outcome write(const QString &path) = 0;
    // The question after the file is written.
    virtual QString exportDone() const;

    AppContext m_context;
    RecordGridModel *m_records;
    QTableView *m_grdRecords;
    QLabel *m_panInfo;

private:
    void cmdEsportaClick();

    QString m_fileName;
    QString m_helpTitle;
    QString m_helpText;
};

// What both export windows' help says after its first paragraph.
QString ExportHelpSteps();
