#pragma once

#include "gui/payers/CheckDialog.h"
#include "gui/kit/Forms.h"

// Tells whether a fiscal code carries the right control character.
class TfrmCodFisc : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
