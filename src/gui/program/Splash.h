#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

// The credits window: the maker's picture and a link to the maker's web site.
class TfrmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSplash(const AppContext &context, QWidget *parent = nullptr);
};
