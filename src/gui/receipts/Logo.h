#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;

// Chooses the logo printed at the top left of both copies of a receipt and
// keeps it as Logo.bmp in the program folder.
class TfrmLogo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLogo(const AppContext &context, QWidget *parent = nullptr);

    QImage logo() const { return m_logo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setLogo(const QImage &logo);
    void btnSfogliaClick();
    void btnApplicaClick();

    AppContext m_context;
    QImage m_logo;
    QLabel *m_imgLogo;
};
