/*
 * Builds each window once, owned by m_windows, and records a raw pointer to it in m_forms, which
 * every window reaches through the shared context; start then shows only the password window.
 */
#include "shell/Quorvane.h"

#include "receipts/AnteprimaRic.h"
#include "receipts/ExpRic.h"
#include "receipts/Logo.h"
#include "receipts/MenuRicevute.h"
#include "receipts/Numerazione.h"
#include "receipts/Ricevuta.h"
#include "receipts/StampaRic.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Guida.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"

#include <QApplication>
#include <QCoreApplication>

// m_forms is declared before m_context, so it exists when its address is taken here. A window's
// constructor sees only the pointers of the windows created before it.
Quorvane::Quorvane(const ProgramFolder &folder)
    : m_context{folder, &m_forms}
{
    // The windows are hidden, not closed, when another takes their place;
    // the program ends only by the login window's or the start menu's exit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Messages uses this name as the title of every box.
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));

    m_forms.frmPassword = create<TfrmPassword>();
    m_forms.frmAvvio = create<TfrmAvvio>();
    m_forms.frmRicevuta = create<TfrmRicevuta>();
    m_forms.frmNumerazione = create<TfrmNumerazione>();
    m_forms.frmLogo = create<TfrmLogo>();
    m_forms.frmGuida = create<TfrmGuida>();
    m_forms.frmCambiaPassword = create<TfrmCambiaPassword>();
    m_forms.frmInfo = create<TfrmInfo>();
    m_forms.frmSplash = create<TfrmSplash>();
    m_forms.frmMenuRicevute = create<TfrmMenuRicevute>();
    m_forms.frmExpRic = create<TfrmExpRic>();
    m_forms.frmAnteprimaRic = create<TfrmAnteprimaRic>();
    m_forms.frmStampaRic = create<TfrmStampaRic>();
}

Quorvane::~Quorvane()
{
    // Destroy in reverse order of creation.
    while (!m_windows.empty())
        m_windows.pop_back();
}

template <typename Window>
Window *Quorvane::create()
{
    auto window = std::make_unique<Window>(m_context);
    Window *raw = window.get();
    m_windows.push_back(std::move(window));
    return raw;
}

void Quorvane::start()
{
    m_forms.frmPassword->show();
}

// Qt reads this attribute only when it is set before the application object is constructed.
void Quorvane::requestSoftwareRendering()
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
}
