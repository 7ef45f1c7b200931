#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

// The about window, with a link that writes to the maker.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(const AppContext &context, QWidget *parent = nullptr);

    static QString mailLink();

private:
    void lnkWebClick();
};
