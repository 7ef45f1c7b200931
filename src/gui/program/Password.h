#pragma once

#include "gui/kit/Forms.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the program's main window and the only one shown at start.
class TfrmPassword : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPassword(const AppContext &context);

    QLineEdit *txtPassword() const { return m_txtPassword; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    AppContext m_context;
    QLineEdit *m_txtPassword;
    QPushButton *m_cmdOK;
};
