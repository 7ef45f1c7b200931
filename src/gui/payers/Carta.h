#pragma once

#include "gui/kit/Forms.h"
#include "gui/payers/CheckDialog.h"

// Tells whether a credit card number passes the Luhn check and of which network it is.
class TfrmCarta : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCarta(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
