#pragma once

#include "gui/kit/Forms.h"
#include "gui/payers/CheckDialog.h"

// Tells whether an IBAN of 27 characters passes the MOD 97-10 check.
class TfrmIban : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmIban(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
