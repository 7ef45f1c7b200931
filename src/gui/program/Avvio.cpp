/*
 * Builds the start menu: a title, three work-area columns (payers, receipts, summary), corner
 * pictures for info, help, website, credits and exit, and two backup buttons. Each column sends
 * the user to its work-area window, which it takes from the shared forms registry in the context,
 * and then hides the menu. The two backup handlers share one settings entry: the last folder a
 * backup was written to. Backup writes into that folder, and restore starts browsing there.
 * Closing this window ends the application, so leaving the menu for another window has to hide it
 * rather than close it.
 */
#include "gui/program/Avvio.h"

#include "core/backup/Backup.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/Profile.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Info.h"
#include "gui/program/Splash.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/summary/MenuRiepCosti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

namespace {

// Settings section and key that hold the folder of the last successful backup; both backup and
// restore read it to choose where their picker starts.
const QString kBackupSection = QStringLiteral("Copia di sicurezza");
const QString kBackupFolderKey = QStringLiteral("Cartella");
const QString kBackupAskOutputs = QStringLiteral(
    "Includere nella copia di sicurezza anche le esportazioni in Excel e i PDF delle ricevute?");
const QString kBackupDone = QStringLiteral("La copia di sicurezza è stata scritta in \"%1\" (%2 file).");
// Placeholders are filled in order: %1 the backup's date and time, %2 the total file count, %3 the
// newline-joined list of names shown.
const QString kRestoreAsk = QStringLiteral(
    "La copia di sicurezza del %1 contiene %2 file:\n\n%3\n\nPrima del ripristino i file attuali vengono salvati "
    "in una nuova copia di sicurezza accanto a questa. Ripristinare adesso?");
// %1 is the number of restored files and %2 the path of the copy made of the files as they were
// before the restore.
const QString kRestoreDone = QStringLiteral(
    "Sono stati ripristinati %1 file.\r\n\r\nI file di prima del ripristino sono nella copia \"%2\".");


using FormKit::kPanelHeight;
using FormKit::kPanelWidth;

// Texts for one work-area column. The three name fields become object names of its picture
// buttons, and the tab order below looks the button up by that name. The caption is both the
// button artwork text and the accessible name of all three pictures, and the key is bound to the
// button only.
struct Column
{
    const char *icon;
    const char *button;
    const char *info;
    Artwork::WorkArea area;
    const char *caption;
    const char *infoText;
    const char *key;
};

// The order must match the handler array in the constructor: entry i is wired to handler i and
// drawn at left 30 + i * 322.
const Column kColumns[] = {
    {"imgPagatori", "btnPagatori", "infPagatori", Artwork::WorkArea::Payers, "ARCHIVIO PAGATORI",
     "Memorizza i dati anagrafici dei pagatori e le causali di pagamento abituali per velocizzare "
     "l'emissione delle ricevute, e annota le questioni aperte per ricontattare i pagatori in seguito.", "Alt+P"},
    {"imgRicevute", "btnRicevute", "infRicevute", Artwork::WorkArea::Receipts, "EMISSIONE RICEVUTE",
     "Compila e stampa le ricevute in duplice copia su un foglio A4, con il logo della tua attività, le "
     "conserva in archivi annuali e trova subito una ricevuta con diversi filtri di ricerca.", "Alt+R"},
    {"imgRiepilogo", "btnRiepilogo", "infRiepilogo", Artwork::WorkArea::Summary, "RIEPILOGO INCASSI",
     "Mostra il riepilogo delle somme incassate in un qualsiasi intervallo dell'anno solare, se necessario "
     "solo quelle versate da un pagatore o per una causale.", "Alt+I"},
};

} // namespace

