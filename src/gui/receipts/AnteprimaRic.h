#pragma once

#include "gui/receipts/ReceiptPrintDialog.h"

// Shows the receipt on screen as it will print, in the preview window.
class TfrmAnteprimaRic : public ReceiptPrintDialog
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaRic(const AppContext &context, const TSchedaRicevuta &fields = {},
                              QWidget *parent = nullptr);

protected:
    void output(Report &report, QString *error) override;
};
