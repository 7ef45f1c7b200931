#pragma once

#include "gui/kit/Forms.h"
#include "gui/payers/CheckDialog.h"

// Tells whether a VAT number has the right check digit and which office issued it.
class TfrmPartitaIva : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmPartitaIva(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
