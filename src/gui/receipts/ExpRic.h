#pragma once

#include "gui/kit/ExportWindow.h"

class ReceiptGridModel;

// Shows the receipts of a yearly archive in a grid and writes the grid to
// Ricevute.xls in the program folder.
class TfrmExpRic : public ExportWindow
{
    Q_OBJECT

public:
    // archivePath: the yearly archive open in the receipt editor.
    explicit TfrmExpRic(const AppContext &context, const QString &archivePath = {}, QWidget *parent = nullptr);

    // The help the window shows, also a chapter of the manual.
    static QString HelpTitle();
    static QString HelpText();

private:
    void FormShow() override;
    GridExport::Outcome write(const QString &path) override;

    ReceiptGridModel *grid() const;

    QString m_archivePath;
};
