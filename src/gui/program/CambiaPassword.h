#pragma once

#include "gui/kit/Forms.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace CambiaPasswordFields {
// The masked, bold 14-point field both password windows use.
QLineEdit *passwordField(const QString &name, QWidget *parent);
} // namespace CambiaPasswordFields

// Changes the access password; reached only from the login window, and
// always leads back to it.
class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(const AppContext &context);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fieldsChange();
    void cmdOKClick();

    AppContext m_context;
    QLineEdit *m_txtPasswordOld;
    QLineEdit *m_txtPasswordNew;
    QLineEdit *m_txtConferma;
    QPushButton *m_cmdOK;
};
