#pragma once

#include "core/archive/CardNavigation.h"
#include "core/archive/TSchedaRicevuta.h"
#include "gui/kit/FieldTable.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Forms.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// The receipt editor: one receipt of a yearly archive at a time, drawn like
// the paper receipt.
class TfrmRicevuta : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmRicevuta(const AppContext &context);

    static QString HelpText();

    // Set by the year selection before it shows the editor.
    void setArchive(const QString &path, const QString &caption);
    QString archivePath() const;

    // The fields as they stand on screen, saved or not.
    TSchedaRicevuta fields() const;
    // Fills the fields from a record and shows its number (empty for none).
    void loadFields(const TSchedaRicevuta &record, const QString &position);

    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    // The receipt shown as a PDF in the folder PDF, opened in the desktop's
    // viewer; handed to the desktop's mail program, attached.
    void cmdPdfClick();
    void cmdEmailClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void buildToolbar();
    void buildSending();
    // The PDF of the receipt shown, once it is saved; nothing when the user
    // declines or it cannot be written (then the user was told why).
    std::optional<QString> makePdf();
    // Whether the receipt on screen calls for the stamp-duty reminder.
    bool stampDutyDue(const TSchedaRicevuta &receipt) const;
    void showStampDuty();
    void buildSheet(QWidget *sheet);
    QLabel *addPictureLabel(QWidget *parent, const QString &text, const QRect &place, int pointSize = 11);
    void clearReceipt();
    void browse(CardNavigation::Step step, bool warningKind);
    // Says why the archive could not be used; true when the user asks to try again.
    bool archiveFailure(bool warningKind, const CardNavigation::Result<TSchedaRicevuta> &result);
    void focusField(QString TSchedaRicevuta::*member);
    qint64 position() const;
    void cmdTrovaClick();
    void impPagatoreClick();
    void txtImportoKeyUp();
    void txtCentsKeyUp();
    void txtCentsExit();
    bool writeReceiverLines();

    AppContext m_context;
    FieldTable<TSchedaRicevuta> m_fields;
    QWidget *m_panel = nullptr;
    QLabel *m_lblFile = nullptr;
    QLabel *m_lblPosizione = nullptr;
    // The receipt as its record held it when shown: a save over a record
    // that another copy changed since then asks first.
    TSchedaRicevuta m_shown;
    QLabel *m_lblInizio = nullptr;
    QLabel *m_panInfo = nullptr;
    QList<QWidget *> m_hoverBackground;
    QList<FormKit::HoverText> m_hovers;
};
