#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

class QLabel;
class QCheckBox;
class QLineEdit;

// Sets the number from which New starts numbering receipts.
class TfrmNumerazione : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNumerazione(const AppContext &context, QWidget *parent = nullptr);

    // Caller tag: "ricevute" when opened from the receipt editor.
    QLabel *lblMemory() const { return m_lblMemory; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtInizioExit();
    void btnApplicaClick();

    AppContext m_context;
    QLabel *m_lblMemory;
    // The stamp-duty reminder, on unless turned off in the settings.
    QCheckBox *m_chkBollo = nullptr;
    QLineEdit *m_txtInizio;
};