TfrmAvvio::TfrmAvvio(const AppContext &context)
    : m_context(context)
{
    Formats::Install();
    m_panel = FormKit::makeWorkArea(this, QStringLiteral("frmAvvio"), QStringLiteral(" Quorvane"));
    FormKit::setGradient(this, QColor(30, 80, 170), Qt::white);

    auto *imgTitolo = new QLabel(m_panel);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    // Centres the 826-pixel title across the panel; for example, a 1000-pixel-wide panel would put
    // its left edge at (1000 - 826) / 2 = 87.
    imgTitolo->setGeometry((kPanelWidth - 826) / 2, 14, 826, 67);
    imgTitolo->setPixmap(Artwork::programTitle(826, 67));

    auto *imgSottotitolo = new QLabel(m_panel);
    imgSottotitolo->setObjectName(QStringLiteral("imgSottotitolo"));
    imgSottotitolo->setGeometry(17, 90, 961, 22);
    Artwork::show(imgSottotitolo, Artwork::band(
        961, 22,
        QStringLiteral("Software per stampare ricevute generiche di pagamento, archiviare i dati anagrafici "
                       "dei pagatori e riepilogare gli incassi"),
        QColor(30, 80, 170), Qt::white, 9));

    using Handler = void (TfrmAvvio::*)();
    // Member-function pointers indexed like the column table, so each column's three pictures call
    // the same handler.
    const Handler columnHandlers[] = {&TfrmAvvio::imgPagatoriClick, &TfrmAvvio::imgRicevuteClick,
                                      &TfrmAvvio::imgRiepilogoClick};
    // Three passes, one per column, at left 30, 352 and 674. Within a column the icon sits at left
    // + 1, the button at left + 4 and the info box at left, with tops 126, 404 and 456.
    for (int i = 0; i < 3; ++i) {
        const Column &column = kColumns[i];
        const int left = 30 + i * 322;
        auto *icon = new PictureButton(QLatin1String(column.icon), Artwork::workAreaIcon(column.area, 288, 268),
                                       m_panel);
        icon->move(left + 1, 126);
        auto *button = new PictureButton(QLatin1String(column.button),
                                         Artwork::workAreaButton(QLatin1String(column.caption), 281, 42), m_panel);
        button->move(left + 4, 404);
        auto *info = new PictureButton(QLatin1String(column.info),
                                       Artwork::infoBox(QString::fromUtf8(column.infoText), 290, 105), m_panel);
        info->move(left, 456);
        // One entry, three pictures: the mouse presses any, the keyboard and
        // a screen reader the button, which takes the key.
        for (PictureButton *entry : {icon, button, info}) {
            entry->setAccessibleName(QLatin1String(column.caption));
            entry->setAccessibleDescription(QString::fromUtf8(column.infoText));
            connect(entry, &PictureButton::clicked, this, columnHandlers[i]);
        }
        icon->setMouseOnly();
        info->setMouseOnly();
        button->setKey(QKeySequence(QLatin1String(column.key)));
    }

    // The corner and footer pictures. Places are relative to the panel size so that the right-hand
    // and bottom pictures follow the panel's edges, and the names are the ones the tab-order loop
    // looks up.
    const struct
    {
        const char *name;
        QPixmap picture;
        QPoint place;
        Handler handler;
        const char *does; // its name for a screen reader
        const char *key;
    } pictures[] = {
        {"imgInfo", Artwork::icon(Artwork::Icon::Information, 30, 30), {12, 12}, &TfrmAvvio::imgInfoClick,
         "Informazioni sul programma", "Ctrl+I"},
        {"imgGuida", Artwork::icon(Artwork::Icon::Question, 29, 28), {kPanelWidth - 41, 12}, &TfrmAvvio::imgGuidaClick,
         "Guida", "F1"},
        {"imgSito",
         Artwork::band(961, 22, Artwork::kMaker + QStringLiteral("  -  ") + Artwork::kWebSite, QColor(235, 240, 250),
                       QColor(20, 40, 110), 9),
         {17, 610},
         &TfrmAvvio::imgSitoClick, "Sito web di Quorvane", "Ctrl+W"},
        {"imgCopyright", Artwork::icon(Artwork::Icon::Copyright, 23, 22), {12, kPanelHeight - 34},
         &TfrmAvvio::imgCopyrightClick, "Riconoscimenti", "Ctrl+K"},
        {"imgEsci", Artwork::icon(Artwork::Icon::Exit, 17, 18), {kPanelWidth - 29, kPanelHeight - 30},
         &TfrmAvvio::imgEsciClick, "Esci dal programma", "Ctrl+Q"},
    };
    // Unlike the column icons, each of these pictures gets both a shortcut and an accessible name
    // of its own.
    for (const auto &entry : pictures) {
        auto *picture = new PictureButton(QLatin1String(entry.name), entry.picture, m_panel);
        picture->move(entry.place);
        picture->setAccessibleName(QString::fromUtf8(entry.does));
        picture->setKey(QKeySequence(QLatin1String(entry.key)));
        connect(picture, &PictureButton::clicked, this, entry.handler);
    }
    // The two backup buttons are 200 wide and sit at half the width - 206 and half the width + 6.
    // They span [w/2 - 206, w/2 - 6] and [w/2 + 6, w/2 + 206], a pair centred on the panel with a
    // 12-pixel gap.
    const struct
    {
        const char *name;
        const char *caption;
        int x;
        Handler handler;
        const char *key;
        const char *does;
    } backups[] = {
        {"btnCopia", "Copia di sicurezza", kPanelWidth / 2 - 206, &TfrmAvvio::btnCopiaClick, "Ctrl+B",
         "Scrive in un file zip una copia di sicurezza di archivi, impostazioni, password, logo e allegati."},
        {"btnRipristina", "Ripristina copia", kPanelWidth / 2 + 6, &TfrmAvvio::btnRipristinaClick, "Ctrl+Shift+B",
         "Controlla una copia di sicurezza e rimette al loro posto i file che contiene."},
    };
    for (const auto &entry : backups) {
        auto *button = new QPushButton(QString::fromUtf8(entry.caption), m_panel);
        FormKit::plainButton(button);
        button->setObjectName(QLatin1String(entry.name));
        button->setGeometry(entry.x, 566, 200, 30);
        button->setToolTip(QString::fromUtf8(entry.does));
        button->setAccessibleDescription(QString::fromUtf8(entry.does));
        connect(button, &QPushButton::clicked, this, entry.handler);
        // The window-level shortcut clicks the button only while it is enabled and visible, so the
        // key and the mouse go through the same clicked signal and the key cannot fire a button
        // the user could not press.
        bindWindowKey(button, QKeySequence(QLatin1String(entry.key)), [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    }
    // Tab goes as the menu reads: the corner pictures at the top, the three
    // entries, the backups, then the foot.
    QWidget *previous = nullptr;
    // Walks the object names set above and chains each widget to the next one. The names must stay
    // in step with those tables, because the lookup is by name on the panel.
    for (const char *name : {"imgInfo", "imgGuida", "btnPagatori", "btnRicevute", "btnRiepilogo", "btnCopia",
                             "btnRipristina", "imgSito", "imgCopyright", "imgEsci"}) {
        QWidget *next = m_panel->findChild<QWidget *>(QLatin1String(name));
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    // The menu opens on its first entry, not on the corner picture.
    m_panel->findChild<QWidget *>(QStringLiteral("btnPagatori"))->setFocus();
}


// Any close, including the exit picture, stops the whole application once the base handler has
// run, so other forms do not keep the program alive.
void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    QApplication::quit();
}

// The target window is shown first and the menu is then hidden, not closed, because closing the
// menu would quit the application.
void TfrmAvvio::imgPagatoriClick()
{
    m_context.forms->frmClienti->show();
    hide();
}

void TfrmAvvio::imgRiepilogoClick()
{
    m_context.forms->frmMenuRiepCosti->show();
    hide();
}

void TfrmAvvio::imgRicevuteClick()
{
    m_context.forms->frmMenuRicevute->show();
    hide();
}
// Picks a destination folder, starting at the remembered one or at the home folder when none is
// stored. An empty result means the user cancelled, and nothing is written.
void TfrmAvvio::btnCopiaClick()
{
    const Profile settings(m_context.folder.settingsFile());
    const QString last = settings.Read(kBackupSection, kBackupFolderKey);
    const QString folder = Messages::ChooseFolder(this, QStringLiteral("Cartella della copia di sicurezza"),
                                                  last.isEmpty() ? QDir::homePath() : last);
    if (folder.isEmpty())
        return;
    Backup::Options options;
    // The yes or no answer decides only whether exports and receipt PDFs are packed as well.
    options.withOutputs = Messages::Ask(this, kBackupAskOutputs);
    // The current time is passed in rather than read inside the backup code; the written result
    // carries the zip path and its file count, or an error text.
    const Backup::Written written = Backup::Write(m_context.folder, folder, Clock::now(), options);
    if (!written.ok) {
        Messages::Error(this, written.error);
        return;
    }
    // Remembered only once it served; a failure to remember loses no backup.
    settings.Write(kBackupSection, kBackupFolderKey, folder);
    // %1 becomes the zip path with the platform's separators and %2 the number of files written.
    Messages::Information(this, kBackupDone.arg(QDir::toNativeSeparators(written.path)).arg(written.files));
}

// Picks a zip, checks it, shows what it holds and its date, asks for confirmation, then restores
// it. Each failure shows the error and stops before the next step.
void TfrmAvvio::btnRipristinaClick()
{
    const Profile settings(m_context.folder.settingsFile());
    const QString zip = Messages::ChooseFile(this, QStringLiteral("Copia di sicurezza da ripristinare"),
                                             QStringLiteral("Copie di sicurezza (Quorvane-copia-*.zip);;Tutti i file (*)"),
                                             settings.Read(kBackupSection, kBackupFolderKey));
    if (zip.isEmpty())
        return;
    // The zip is inspected before the user is asked, so an unreadable or mismatched backup is
    // rejected before any file on disk is touched.
    const Backup::Contents contents = Backup::Inspect(zip);
    if (!contents.ok) {
        Messages::Error(this, contents.error);
        return;
    }
    // At most 15 names are listed; for example, 40 files show 15 names followed by "... e altri
    // 25".
    QStringList shown = contents.files.mid(0, 15);
    if (contents.files.size() > shown.size())
        shown.append(QStringLiteral("... e altri %1").arg(contents.files.size() - shown.size()));
    // An invalid creation time shows the unknown-date text instead of a formatted date and an
    // HH:mm time.
    const QString made = contents.made.isValid() ? Formats::FormatDate(contents.made.date()) + QLatin1Char(' ')
                                                       + contents.made.time().toString(QStringLiteral("HH:mm"))
                                                 : QStringLiteral("data sconosciuta");
    if (!Messages::Ask(this, kRestoreAsk.arg(made).arg(contents.files.size()).arg(shown.join(QStringLiteral("\n")))))
        return;
    // The restore gets its own timestamp for the safety copy of the current files, and reports
    // that copy's path back.
    const Backup::Restored restored = Backup::Restore(m_context.folder, zip, Clock::now());
    if (!restored.ok) {
        Messages::Error(this, restored.error);
        return;
    }
    Messages::Information(this, kRestoreDone.arg(restored.files).arg(QDir::toNativeSeparators(restored.safetyCopy)));
}

void TfrmAvvio::imgGuidaClick()
{
    ShowHelp(m_context, this, QStringLiteral("Uno sguardo a Quorvane."), OverviewHelpText());
}

void TfrmAvvio::imgInfoClick()
{
    // The empty callback means nothing runs after the modal dialog returns; the same holds for the
    // credits dialog below.
    FormKit::openModal(std::make_unique<TfrmInfo>(m_context, this), [](TfrmInfo &) {});
}

void TfrmAvvio::imgCopyrightClick()
{
    FormKit::openModal(std::make_unique<TfrmSplash>(m_context, this), [](TfrmSplash &) {});
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(Artwork::kWebSite);
}

// Goes through close() so the quit in closeEvent runs exactly as it does for the window's own
// close button.
void TfrmAvvio::imgEsciClick()
{
    close();
}
