#pragma once

#include "payers/CheckDialog.h"
#include "shell/Forms.h"

// Tells whether a fiscal code carries the right control character.
class TfrmCodFisc : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
