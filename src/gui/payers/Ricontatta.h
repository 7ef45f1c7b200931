#pragma once

#include "core/archive/TSchedaPagatore.h"
#include "gui/kit/Forms.h"

#include <QDialog>

#include <functional>

class ResultPanel;

// Lists the payers whose follow-up box is ticked, with their open questions,
// and loads the one double-clicked into the payer card.
class TfrmRicontatta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRicontatta(const AppContext &context, QWidget *parent = nullptr);

    using HandOver = std::function<void(const TSchedaPagatore &card, qint64 number)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void lstRecordsDblClick(qint64 record, const QString &line);

    AppContext m_context;
    HandOver m_handOver;
    ResultPanel *m_results = nullptr;
};
