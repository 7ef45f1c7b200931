#pragma once

#include "core/archive/CardNavigation.h"
#include "core/archive/TSchedaPagatore.h"
#include "gui/kit/FieldTable.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Forms.h"

#include <QWidget>

class QCheckBox;
class QLabel;

// The payer archive: one payer card of the payer file at a time, and the
// hub of the payer windows.
class TfrmClienti : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmClienti(const AppContext &context);

    static QString HelpText();

    // The card as the controls hold it, texts as typed: what the printout
    // shows and, trimmed and cut by the record, what Save stores.
    TSchedaPagatore card() const;
    // Shows record number of the payer file; false (after the access error)
    // when it cannot be read. The searches load the card they found so.
    bool LoadCard(qint64 number);

    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSections(QWidget *panel);
    void buildButtons(QWidget *panel);
    void showCard(const TSchedaPagatore &record, qint64 number);
    void browse(CardNavigation::Step step);
    // Says why the payer file could not be used; true when the user asks to try again.
    bool archiveFailure(const CardNavigation::Result<TSchedaPagatore> &result);
    qint64 position() const;
    QString payerFile() const;
    void btnCodFiscClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();
    void btnEmailClick();
    void cmdFileClick();
    void cmdTrovaClick();
    void cmdRicontattaClick();

    AppContext m_context;
    FieldTable<TSchedaPagatore> m_fields;
    QCheckBox *m_chkRicontatta = nullptr;
    QList<QLabel *> m_lblFiles;
    QList<QLabel *> m_lblDescs;
    QLabel *m_lblPosizione = nullptr;
    // The card as its record held it when shown: a save over a record that
    // another copy changed since then asks first.
    TSchedaPagatore m_shown;
    QLabel *m_panInfo = nullptr;
    QList<QWidget *> m_hoverBackground;
    QList<FormKit::HoverText> m_hovers;
};
