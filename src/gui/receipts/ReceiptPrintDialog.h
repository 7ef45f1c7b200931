#pragma once

#include "core/archive/TSchedaRicevuta.h"
#include "gui/kit/Forms.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPainter;
class Report;

// What the print and the preview dialog share: the illustrated instructions,
// Annulla and the action button, the logo read on show, and the filling of
// both copies from the editor's fields. Each says what becomes of the pages.
class ReceiptPrintDialog : public QDialog
{
    Q_OBJECT

protected:
    struct Look
    {
        QString objectName;
        QString caption;
        QString actionText;
        QString instructions;
        // Draws the device beside the person: a printer, a screen.
        std::function<void(QPainter &)> device;
    };

    ReceiptPrintDialog(const AppContext &context, const TSchedaRicevuta &fields, const Look &look, QWidget *parent);

    void showEvent(QShowEvent *event) override;

    const TSchedaRicevuta &fields() const { return m_fields; }
    // Hands the prepared layout on; an error, in Italian, is shown by the dialog.
    virtual void output(Report &report, QString *error) = 0;

private:
    void btnStampaClick();

    AppContext m_context;
    TSchedaRicevuta m_fields;
    QImage m_logo;
    QLabel *m_imgLogo;
};
