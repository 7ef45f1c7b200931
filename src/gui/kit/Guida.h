#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// Shows a help text with a title, both supplied by the window that opens it.
class TfrmGuida : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGuida(const AppContext &context, QWidget *parent = nullptr);

    void setHelp(const QString &title, const QString &text);

private:
    void lnkWebClick();

    AppContext m_context;
    QLabel *m_lblTitolo;
    QPlainTextEdit *m_txtGuida;
};

// Opens a fresh help window over owner, modally.
void ShowHelp(const AppContext &context, QWidget *owner, const QString &title, const QString &text);
