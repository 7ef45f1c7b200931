#pragma once

#include "gui/kit/Forms.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// Asks for the year whose receipt archive the editor works on.
class TfrmMenuRicevute : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMenuRicevute(const AppContext &context);

    QLabel *lblMemory() const { return m_lblMemory; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The year typed, or nothing after telling the user it needs four digits.
    std::optional<QString> chosenYear();
    void btnApriPreventiviClick();
    void btnVerificaClick();

    AppContext m_context;
    QWidget *m_panel;
    QLabel *m_lblMemory;
    QLineEdit *m_txtAnno;
};
