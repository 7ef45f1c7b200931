#pragma once

#include "gui/receipts/ReceiptPrintDialog.h"

// Prints the receipt on screen, both copies on one sheet, through the print dialog.
class TfrmStampaRic : public ReceiptPrintDialog
{
    Q_OBJECT

public:
    explicit TfrmStampaRic(const AppContext &context, const TSchedaRicevuta &fields = {},
                           QWidget *parent = nullptr);

protected:
    void output(Report &report, QString *error) override;
};
