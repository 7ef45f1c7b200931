#pragma once

#include "core/base/ProgramFolder.h"

#include <functional>
#include <utility>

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

// One window of Forms, made the first time anything reaches for it: the
// program starts with the login window alone, and a window the user never
// opens costs nothing.
template <typename Window>
class FormSlot
{
public:
    Window *get() const
    {
        if (!m_window && m_make)
            m_window = m_make();
        return m_window;
    }
    Window *operator->() const { return get(); }
    operator Window *() const { return get(); }

    void makeWith(std::function<Window *()> make) { m_make = std::move(make); }
    void set(Window *window) { m_window = window; }

private:
    mutable Window *m_window = nullptr;
    std::function<Window *()> m_make;
};

// The program's windows, in the order Quorvane::forms() makes them all.
// Windows reach each other through here to show one and hide another.
struct Forms
{
    FormSlot<TfrmPassword> frmPassword;
    // The start menu is above every work area; they only show it again.
    FormSlot<QWidget> frmAvvio;
    FormSlot<TfrmRicevuta> frmRicevuta;
    FormSlot<TfrmNumerazione> frmNumerazione;
    FormSlot<TfrmLogo> frmLogo;
    FormSlot<TfrmGuida> frmGuida;
    FormSlot<TfrmCambiaPassword> frmCambiaPassword;
    FormSlot<TfrmInfo> frmInfo;
    FormSlot<TfrmSplash> frmSplash;
    FormSlot<TfrmMenuRicevute> frmMenuRicevute;
    FormSlot<TfrmTrovaRic> frmTrovaRic;
    FormSlot<TfrmExpRic> frmExpRic;
    FormSlot<TfrmAnteprimaRic> frmAnteprimaRic;
    FormSlot<TfrmStampaRic> frmStampaRic;
    FormSlot<TfrmMenuRiepCosti> frmMenuRiepCosti;
    FormSlot<TfrmRiepCosti> frmRiepCosti;
    FormSlot<TfrmClienti> frmClienti;
    FormSlot<TfrmCodFisc> frmCodFisc;
    FormSlot<TfrmPartitaIva> frmPartitaIva;
    FormSlot<TfrmCarta> frmCarta;
    FormSlot<TfrmIban> frmIban;
    FormSlot<TfrmAllegaCartella> frmAllegaCartella;
    FormSlot<TfrmRicontatta> frmRicontatta;
    FormSlot<TfrmTrovaClienti> frmTrovaClienti;
    FormSlot<TfrmExpClienti> frmExpClienti;
};

// Hands out the windows; each is made when first reached for.
class FormsAccess
{
public:
    FormsAccess(Forms *forms = nullptr)
        : m_forms(forms)
    {
    }

    Forms *operator->() const { return m_forms; }

private:
    Forms *m_forms;
};

// What every window is given: where the files are and who the others are.
struct AppContext
{
    ProgramFolder folder;
    FormsAccess forms;
};
