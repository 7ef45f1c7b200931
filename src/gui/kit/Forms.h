#pragma once

#include "core/base/ProgramFolder.h"

#include <functional>

class QWidget;

class TfrmAnteprimaRic;
class TfrmCambiaPassword;
class TfrmAllegaCartella;
class TfrmCarta;
class TfrmClienti;
class TfrmCodFisc;
class TfrmExpClienti;
class TfrmIban;
class TfrmPartitaIva;
class TfrmRicontatta;
class TfrmTrovaClienti;
class TfrmExpRic;
class TfrmMenuRiepCosti;
class TfrmRiepCosti;
class TfrmTrovaRic;
class TfrmGuida;
class TfrmInfo;
class TfrmLogo;
class TfrmMenuRicevute;
class TfrmNumerazione;
class TfrmPassword;
class TfrmRicevuta;
class TfrmSplash;
class TfrmStampaRic;

// The windows created at start-up, in their order of creation. Windows reach
// each other through here to show one and hide another.
struct Forms
{
    TfrmPassword *frmPassword = nullptr;
    // The start menu is above every work area; they only show it again.
    QWidget *frmAvvio = nullptr;
    TfrmRicevuta *frmRicevuta = nullptr;
    TfrmNumerazione *frmNumerazione = nullptr;
    TfrmLogo *frmLogo = nullptr;
    TfrmGuida *frmGuida = nullptr;
    TfrmCambiaPassword *frmCambiaPassword = nullptr;
    TfrmInfo *frmInfo = nullptr;
    TfrmSplash *frmSplash = nullptr;
    TfrmMenuRicevute *frmMenuRicevute = nullptr;
    TfrmTrovaRic *frmTrovaRic = nullptr;
    TfrmExpRic *frmExpRic = nullptr;
    TfrmAnteprimaRic *frmAnteprimaRic = nullptr;
    TfrmStampaRic *frmStampaRic = nullptr;
    TfrmMenuRiepCosti *frmMenuRiepCosti = nullptr;
    TfrmRiepCosti *frmRiepCosti = nullptr;
    TfrmClienti *frmClienti = nullptr;
    TfrmCodFisc *frmCodFisc = nullptr;
    TfrmPartitaIva *frmPartitaIva = nullptr;
    TfrmCarta *frmCarta = nullptr;
    TfrmIban *frmIban = nullptr;
    TfrmAllegaCartella *frmAllegaCartella = nullptr;
    TfrmRicontatta *frmRicontatta = nullptr;
    TfrmTrovaClienti *frmTrovaClienti = nullptr;
    TfrmExpClienti *frmExpClienti = nullptr;
};

// Hands out the windows. Start-up creates them after the login window's
// first paint; whatever reaches for one sooner (a key, a click, an
// accessibility action, a timer) has them all created first.
class FormsAccess
{
public:
    FormsAccess(Forms *forms = nullptr, std::function<void()> createMissing = {})
        : m_forms(forms)
        , m_createMissing(std::move(createMissing))
    {
    }

    Forms *operator->() const
    {
        if (m_createMissing)
            m_createMissing();
        return m_forms;
    }

private:
    Forms *m_forms;
    std::function<void()> m_createMissing;
};

// What every window is given: where the files are and who the others are.
struct AppContext
{
    ProgramFolder folder;
    FormsAccess forms;
};
