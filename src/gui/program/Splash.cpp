/*
 * Builds the credits dialog. It is fixed at 661 by 467 and centred on its owner. Both the globe
 * icon and the underlined link open the web site, the link also answers Ctrl+W, and Chiudi accepts
 * the dialog.
 */
#include "gui/program/Splash.h"

#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/kit/WindowFonts.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

TfrmSplash::TfrmSplash(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Quorvane - realizzato da ") + Artwork::kMaker);
    FormKit::makeFixedDialog(this, 661, 467);
    FormKit::setGradient(this, Qt::white, QColor(92, 64, 51));
    FormKit::centreOnOwner(this, parent);

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(18, 14, 625, 380);
    imgLogo->setPixmap(Artwork::makerPicture(625, 380));

    auto *imgWeb = new PictureButton(QStringLiteral("imgWeb"), Artwork::icon(Artwork::Icon::Globe, 28, 28), this);
    imgWeb->move(18, 414);
    auto *lnkWeb = new PictureButton(QStringLiteral("lnkWeb"), Artwork::kWebSite, this);
    lnkWeb->setGeometry(56, 416, 380, 26);
    QFont linkFont = WindowFonts::font(QStringLiteral("Tahoma"), 14);
    linkFont.setUnderline(true);
    lnkWeb->setFont(linkFont);
    // The link's feedback also covers the globe icon, so the two respond as one control.
    FormKit::installLinkFeedback(lnkWeb, {imgWeb});
    const auto openSite = [] { TMisc::Open(Artwork::kWebSite); };
    // The key sequence reaches the same clicked signal that both buttons connect to openSite.
    lnkWeb->setKey(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(lnkWeb, &PictureButton::clicked, this, openSite);
    connect(imgWeb, &PictureButton::clicked, this, openSite);

    auto *btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    FormKit::plainButton(btnChiudi);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(523, 414, 120, 34);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // Focus starts on Chiudi, so the keyboard closes the dialog by default.
    btnChiudi->setFocus();
}
