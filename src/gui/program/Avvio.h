#pragma once

#include "gui/kit/Forms.h"

#include <QWidget>

// The start menu: the hub that leads to the three work areas.
class TfrmAvvio : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAvvio(const AppContext &context);

    static QString OverviewHelpText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void imgPagatoriClick();
    void imgRicevuteClick();
    void imgRiepilogoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();
    // A backup of the program's files in one zip, into a folder the user
    // picks; and a backup checked and put back.
    void btnCopiaClick();
    void btnRipristinaClick();

    AppContext m_context;
    QWidget *m_panel;
};
