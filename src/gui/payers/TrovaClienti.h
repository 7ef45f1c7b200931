#pragma once

#include "core/archive/TSchedaPagatore.h"
#include "gui/kit/FieldTable.h"
#include "gui/kit/Forms.h"

#include <QDialog>

#include <functional>

class QLabel;
class CriteriaPanel;
class ResultPanel;

// Finds payer cards by up to ten filters, lists them, and hands the card
// the user double-clicks to the window that opened the search.
class TfrmTrovaClienti : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTrovaClienti(const AppContext &context, QWidget *parent = nullptr);

    // Caller tag: "clienti" (the payer card) or "ricevuta" (the receipt editor).
    QLabel *lblMemory() const;
    // What the opener does with the chosen card and its record number.
    using HandOver = std::function<void(const TSchedaPagatore &card, qint64 number)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFilters();
    void btnCercaClick();
    void lstRecordsDblClick(qint64 record, const QString &line);

    AppContext m_context;
    FieldTable<TSchedaPagatore> m_filters;
    HandOver m_handOver;
    CriteriaPanel *m_panAvvio = nullptr;
    ResultPanel *m_results = nullptr;
};
