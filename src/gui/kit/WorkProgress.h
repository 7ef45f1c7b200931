#pragma once

#include <QProgressDialog>
#include <QString>

// The progress window of a long piece of work over the pages of a
// document: it appears only once the work has lasted half a second, says
// which page is being made of how many, and offers Annulla.
class WorkProgress
{
public:
    // label holds %1 for the page being made and %2 for the count.
    WorkProgress(QWidget *parent, const QString &objectName, const QString &title, const QString &label, int total);

    // Before page done + 1 is made: false once Annulla has been pressed.
    bool step(int done);

private:
    QProgressDialog m_dialog;
    QString m_label;
    int m_total;
};
