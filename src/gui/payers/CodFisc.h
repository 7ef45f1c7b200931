#pragma once

#include "gui/kit/Forms.h"
#include "gui/payers/CheckDialog.h"

// Tells whether a fiscal code carries the right control character.
class TfrmCodFisc : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(const AppContext &context, QWidget *parent = nullptr);

private:
    void check() override;
};
