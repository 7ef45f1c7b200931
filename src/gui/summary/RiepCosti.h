#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class ResultLines;

// The income summary of one query: a line per receipt selected, the
// period, the payer asked for and the total, with quick find and printing.
class TfrmRiepCosti : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRiepCosti(const AppContext &context, QWidget *parent = nullptr);

    static QString HelpText();

    // The archive of the year, set by the filter window before showing.
    QLabel *lblFile() const { return m_lblFile; }
    // The filters as typed and the period's two dates, "dd/mm/yyyy".
    void setQuery(const QString &payer, const QString &reason, const QString &start, const QString &end);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void btnStampaClick();

    AppContext m_context;
    QString m_payer;
    QString m_reason;
    QString m_start;
    QString m_end;
    ResultLines *m_lines = nullptr;
    QListView *m_list = nullptr;
    QLineEdit *m_txtTrova = nullptr;
    QLabel *m_titTipologia = nullptr;
    QLabel *m_lblIntervallo = nullptr;
    QLabel *m_lblTotCosti = nullptr;
    QLabel *m_lblConta = nullptr;
    QLabel *m_lblFile = nullptr;
};
