#pragma once

#include "shell/Forms.h"

#include <QDialog>

class QLineEdit;

// Tells whether a credit card number passes the Luhn check and of which network it is.
class TfrmCarta : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCarta(const AppContext &context, QWidget *parent = nullptr);

    // Puts the number to check in txtNumero.
    void preset(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtNumeroEdited();
    void btnControllaClick();

    QLineEdit *m_txtNumero;
};
