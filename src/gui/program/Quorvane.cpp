#include "gui/program/Quorvane.h"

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
#include <QTimer>
#include <QTranslator>

Quorvane::Quorvane(const ProgramFolder &folder)
    : m_context{folder, FormsAccess(&m_forms, [this] { createTheOthers(); })},
      m_inUse(folder, FolderInUse::Mode::Windows)
{
    // The windows are hidden, not closed, when another takes their place;
    // the program ends only by the login window's or the start menu's exit.
    QApplication::setQuitOnLastWindowClosed(false);
    FormKit::installLockWaitCursor();
    ArchiveTrouble::ShowNotices();
    m_forms.frmPassword = create<TfrmPassword>();
}

Quorvane::~Quorvane()
{
    qApp->removeEventFilter(this);
    // Destroy in reverse order of creation.
    while (!m_windows.empty())
        m_windows.pop_back();
}

Forms &Quorvane::forms()
{
    createTheOthers();
    return m_forms;
}

void Quorvane::createTheOthers()
{
    if (m_allCreated)
        return;
    m_allCreated = true;
    qApp->removeEventFilter(this);
    m_forms.frmAvvio = create<TfrmAvvio>();
    m_forms.frmRicevuta = create<TfrmRicevuta>();
    m_forms.frmNumerazione = create<TfrmNumerazione>();
    m_forms.frmLogo = create<TfrmLogo>();
    m_forms.frmGuida = create<TfrmGuida>();
    m_forms.frmCambiaPassword = create<TfrmCambiaPassword>();
    m_forms.frmInfo = create<TfrmInfo>();
    m_forms.frmSplash = create<TfrmSplash>();
    m_forms.frmMenuRicevute = create<TfrmMenuRicevute>();
    m_forms.frmTrovaRic = create<TfrmTrovaRic>();
    m_forms.frmExpRic = create<TfrmExpRic>();
    m_forms.frmAnteprimaRic = create<TfrmAnteprimaRic>();
    m_forms.frmStampaRic = create<TfrmStampaRic>();
    m_forms.frmMenuRiepCosti = create<TfrmMenuRiepCosti>();
    m_forms.frmRiepCosti = create<TfrmRiepCosti>();
    m_forms.frmClienti = create<TfrmClienti>();
    m_forms.frmCodFisc = create<TfrmCodFisc>();
    m_forms.frmPartitaIva = create<TfrmPartitaIva>();
    m_forms.frmCarta = create<TfrmCarta>();
    m_forms.frmIban = create<TfrmIban>();
    m_forms.frmAllegaCartella = create<TfrmAllegaCartella>();
    m_forms.frmRicontatta = create<TfrmRicontatta>();
    m_forms.frmTrovaClienti = create<TfrmTrovaClienti>();
    m_forms.frmExpClienti = create<TfrmExpClienti>();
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
    // Temporary files a crash left behind are known by their names.
    RemoveTemporaryLeftovers(m_context.folder.path());
    RemoveTemporaryLeftovers(Attachments::Folder(m_context.folder));
    if (!m_allCreated)
        qApp->installEventFilter(this);
    m_forms.frmPassword->show();
}

bool Quorvane::eventFilter(QObject *watched, QEvent *event)
{
    // The others follow the login window's first paint; any earlier need
    // of one creates them through the context's access.
    if (event->type() == QEvent::Paint && watched == m_forms.frmPassword) {
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, &Quorvane::createTheOthers);
    }
    return false;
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
