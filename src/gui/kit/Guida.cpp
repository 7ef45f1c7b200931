/*
 * Builds the help window: a fixed dialog with a white banner band, a red title, a read-only text
 * of the help and a link to the PDF guide. ShowHelp is the way in: it makes a fresh dialog owned
 * by a unique_ptr, fills it through setHelp, runs it modally and destroys it when it closes. The
 * PDF link and its icon both open the guide file found in the program folder.
 */
#include "gui/kit/Guida.h"

#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/kit/WindowFonts.h"

#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuida::TfrmGuida(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    // Fixed at 670 by 572 and centred on the primary screen, with Escape closing it; every
    // geometry below is laid out inside that size.
    FormKit::makeFixedDialog(this, 670, 572);
    FormKit::setGradient(this, Qt::white, QColor(173, 216, 230));

    auto *band = new QLabel(this);
    band->setGeometry(0, 0, 670, 64);
    band->setAutoFillBackground(true);
    band->setPalette(QPalette(Qt::white));
    auto *imgLogo = new QLabel(band);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(12, 6, 420, 52);
    Artwork::show(imgLogo, Artwork::banner(Artwork::Icon::Question, 420, 52,
                                       QStringLiteral("Guida all'utilizzo del software"), {}));

    m_lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    m_lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    m_lblTitolo->setGeometry(22, 76, 625, 30);
    m_lblTitolo->setFont(WindowFonts::font(QStringLiteral("Arial"), 16, true));
    m_lblTitolo->setStyleSheet(QStringLiteral("color: rgb(220, 20, 60);"));

    m_txtGuida = new QPlainTextEdit(this);
    m_txtGuida->setObjectName(QStringLiteral("txtGuida"));
    m_txtGuida->setGeometry(22, 112, 625, 350);
    m_txtGuida->setReadOnly(true);
    m_txtGuida->setAccessibleName(QStringLiteral("Testo della guida"));
    m_txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtGuida->setFont(WindowFonts::font(QStringLiteral("Verdana"), 12, true));

    auto *imgPDF = new PictureButton(QStringLiteral("imgPDF"), Artwork::icon(Artwork::Icon::Pdf, 32, 32), this);
    imgPDF->move(22, 478);
    auto *lnkWeb = new PictureButton(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"),
                                     this);
    lnkWeb->setGeometry(62, 482, 360, 26);
    QFont linkFont = WindowFonts::font(QStringLiteral("Tahoma"), 14);
    linkFont.setUnderline(true);
    lnkWeb->setFont(linkFont);
    // The PDF icon takes the link's text as its accessible name and answers only the mouse, so
    // Ctrl+P and the keyboard press the link itself; both turn the link orange while the button is
    // down.
    FormKit::installLinkFeedback(lnkWeb, {imgPDF});
    lnkWeb->setKey(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(lnkWeb, &PictureButton::clicked, this, &TfrmGuida::lnkWebClick);
    connect(imgPDF, &PictureButton::clicked, this, &TfrmGuida::lnkWebClick);

    auto *btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    FormKit::plainButton(btnChiudi);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(527, 520, 120, 34);
    btnChiudi->setFont(WindowFonts::font(QStringLiteral("Verdana"), 12));
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);

    // The focus starts on Chiudi, and Tab goes from it to the help text; Enter presses no button
    // by itself, since Chiudi is a plain button.
    setTabOrder(btnChiudi, m_txtGuida);
    btnChiudi->setFocus();
}

void TfrmGuida::setHelp(const QString &title, const QString &text)
{
    m_lblTitolo->setText(title);
    QString shown = text;
    // CR LF line ends become single LF before the text is shown.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_txtGuida->setPlainText(shown);
}

void TfrmGuida::lnkWebClick()
{
    TMisc::Open(QLatin1Char('"') + m_context.folder.file(QStringLiteral("Guida.pdf")) + QLatin1Char('"'));
}

void ShowHelp(const AppContext &context, QWidget *owner, const QString &title, const QString &text)
{
    // openModal calls the preset before exec, so title and text are set before the window appears;
    // the window is destroyed when exec returns, and its result is dropped.
    FormKit::openModal(std::make_unique<TfrmGuida>(context, owner),
                       [&](TfrmGuida &help) { help.setHelp(title, text); });
}
