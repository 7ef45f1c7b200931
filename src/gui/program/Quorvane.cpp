#include "gui/program/Quorvane.h"

#include "core/base/Formats.h"
#include "core/base/WholeFile.h"
#include "core/payers/Attachments.h"
#include "gui/kit/ArchiveTrouble.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/WindowFonts.h"
#include "gui/payers/AllegaCartella.h"
#include "gui/payers/Carta.h"
#include "gui/payers/Clienti.h"
#include "gui/payers/CodFisc.h"
#include "gui/payers/ExpClienti.h"
#include "gui/payers/Iban.h"
#include "gui/payers/PartitaIva.h"
#include "gui/payers/Ricontatta.h"
#include "gui/payers/TrovaClienti.h"
#include "gui/program/Avvio.h"
#include "gui/program/CambiaPassword.h"
#include "gui/program/Info.h"
#include "gui/program/Password.h"
#include "gui/program/Splash.h"
#include "gui/receipts/AnteprimaRic.h"
#include "gui/receipts/ExpRic.h"
#include "gui/receipts/Logo.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/receipts/Numerazione.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/receipts/StampaRic.h"
#include "gui/receipts/TrovaRic.h"
#include "gui/summary/MenuRiepCosti.h"
#include "gui/summary/RiepCosti.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Quorvane::Quorvane(const ProgramFolder &folder)
    : m_context{folder, FormsAccess(&m_forms)},
      m_inUse(folder, FolderInUse::Mode::Windows)
{
    // The windows are hidden, not closed, when another takes their place;
    // the program ends only by the login window's or the start menu's exit.
    QApplication::setQuitOnLastWindowClosed(false);
    // In force before any input, whichever window comes first.
    Formats::Install();
    FormKit::installLockWaitCursor();
    ArchiveTrouble::ShowNotices();
    m_forms.frmPassword.set(create<TfrmPassword>());
    // The others are made when first reached for: most are never shown
    // (their dialogs are made fresh by whoever opens one), and making them
    // all took most of the processor time of the program's first second.
    makeWhenReached<TfrmAvvio>(m_forms.frmAvvio);
    makeWhenReached<TfrmRicevuta>(m_forms.frmRicevuta);
    makeWhenReached<TfrmNumerazione>(m_forms.frmNumerazione);
    makeWhenReached<TfrmLogo>(m_forms.frmLogo);
    makeWhenReached<TfrmGuida>(m_forms.frmGuida);
    makeWhenReached<TfrmCambiaPassword>(m_forms.frmCambiaPassword);
    makeWhenReached<TfrmInfo>(m_forms.frmInfo);
    makeWhenReached<TfrmSplash>(m_forms.frmSplash);
    makeWhenReached<TfrmMenuRicevute>(m_forms.frmMenuRicevute);
    makeWhenReached<TfrmTrovaRic>(m_forms.frmTrovaRic);
    makeWhenReached<TfrmExpRic>(m_forms.frmExpRic);
    makeWhenReached<TfrmAnteprimaRic>(m_forms.frmAnteprimaRic);
    makeWhenReached<TfrmStampaRic>(m_forms.frmStampaRic);
    makeWhenReached<TfrmMenuRiepCosti>(m_forms.frmMenuRiepCosti);
    makeWhenReached<TfrmRiepCosti>(m_forms.frmRiepCosti);
    makeWhenReached<TfrmClienti>(m_forms.frmClienti);
    makeWhenReached<TfrmCodFisc>(m_forms.frmCodFisc);
    makeWhenReached<TfrmPartitaIva>(m_forms.frmPartitaIva);
    makeWhenReached<TfrmCarta>(m_forms.frmCarta);
    makeWhenReached<TfrmIban>(m_forms.frmIban);
    makeWhenReached<TfrmAllegaCartella>(m_forms.frmAllegaCartella);
    makeWhenReached<TfrmRicontatta>(m_forms.frmRicontatta);
    makeWhenReached<TfrmTrovaClienti>(m_forms.frmTrovaClienti);
    makeWhenReached<TfrmExpClienti>(m_forms.frmExpClienti);
}

Quorvane::~Quorvane()
{
    // Destroy in reverse order of creation.
    while (!m_windows.empty())
        m_windows.pop_back();
}

Forms &Quorvane::forms()
{
    // In their order of creation, those not made yet.
    m_forms.frmAvvio.get();
    m_forms.frmRicevuta.get();
    m_forms.frmNumerazione.get();
    m_forms.frmLogo.get();
    m_forms.frmGuida.get();
    m_forms.frmCambiaPassword.get();
    m_forms.frmInfo.get();
    m_forms.frmSplash.get();
    m_forms.frmMenuRicevute.get();
    m_forms.frmTrovaRic.get();
    m_forms.frmExpRic.get();
    m_forms.frmAnteprimaRic.get();
    m_forms.frmStampaRic.get();
    m_forms.frmMenuRiepCosti.get();
    m_forms.frmRiepCosti.get();
    m_forms.frmClienti.get();
    m_forms.frmCodFisc.get();
    m_forms.frmPartitaIva.get();
    m_forms.frmCarta.get();
    m_forms.frmIban.get();
    m_forms.frmAllegaCartella.get();
    m_forms.frmRicontatta.get();
    m_forms.frmTrovaClienti.get();
    m_forms.frmExpClienti.get();
    return m_forms;
}

template <typename Window>
Window *Quorvane::create()
{
    auto window = std::make_unique<Window>(m_context);
    Window *raw = window.get();
    m_windows.push_back(std::move(window));
    return raw;
}

template <typename Window, typename Slot>
void Quorvane::makeWhenReached(Slot &slot)
{
    slot.makeWith([this] { return create<Window>(); });
}

void Quorvane::start()
{
    // Temporary files a crash left behind are known by their names.
    RemoveTemporaryLeftovers(m_context.folder.path());
    RemoveTemporaryLeftovers(Attachments::Folder(m_context.folder));
    m_forms.frmPassword->show();
}

void Quorvane::requestSoftwareRendering()
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
}

void Quorvane::prepareApplication()
{
    WindowFonts::install();
    // The desktop entry the package installs: panels show its icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.quorvane.Quorvane"));
    installItalianTranslation();
}

bool Quorvane::installItalianTranslation()
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
