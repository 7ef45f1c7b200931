#pragma once

#include "gui/kit/ExportWindow.h"

class PayerGridModel;

// Shows the whole payer file in a grid and writes the grid to Pagatori.xls
// in the program folder.
class TfrmExpClienti : public ExportWindow
{
    Q_OBJECT

public:
    explicit TfrmExpClienti(const AppContext &context, QWidget *parent = nullptr);

    // The help the window shows, also a chapter of the manual.
    static QString HelpTitle();
    static QString HelpText();

private:
    void FormShow() override;
    QString refusal() const override;
    GridExport::Outcome write(const QString &path) override;
    QString exportDone() const override;
    void reportLoad();
    void reportReadFailure();

    PayerGridModel *grid() const;

    bool m_readFailureShown = false;
};
