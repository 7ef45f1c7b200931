/*
 * Wraps a QProgressDialog that appears after half a second and stays open at its end, rewriting
 * the page text on each step and reporting Annulla.
 */
#include "gui/kit/WorkProgress.h"

WorkProgress::WorkProgress(QWidget *parent, const QString &objectName, const QString &title, const QString &label,
                           int total)
    : m_dialog(label.arg(1).arg(total), QStringLiteral("Annulla"), 0, total, parent)
    , m_label(label)
    , m_total(total)
{
    m_dialog.setObjectName(objectName);
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
}

bool WorkProgress::step(int done)
{
    // qMin caps the shown page: with a total of 5, step(5) still reads page 5 of 5, not 6.
    m_dialog.setLabelText(m_label.arg(qMin(done + 1, m_total)).arg(m_total));
    // Also lets the window answer while the work goes on.
    m_dialog.setValue(done);
    return !m_dialog.wasCanceled();
}
