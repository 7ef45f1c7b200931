#pragma once

#include "gui/kit/Forms.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// The income summary's query: the year, the payer and reason filters and
// the period, checked before the summary of that year's archive is shown.
class TfrmMenuRiepCosti : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMenuRiepCosti(const AppContext &context);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void buildPeriod(QWidget *panel);
    void mirrorYear();
    void btnVisualizzaClick();

    AppContext m_context;
    QLineEdit *m_txtAnno = nullptr;
    QLineEdit *m_txtEsecutore = nullptr;
    QLineEdit *m_txtCCP = nullptr;
    QComboBox *m_txtGiornoInizio = nullptr;
    QComboBox *m_txtMeseInizio = nullptr;
    QComboBox *m_txtGiornoFine = nullptr;
    QComboBox *m_txtMeseFine = nullptr;
    QLabel *m_lblAnnoInizio = nullptr;
    QLabel *m_lblAnnoFine = nullptr;
    QLabel *m_lblAttendere = nullptr;
    QLabel *m_lblDataInizio = nullptr;
    QLabel *m_lblDataFine = nullptr;
    QLabel *m_lblFile = nullptr;
};
