#pragma once

#include "archive/TSchedaRicevuta.h"
#include "shell/Forms.h"

#include <QDialog>
#include <QImage>

class QLabel;

// Prints the receipt on screen, both copies on one sheet, through the print dialog.
class TfrmStampaRic : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmStampaRic(const AppContext &context, const TSchedaRicevuta &fields = {},
                           QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnStampaClick();

    AppContext m_context;
    TSchedaRicevuta m_fields;
    QImage m_logo;
    QLabel *m_imgLogo;
};
