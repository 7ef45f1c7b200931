#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

class QLabel;
class QTableView;
class ReceiptGridModel;

// Shows the receipts of a yearly archive in a grid and writes the grid to
// Ricevute.xls in the program folder.
class TfrmExpRic : public QDialog
{
    Q_OBJECT

public:
    // archivePath: the yearly archive open in the receipt editor.
    explicit TfrmExpRic(const AppContext &context, const QString &archivePath = {}, QWidget *parent = nullptr);

    // The help the window shows, also a chapter of the manual.
    static QString HelpTitle();
    static QString HelpText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();

    AppContext m_context;
    QString m_archivePath;
    ReceiptGridModel *m_records;
    QTableView *m_grdRecords;
    QLabel *m_panInfo;
};
