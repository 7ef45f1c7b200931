#pragma once

#include "core/archive/TSchedaRicevuta.h"
#include "gui/kit/FieldTable.h"
#include "gui/kit/Forms.h"

#include <QDialog>

#include <functional>

class CriteriaPanel;
class QLabel;
class ResultPanel;

// Finds receipts of the yearly archive open in the editor by up to six
// criteria, lists them, and hands the receipt the user double-clicks back
// to the editor.
class TfrmTrovaRic : public QDialog
{
    Q_OBJECT

public:
    // archive: the yearly archive open in the editor.
    explicit TfrmTrovaRic(const AppContext &context, const QString &archive = {}, QWidget *parent = nullptr);

    // Caller tag: "ricevuta" (the receipt editor).
    QLabel *lblMemory() const;
    // What the editor does with the chosen receipt and its record number.
    using HandOver = std::function<void(const TSchedaRicevuta &receipt, qint64 number)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnCercaClick();
    void lstRecordsDblClick(qint64 record, const QString &line);

    AppContext m_context;
    QString m_archive;
    FieldTable<TSchedaRicevuta> m_criteria;
    HandOver m_handOver;
    CriteriaPanel *m_panAvvio = nullptr;
    ResultPanel *m_results = nullptr;
};
