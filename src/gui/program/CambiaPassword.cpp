/*
 * Changes the access password. Three masked fields feed one change request to the password rules,
 * which work on the password file in the program folder. OK stays disabled until all three fields
 * hold non-blank text, and each result code decides which fields are cleared and where focus goes.
 * Every show starts with empty fields, and every close clears the login window's password and
 * shows the login window again.
 */
#include "gui/program/CambiaPassword.h"

#include "core/access/PasswordRules.h"
#include "core/base/TextRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"
#include "gui/program/Password.h"
#include "gui/program/ShellTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace CambiaPasswordFields {

// Builds a masked field in bold 14-point type and filters what can be typed. The header says the
// login window uses it too, so changes here affect both windows.
QLineEdit *passwordField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    // The password file stores Windows-1252 text on one line.
    FormKit::installTextFilter(field);
    QFont font = field->font();
    font.setPointSize(14);
    font.setBold(true);
    field->setFont(font);
    return field;
}

} // namespace CambiaPasswordFields

TfrmCambiaPassword::TfrmCambiaPassword(const AppContext &context)
    : m_context(context)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    FormKit::makeFixedDialog(this, 411, 418, Qt::Window);
    FormKit::setGradient(this, QColor(70, 130, 180), Qt::white);

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(29, 12, 353, 148);
    Artwork::show(imgLogo, Artwork::banner(
        Artwork::Icon::Padlock, 353, 148, QStringLiteral("Cambia password"),
        {QStringLiteral("Compila i campi sottostanti e premi il pulsante OK.")}));

    // Per row: the label text, the label's object name, the field's object name and the name of
    // its focus frame.
    const struct
    {
        const char *label;
        const char *labelName;
        const char *field;
        const char *frame;
    } rows[] = {
        {"Vecchia password:", "lblRigo05", "txtPasswordOld", "effPasswordOld"},
        {"Nuova password:", "lblRigo06", "txtPasswordNew", "effPasswordNew"},
        {"Conferma nuova password:", "lblRigo07", "txtConferma", "effConferma"},
    };
    QList<QLineEdit *> fields;
    // Rows step by 66 from 172, putting the labels at 172, 238 and 304 and the 34-tall fields 20
    // below them. The last field ends at 358, above the buttons at 372.
    int top = 172;
    for (const auto &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.label), this);
        label->setObjectName(QLatin1String(row.labelName));
        label->setGeometry(29, top, 353, 18);
        QLineEdit *field = CambiaPasswordFields::passwordField(QLatin1String(row.field), this);
        field->setGeometry(29, top + 20, 353, 34);
        // The accessible name is the label without its trailing colon; for example, "Nuova
        // password:" becomes "Nuova password".
        field->setAccessibleName(label->text().chopped(1));
        FormKit::addFocusFrame(field, QLatin1String(row.frame));
        connect(field, &QLineEdit::textChanged, this, &TfrmCambiaPassword::fieldsChange);
        fields.append(field);
        top += 66;
    }
    // Taken by index, so this order must match the rows table: old, new, confirm.
    m_txtPasswordOld = fields.at(0);
    m_txtPasswordNew = fields.at(1);
    m_txtConferma = fields.at(2);
    FormKit::installEnterRing({m_txtPasswordOld, m_txtPasswordNew, m_txtConferma});

    auto *cmdEsci = new QPushButton(QStringLiteral("Chiudi"), this);
    FormKit::plainButton(cmdEsci);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(29, 372, 168, 34);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    FormKit::plainButton(m_cmdOK);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(214, 372, 168, 34);
    m_cmdOK->setEnabled(false);

    setTabOrder(m_txtPasswordOld, m_txtPasswordNew);
    setTabOrder(m_txtPasswordNew, m_txtConferma);
    setTabOrder(m_txtConferma, cmdEsci);
    setTabOrder(cmdEsci, m_cmdOK);

    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_txtPasswordOld->clear();
    m_txtPasswordNew->clear();
    m_txtConferma->clear();
    m_txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    TfrmPassword *login = m_context.forms->frmPassword;
    login->txtPassword()->clear();
    login->show();
    login->txtPassword()->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::fieldsChange()
{
    // A field of spaces counts as empty here, but the untrimmed text is what the change request
    // receives.
    m_cmdOK->setEnabled(!TextRules::Trim(m_txtPasswordOld->text()).isEmpty()
                        && !TextRules::Trim(m_txtPasswordNew->text()).isEmpty()
                        && !TextRules::Trim(m_txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::cmdOKClick()
{
    using PasswordRules::Change;
    const QString file = m_context.folder.file(PasswordRules::kFileName);
    // Wrong old password clears only the old field. A mismatched or unrepresentable new password
    // clears the new and confirm fields and refocuses the new one. A failed write keeps every
    // field, and success closes the window, which returns to the login.
    switch (PasswordRules::ChangePassword(file, m_txtPasswordOld->text(), m_txtPasswordNew->text(),
                                          m_txtConferma->text())) {
    case Change::OldPasswordWrong:
        Messages::Plain(this, ShellTexts::kOldPasswordWrong);
        m_txtPasswordOld->clear();
        m_txtPasswordOld->setFocus(Qt::OtherFocusReason);
        break;
    case Change::NotConfirmed:
        Messages::Plain(this, ShellTexts::kNotConfirmed);
        m_txtPasswordNew->clear();
        m_txtConferma->clear();
        m_txtPasswordNew->setFocus(Qt::OtherFocusReason);
        break;
    case Change::Unrepresentable:
        Messages::Plain(this, ShellTexts::kUnrepresentable);
        m_txtPasswordNew->clear();
        m_txtConferma->clear();
        m_txtPasswordNew->setFocus(Qt::OtherFocusReason);
        break;
    case Change::Failed:
        Messages::Plain(this, ShellTexts::kChangeFailed);
        break;
    case Change::Changed:
        Messages::Plain(this, ShellTexts::kChanged);
        close();
        break;
    }
}
