#pragma once

#include "shell/Forms.h"

#include <QDialog>

class QLineEdit;

// Tells whether a fiscal code carries the right control character.
class TfrmCodFisc : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(const AppContext &context, QWidget *parent = nullptr);

    // Puts the code to check in txtCodFisc.
    void preset(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtCodFiscChange();
    void btnControllaClick();

    QLineEdit *m_txtCodFisc;
};
