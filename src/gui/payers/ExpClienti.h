#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

class QLabel;
class QTableView;
class PayerGridModel;

// Shows the whole payer file in a grid and writes the grid to Pagatori.xls
// in the program folder.
class TfrmExpClienti : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExpClienti(const AppContext &context, QWidget *parent = nullptr);

    // The help the window shows, also a chapter of the manual.
    static QString HelpTitle();
    static QString HelpText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void reportLoad();
    void reportReadFailure();

    AppContext m_context;
    PayerGridModel *m_records;
    QTableView *m_grdRecords;
    QLabel *m_panInfo;
    bool m_readFailureShown = false;
};
