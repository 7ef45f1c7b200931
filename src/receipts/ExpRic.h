#pragma once

#include "shell/Forms.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// Shows the receipts of a yearly archive in a grid and writes the grid to
// Ricevute.xls in the program folder.
class TfrmExpRic : public QDialog
{
    Q_OBJECT

public:
    // archivePath: the yearly archive open in the receipt editor.
    explicit TfrmExpRic(const AppContext &context, const QString &archivePath = {}, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void setRows(const QList<QStringList> &rows);
    QList<QStringList> rows() const;

    AppContext m_context;
    QString m_archivePath;
    QTableWidget *m_grdRecords;
    QLabel *m_panInfo;
};
