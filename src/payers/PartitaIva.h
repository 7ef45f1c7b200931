#pragma once

#include "shell/Forms.h"

#include <QDialog>

class QLineEdit;

// Tells whether a VAT number has the right check digit and which office issued it.
class TfrmPartitaIva : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPartitaIva(const AppContext &context, QWidget *parent = nullptr);

    // Puts the number to check in txtPartitaIva.
    void preset(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnControllaClick();

    QLineEdit *m_txtPartitaIva;
};
