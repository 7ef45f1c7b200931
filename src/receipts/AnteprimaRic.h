#pragma once

#include "archive/TSchedaRicevuta.h"
#include "shell/Forms.h"

#include <QDialog>
#include <QImage>

class QLabel;

// Shows the receipt as it will print, both copies on one sheet, in the preview window.
class TfrmAnteprimaRic : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaRic(const AppContext &context, const TSchedaRicevuta &fields = {},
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
