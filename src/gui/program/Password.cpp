/*
 * Runs the login window, which the program shows at start and which ends the program when it
 * closes. OK is enabled only while the trimmed text is non-empty, and Return or Enter in the field
 * applies the same rule before calling cmdOKClick. The result of PasswordRules::CheckLogin decides
 * what happens next. A match shows the start menu and hides this window, a wrong password clears
 * the field, and a read error only shows a message. The change-password button also swaps windows
 * by hiding this one, because closing it would quit the program.
 */
#include "gui/program/Password.h"

#include "core/access/PasswordRules.h"
#include "core/base/TextRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Keyboard.h"
#include "gui/kit/Messages.h"
#include "gui/program/Avvio.h"
#include "gui/program/CambiaPassword.h"
#include "gui/program/ShellTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmPassword::TfrmPassword(const AppContext &context)
    : m_context(context)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Quorvane - Autenticazione"));
    // The window is fixed at 388 by 405 and is made a top-level window, since it has no owner.
    FormKit::makeFixedDialog(this, 388, 405, Qt::Window);
    FormKit::setGradient(this, QColor(70, 130, 180), Qt::white);

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(30, 16, 328, 160);
    Artwork::show(imgLogo, Artwork::banner(
        Artwork::Icon::Padlock, 328, 160, QStringLiteral("Password"),
        {QStringLiteral("Proteggi l'accesso al programma con una password di tua scelta.")},
        QStringLiteral("Per il primo accesso digita la password quadrifogliato (senza virgolette).")));

    auto *lblRigo05 = new QLabel(QStringLiteral("Immetti la password e premi OK."), this);
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));
    lblRigo05->setGeometry(30, 196, 328, 20);

    m_txtPassword = CambiaPasswordFields::passwordField(QStringLiteral("txtPassword"), this);
    m_txtPassword->setGeometry(30, 222, 328, 36);
    m_txtPassword->setAccessibleName(QStringLiteral("Password"));
    m_txtPassword->setAccessibleDescription(lblRigo05->text());
    FormKit::addFocusFrame(m_txtPassword, QStringLiteral("effPassword"));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    FormKit::plainButton(m_cmdOK);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(30, 286, 156, 34);
    // OK starts disabled because the field starts empty; txtPasswordChange enables it.
    m_cmdOK->setEnabled(false);

    auto *cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    FormKit::plainButton(cmdEsci);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(202, 286, 156, 34);

    auto *btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"), this);
    FormKit::plainButton(btnCambiaPassword);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(30, 340, 328, 34);

    setTabOrder(m_txtPassword, m_cmdOK);
    setTabOrder(m_cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    connect(m_txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    // The filter catches Return and Enter in the field before the line edit handles them.
    m_txtPassword->installEventFilter(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    // Escape leaves, as Esci does: there is nothing behind this window.
    Keyboard::escapeCloses(this);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set on every show, including when this window comes back after being hidden.
    m_txtPassword->setFocus(Qt::OtherFocusReason);
}

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtPassword && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter key are handled.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Text made only of spaces submits nothing, which matches OK staying disabled.
            if (!TextRules::Trim(m_txtPassword->text()).isEmpty())
                cmdOKClick();
            // The key is consumed even when nothing is submitted, so it reaches no other handler.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::txtPasswordChange()
{
    // For example, "  " keeps OK disabled, while " a " enables it.
    m_cmdOK->setEnabled(!TextRules::Trim(m_txtPassword->text()).isEmpty());
}

void TfrmPassword::cmdOKClick()
{
    const QString file = m_context.folder.file(PasswordRules::kFileName);
    // The text is passed untrimmed, so spaces around the password count in the check.
    switch (PasswordRules::CheckLogin(file, m_txtPassword->text())) {
    case PasswordRules::Login::Accepted:
        // The menu is shown before this window is hidden, and the window is hidden rather than
        // closed so that closeEvent does not quit the program.
        m_context.forms->frmAvvio->show();
        hide();
        break;
    case PasswordRules::Login::Rejected:
        Messages::Plain(this, ShellTexts::kWrongPassword);
        // Clearing the field fires textChanged, which disables OK again.
        m_txtPassword->clear();
        m_txtPassword->setFocus(Qt::OtherFocusReason);
        break;
    case PasswordRules::Login::ReadError:
        // After a read error the typed text is kept, so the user can retry without typing it
        // again.
        Messages::Plain(this, ShellTexts::kPasswordUnreadable);
        break;
    }
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // Hiding after a correct password is not closing: only leaving this
    // window ends the program.
    QWidget::closeEvent(event);
    // Esci, Escape and the window frame all close this window, and each of them therefore ends the
    // program.
    QApplication::quit();
}

void TfrmPassword::cmdEsciClick()
{
    close();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    m_context.forms->frmCambiaPassword->show();
    hide();
}
