#pragma once

#include "shell/ProgramFolder.h"

class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmGuida;
class TfrmInfo;
class TfrmMenuRicevute;
class TfrmNumerazione;
class TfrmPassword;
class TfrmRicevuta;
class TfrmSplash;

// The windows created at start-up, in their order of creation. Windows reach
// each other through here to show one and hide another.
struct Forms
{
    TfrmPassword *frmPassword = nullptr;
    TfrmAvvio *frmAvvio = nullptr;
    TfrmRicevuta *frmRicevuta = nullptr;
    TfrmNumerazione *frmNumerazione = nullptr;
    TfrmGuida *frmGuida = nullptr;
    TfrmCambiaPassword *frmCambiaPassword = nullptr;
    TfrmInfo *frmInfo = nullptr;
    TfrmSplash *frmSplash = nullptr;
    TfrmMenuRicevute *frmMenuRicevute = nullptr;
};

// What every window is given: where the files are and who the others are.
struct AppContext
{
    ProgramFolder folder;
    Forms *forms = nullptr;
};
