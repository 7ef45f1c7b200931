#pragma once

#include "shell/Forms.h"

#include <QDialog>

class QLineEdit;

// Tells whether an IBAN of 27 characters passes the MOD 97-10 check.
class TfrmIban : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmIban(const AppContext &context, QWidget *parent = nullptr);

    // Puts the IBAN to check in txtIban.
    void preset(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtIbanEdited();
    void btnControllaClick();

    QLineEdit *m_txtIban;
};
