/*
 * Tests the receipt editor TfrmRicevuta as the user reaches it: through the start menu and the
 * year window of a Quorvane program built on a temporary folder. The tests also cover the
 * numbering window, the numbering check, the payer import, and the editor's PDF and mail actions.
 * The clock is fixed at 12/12/2026, so the proposed year (archive 2026.ric) and today's date are
 * known. DesktopLog records messages, opened files and launched programs, and hands out queued
 * answers and picks. Most tests call openYear, then drive the editor by object name through click,
 * type, field and label, and check the archive with separate ReceiptArchive instances through
 * count and stored. One test runs this same executable again in a private mount namespace where
 * the program folder is read-only; main then runs ReadOnlyFolderWorker instead.
 */
#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/base/Profile.h"
#include "core/receipts/ReceiptRules.h"
#include "gui/kit/Messages.h"
#include "gui/program/Avvio.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/receipts/Numerazione.h"
#include "gui/receipts/ReceiptTexts.h"
#include "gui/receipts/Ricevuta.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/Records.h"
#include "support/UserActions.h"
#include "support/Worker.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// The editor shows this text both as an Error (New and browsing) and as a Warning (Save), so tests
// check the kind separately from the text.
const QString kArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.");

using Records::receipt;
} // namespace

// Members are protected so that ReadOnlyFolderWorker can rebuild the program on another folder.
class TestRicevuta : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A fresh program per test, so forms and their state never carry over.
    std::unique_ptr<Quorvane> m_program;
    std::unique_ptr<DesktopLog> m_log;
    // Belongs to the program's forms. Whenever m_program is recreated, this must be taken again
    // from the new program's forms.
    TfrmRicevuta *m_editor = nullptr;

    QString archivePath() const { return m_dir->filePath(QStringLiteral("2026.ric")); }
    // Uses qFatal because a helper that returns a value cannot use QVERIFY; a missing field stops
    // the run rather than leading to a null dereference.
    QLineEdit *field(const char *name) const
    {
        auto *f = m_editor->findChild<QLineEdit *>(QLatin1String(name));
        if (!f)
            qFatal("no field %s", name);
        return f;
    }
    // Has no null check, so a wrong label name crashes the run.
    QString label(const char *name) const { return m_editor->findChild<QLabel *>(QLatin1String(name))->text(); }
    void click(const char *name)
    {
        QWidget *w = m_editor->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Clears by select-all and Backspace, then types key by key. The field's character filters and
    // change handlers then run exactly as they do for a user.
    void type(const char *name, const QString &text)
    {
        QLineEdit *f = field(name);
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }
    // Receipts are numbered 1 to the given count, in order.
    void fillArchive(int receipts)
    {
        ReceiptArchive archive(archivePath());
        QVERIFY(archive.Open());
        for (int i = 1; i <= receipts; ++i)
            QVERIFY(archive.Append(receipt(QString::number(i))));
        archive.Close();
    }
    // Gives -1 when the archive cannot be opened or counted, which no real count can equal.
    qint64 count()
    {
        ReceiptArchive archive(archivePath());
        qint64 n = -1;
        if (!archive.Open() || !archive.Count(&n))
            return -1;
        archive.Close();
        return n;
    }
    // Positions start at 1. If the archive cannot be opened, the result is a default record, whose
    // fields compare as empty.
    TSchedaRicevuta stored(qint64 number)
    {
        ReceiptArchive archive(archivePath());
        TSchedaRicevuta r;
        if (archive.Open())
            archive.Read(number, &r);
        archive.Close();
        return r;
    }
    // Goes through the start menu and the year window, checking each hand-over: the window left
    // behind hides, and the year field holds 2026 from the fixed clock. It ends with the editor
    // active, which the keyboard tests need.
    void openYear()
    {
        TfrmMenuRicevute *years = m_program->forms().frmMenuRicevute;
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        QWidget *entry = menu->findChild<QWidget *>(QStringLiteral("btnRicevute"));
        QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, entry->rect().center());
        QVERIFY(years->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(years->findChild<QLineEdit *>(QStringLiteral("txtAnnoPreventivi"))->text(), QStringLiteral("2026"));
        QWidget *open = years->findChild<QWidget *>(QStringLiteral("btnApriPreventivi"));
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(m_editor->isVisible());
        QVERIFY(!years->isVisible());
        m_editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_editor));
    }

private slots:
    void initTestCase()
    {
        // Fixes "now" for every test, which gives the year 2026 and the date 12/12/2026 expected
        // below.
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); });
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        // Quorvane.ini and the archives live in this folder.
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
        m_editor = m_program->forms().frmRicevuta;
    }

    void cleanup()
    {
        // The program is destroyed before the log, so whatever it reports while closing still
        // reaches the log.
        m_program.reset();
        m_log.reset();
    }

    // Opening a year does not create the archive; the number field stays empty until New proposes
    // one.
    void yearSelectionOpensTheEditorOnThatYear()
    {
        openYear();
        QCOMPARE(m_editor->archivePath(), archivePath());
        QCOMPARE(m_editor->windowTitle(), QStringLiteral(" Quorvane - Archivio ricevute anno 2026"));
        QCOMPARE(field("txtData")->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(field("txtNumRic")->text(), QString());
        QVERIFY(!QFile::exists(archivePath()));
    }

    // The year field accepts only digits: typing "2a0x" leaves "20". Two digits are refused with a
    // warning, and the year window stays open. Closing it brings back the start menu.
    void yearNeedsFourDigits()
    {
        TfrmMenuRicevute *years = m_program->forms().frmMenuRicevute;
        years->show();
        auto *year = years->findChild<QLineEdit *>(QStringLiteral("txtAnnoPreventivi"));
        year->selectAll();
        QTest::keyClicks(year, QStringLiteral("2a0x"));
        QCOMPARE(year->text(), QStringLiteral("20"));
        QTest::mouseClick(years->findChild<QWidget *>(QStringLiteral("btnApriPreventivi")), Qt::LeftButton);
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.at(0).text, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QVERIFY(years->isVisible());
        years->close();
        QVERIFY(m_program->forms().frmAvvio->isVisible());
    }

    void newProposesStartPlusCount_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("receipts");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty archive, no settings") << QString() << 0 << "1";
        QTest::newRow("start 100, five receipts") << "100" << 5 << "105";
        QTest::newRow("start 0") << "0" << 0 << "0";
    }
    // The proposed number is the Inizio setting plus the number of stored receipts. For example,
    // start 100 with five receipts gives 105. Without a setting an empty archive gives 1, while a
    // start of 0 is kept as 0. New also creates the archive file.
    void newProposesStartPlusCount()
    {
        QFETCH(QString, start);
        QFETCH(int, receipts);
        QFETCH(QString, proposed);
        if (!start.isEmpty())
            Profile(m_dir->filePath(QStringLiteral("Quorvane.ini"))).Write(QStringLiteral("Numerazione Ricevute"),
                                                                         QStringLiteral("Inizio"), start);
        fillArchive(receipts);
        openYear();
        click("cmdNuovo");
        QCOMPARE(field("txtNumRic")->text(), proposed);
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(label("txtIntero"), QStringLiteral("0,00"));
        QVERIFY(QFile::exists(archivePath()));
        QVERIFY(m_log->messages.isEmpty());
    }

    // Saving first normalises the amount (euros "0", cents "00", total "0,00", no words). It then
    // checks fields in a fixed order, and each failure gives one warning and moves focus to the
    // field at fault. Each step fills in one more field, so the next check in the order is
    // reached. "31/02/2021" fails as a date that does not exist, while "1/2/2021" passes. Nothing
    // is ever stored.
    void saveNormalisesThenChecksInOrder()
    {
        openYear();
        field("txtData")->clear();
        field("txtPagatore01")->clear();
        field("txtCents")->clear();
        click("cmdSalva");
        QCOMPARE(field("txtImporto")->text(), QStringLiteral("0"));
        QCOMPARE(field("txtCents")->text(), QStringLiteral("00"));
        QCOMPARE(label("txtIntero"), QStringLiteral("0,00"));
        QCOMPARE(label("txtImpLettere"), QString());

        const struct
        {
            const char *fill;
            QString value;
            QString message;
            const char *focus;
        } steps[] = {
            {nullptr, {}, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il numero progressivo della ricevuta."), "txtNumRic"},
            {"txtNumRic", QStringLiteral("7"), QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di emissione della ricevuta."), "txtData"},
            {"txtData", QStringLiteral("31/02/2021"), QStringLiteral("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/anno."), "txtData"},
            {"txtData", QStringLiteral("1/2/2021"), QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del Pagatore."), "txtPagatore01"},
            {"txtPagatore01", QStringLiteral("Mario Rossi"), QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la causale del pagamento."), "txtCausale01"},
        };
        for (const auto &step : steps) {
            if (step.fill)
                type(step.fill, step.value);
            m_log->messages.clear();
            click("cmdSalva");
            QCOMPARE(m_log->messages.size(), 1);
            QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
            QCOMPARE(m_log->messages.at(0).text, step.message);
            QCOMPARE(QApplication::focusWidget(), field(step.focus));
        }
        QCOMPARE(count(), 0);
    }

    // The first save appends and shows position 1; the second save overwrites, so the count stays
    // 1. Typing "12x0" keeps only the digits "120", and the words are written in capitals. The
    // cents "5" become "50" on saving, giving the total "120,50".
    void saveAppendsOnceThenOverwrites()
    {
        openYear();
        click("cmdNuovo");
        type("txtPagatore01", QStringLiteral("  Mario Rossi  "));
        type("txtCausale01", QStringLiteral("Lezioni di piano"));
        type("txtData", QStringLiteral("1/2/2021"));
        type("txtImporto", QStringLiteral("12x0"));
        QCOMPARE(field("txtImporto")->text(), QStringLiteral("120"));
        QCOMPARE(label("txtImpLettere"), QStringLiteral("CENTOVENTI"));
        type("txtCents", QStringLiteral("5"));
        QCOMPARE(label("txtCentLettere"), QStringLiteral("5"));
        type("txtRicevente01", QStringLiteral("Studio Bianchi"));
        m_log->messages.clear();
        click("cmdSalva");
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Information);
        // 120,50 euro: past 77,47, the revenue stamp is recalled.
        const QString stamp = QStringLiteral("\r\n\r\nPromemoria: per le ricevute esenti da IVA di importo superiore a "
                                             "77,47 euro è dovuta una marca da bollo da 2,00 euro.");
        QCOMPARE(m_log->messages.at(0).text, QStringLiteral("La scheda corrente è stata inserita in archivio.") + stamp);
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        QCOMPARE(field("txtCents")->text(), QStringLiteral("50"));
        QCOMPARE(label("txtIntero"), QStringLiteral("120,50"));

        // The record's bytes at the field offsets.
        QFile file(archivePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 1528);
        // Reads the length byte at the offset, then that many bytes after it.
        const auto at = [&bytes](int offset) { return bytes.mid(offset + 1, quint8(bytes.at(offset))); };
        QCOMPARE(at(0), QByteArray("1"));
        QCOMPARE(at(31), QByteArray("1/2/2021"));
        QCOMPARE(at(42), QByteArray("120"));
        QCOMPARE(at(51), QByteArray("50"));
        QCOMPARE(at(54), QByteArray("CENTOVENTI"));
        QCOMPARE(at(305), QByteArray("50"));
        QCOMPARE(at(308), QByteArray("120,50"));
        QCOMPARE(at(320), QByteArray("Studio Bianchi"));
        QCOMPARE(at(524), QByteArray("Mario Rossi"));
        QCOMPARE(at(1026), QByteArray("Lezioni di piano"));

        type("txtCausale02", QStringLiteral("mese di gennaio"));
        m_log->messages.clear();
        click("cmdSalva");
        QCOMPARE(m_log->messages.at(0).text,
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.") + stamp);
        QCOMPARE(count(), 1);
        QCOMPARE(stored(1).Causale02, QStringLiteral("mese di gennaio"));
    }

    // Crea PDF asks to save a new receipt first, then writes the sheet as
    // printed into the folder PDF and opens it; Invia per e-mail hands that
    // PDF to the mail program, with the one payer card's address.
    void pdfAndMailOfTheReceiptShown()
    {
        {
            PayerFile payers(PayerFilePath(m_dir->path() + QLatin1Char('/')));
            QVERIFY(payers.Open());
            TSchedaPagatore card;
            card.Cliente = QStringLiteral("Mario Rossi");
            card.Email = QStringLiteral("mario.rossi@example.it");
            QVERIFY(payers.Append(card));
        }
        openYear();
        click("cmdNuovo");
        type("txtPagatore01", QStringLiteral("Mario Rossi"));
        type("txtCausale01", QStringLiteral("Lezioni di piano"));
        type("txtData", QStringLiteral("05/03/2026"));
        type("txtImporto", QStringLiteral("50"));
        m_log->messages.clear();
        // Answering no to saving first leaves nothing stored and no PDF opened. The shortcut is
        // Ctrl+Shift+E.
        m_log->answers = {false};
        QTest::keyClick(m_editor, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_log->texts(), QStringList{ReceiptTexts::kPdfNeedsSaved});
        QCOMPARE(count(), 0);
        QVERIFY(m_log->opened.isEmpty());

        m_log->messages.clear();
        QTest::keyClick(m_editor, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(count(), 1);
        // The slashes of the date become dashes in the file name, inside the PDF folder of the
        // program folder.
        const QString pdf = m_dir->filePath(QStringLiteral("PDF/Ricevuta 1 del 05-03-2026.pdf"));
        QCOMPARE(m_log->opened, QStringList{pdf});
        // A size over 1000 bytes only checks that a real document was written.
        QVERIFY(QFileInfo(pdf).size() > 1000);

        UserActions::click(m_editor, "cmdEmail");
        QCOMPARE(m_log->launched.size(), 1);
        QCOMPARE(m_log->launched.at(0),
                 (QStringList{"xdg-email", "--attach", pdf, "--subject", "Ricevuta n. 1 del 05/03/2026",
                              "mario.rossi@example.it"}));
        // With no mail program available, Ctrl+Shift+M shows a message that names the PDF instead
        // of launching anything.
        m_log->programsInstalled = false;
        m_log->messages.clear();
        QTest::keyClick(m_editor, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_log->texts(), QStringList{ReceiptTexts::kNoMailProgram.arg(pdf)});
    }

    // The reminder shows in the status line as the amount passes 77,47 euro,
    // and goes away with the setting off.
    void stampDutyReminderFollowsTheAmount()
    {
        openYear();
        click("cmdNuovo");
        // The pointer rests on the sheet, where no hover text shows.
        QWidget *sheet = m_editor->findChild<QWidget *>(QStringLiteral("shpFoglio"));
        UserActions::pointAt(sheet, {sheet->width() - 4, sheet->height() - 4});
        type("txtImporto", QStringLiteral("77"));
        type("txtCents", QStringLiteral("47"));
        QCOMPARE(label("panInfo"), QString());
        type("txtCents", QStringLiteral("48"));
        QCOMPARE(label("panInfo"), ReceiptRules::kStampDutyReminder);
        type("txtImporto", QStringLiteral("12"));
        QCOMPARE(label("panInfo"), QString());
        QVERIFY(Profile(m_dir->filePath(QStringLiteral("Quorvane.ini")))
                    .Write(ReceiptRules::kStampDutySection, ReceiptRules::kStampDutyKey, QStringLiteral("0")));
        type("txtImporto", QStringLiteral("500"));
        QCOMPARE(label("panInfo"), QString());
    }

    // The year window's numbering check lists the gap and the repeat; Enter
    // on a line opens its receipt in the editor of that year.
    void numberingCheckOpensTheReceiptOfALine()
    {
        {
            ReceiptArchive archive(archivePath());
            QVERIFY(archive.Open());
            for (const char *number : {"1", "2", "4", "4"})
                QVERIFY(archive.Append(receipt(QString::fromLatin1(number))));
        }
        TfrmMenuRicevute *years = m_program->forms().frmMenuRicevute;
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        UserActions::click(menu, "btnRicevute");
        QVERIFY(years->isVisible());
        QStringList shown;
        bool opened = false;
        // Runs when the check window opens as a modal. Its loop only ends when the window closes,
        // so the list has to be read and driven from inside this callback.
        UserActions::onNextModal([&](QWidget *check) {
            opened = true;
            QCOMPARE(check->objectName(), QStringLiteral("frmVerificaNumerazione"));
            auto *list = check->findChild<QListView *>(QStringLiteral("lstRecords"));
            QTRY_COMPARE(QApplication::focusWidget(), list);
            for (int row = 0; row < list->model()->rowCount(); ++row)
                shown.append(list->model()->index(row, 0).data().toString());
            UserActions::key(Qt::Key_Down);
            UserActions::key(Qt::Key_Return);
            QTRY_VERIFY(!check->isVisible());
        });
        UserActions::click(years, "btnVerifica");
        QVERIFY(opened);
        QCOMPARE(shown, (QStringList{"N. 3: mancante", "N. 4: ripetuto (2 ricevute)"}));
        QVERIFY(m_editor->isVisible());
        QCOMPARE(label("lblPosizione"), QStringLiteral("3"));
        QCOMPARE(field("txtNumRic")->text(), QStringLiteral("4"));
    }

    // A receipt another copy saved after it was shown here is not
    // overwritten unasked: Annulla keeps the other copy's, Sovrascrivi ours.
    void aReceiptChangedByAnotherCopyIsNotOverwrittenUnasked()
    {
        fillArchive(2);
        openYear();
        click("cmdUltimo");
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        {
            ReceiptArchive other(archivePath());
            QVERIFY(other.Open());
            TSchedaRicevuta changed = receipt(QStringLiteral("2"));
            changed.Causale01 = QStringLiteral("Cambiata altrove");
            QVERIFY(other.Overwrite(2, changed));
        }
        type("txtCausale02", QStringLiteral("mese di marzo"));
        m_log->messages.clear();
        click("cmdSalva");
        QCOMPARE(m_log->texts(), QStringList{ReceiptTexts::kChangedElsewhere});
        QCOMPARE(stored(2).Causale01, QStringLiteral("Cambiata altrove"));
        m_log->messages.clear();
        m_log->picks = {0};
        click("cmdSalva");
        QCOMPARE(m_log->texts().value(0), ReceiptTexts::kChangedElsewhere);
        QVERIFY(m_log->texts().value(1).startsWith(ReceiptTexts::kSavedChanges));
        QCOMPARE(stored(2).Causale02, QStringLiteral("mese di marzo"));
        QCOMPARE(count(), 2);
    }

    // A journal beside the archive that is not its own (here a link to a
    // file elsewhere) is set aside, and the user is told, whatever the step
    // that opened the archive; the receipts and the file elsewhere stay.
    void aForeignJournalIsSetAsideAndTold()
    {
        fillArchive(2);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString elsewhere = outside.filePath(QStringLiteral("importante.txt"));
        {
            QFile file(elsewhere);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("non del programma");
        }
        // In place of the spent journal the two saves left.
        QVERIFY(QFile::remove(archivePath() + QStringLiteral(".journal")));
        QVERIFY(QFile::link(elsewhere, archivePath() + QStringLiteral(".journal")));
        openYear();
        m_log->messages.clear();
        click("cmdUltimo");
        // The warning may arrive after the click returns, hence the wait.
        QTRY_COMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QVERIFY2(m_log->messages.at(0).text.contains(QStringLiteral("2026.ric.journal.scartato")),
                 qPrintable(m_log->messages.at(0).text));
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        type("txtCausale02", QStringLiteral("mese di aprile"));
        click("cmdSalva");
        QCOMPARE(stored(2).Causale02, QStringLiteral("mese di aprile"));
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("non del programma"));
    }

    // Records added after the year was opened are seen by the next action, since each action reads
    // the archive again. Forward and back stop silently at the last and first record. After New,
    // with no position, back goes to position 1.
    void browsingAtTheEndsSaysNothing()
    {
        openYear();
        click("cmdPrimo");
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).text, QStringLiteral("L'archivio non contiene nessuna ricevuta."));
        m_log->messages.clear();

        fillArchive(3);
        click("cmdAvanti");
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        QCOMPARE(field("txtNumRic")->text(), QStringLiteral("1"));
        click("cmdIndietro");
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        click("cmdUltimo");
        QCOMPARE(label("lblPosizione"), QStringLiteral("3"));
        QCOMPARE(field("txtRicevente01")->text(), QStringLiteral("Ditta 3"));
        click("cmdAvanti");
        QCOMPARE(label("lblPosizione"), QStringLiteral("3"));
        click("cmdIndietro");
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("Pagatore 2"));
        QVERIFY(m_log->messages.isEmpty());

        click("cmdNuovo");
        click("cmdIndietro");
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
    }

    // Duplicating with no record shown gives a warning. From a shown record, it copies the payer
    // and other fields, clears the number and position, and sets today's date. Saving the copy is
    // refused for the missing number, so the count stays 2.
    void duplicateThenSaveWithoutNumberIsRefused()
    {
        fillArchive(2);
        openYear();
        click("cmdDuplica");
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QVERIFY(m_log->messages.at(0).text.startsWith(QStringLiteral("Attenzione: questa funzione serve a duplicare")));
        click("cmdUltimo");
        m_log->messages.clear();
        click("cmdDuplica");
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Information);
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(field("txtNumRic")->text(), QString());
        QCOMPARE(field("txtData")->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("Pagatore 2"));
        m_log->messages.clear();
        click("cmdSalva");
        QCOMPARE(m_log->messages.at(0).text, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il numero progressivo della ricevuta."));
        QCOMPARE(count(), 2);
    }

    // Each stop puts the pointer over one place in turn; the status line must show that control's
    // hover text, or nothing over the background shapes and panels. Over a text field, the line
    // keeps the empty text left by the stop before it.
    void statusLineFollowsTheMouse()
    {
        openYear();
        QWidget *toolbar = m_editor->findChild<QWidget *>(QStringLiteral("shpPulsanti"));
        QWidget *sheet = m_editor->findChild<QWidget *>(QStringLiteral("shpFoglio"));
        QWidget *panel = m_editor->findChild<QWidget *>(QStringLiteral("panContainer"));
        const auto control = [this](const char *name) { return UserActions::find(m_editor, name); };
        struct Stop
        {
            QWidget *under;
            QPoint point;
            QString shown;
        };
        const QList<Stop> stops = {
            {control("cmdSalva"), {-1, -1}, QStringLiteral("Salva o aggiorna la ricevuta corrente.")},
            // Back to the white box under the buttons, between two of them.
            {toolbar, {toolbar->width() - 4, 3}, QString()},
            {control("cmdLogo"), {-1, -1}, QStringLiteral("Carica il logo della Ditta del beneficiario.")},
            {sheet, {sheet->width() - 4, sheet->height() - 4}, QString()},
            {control("cmdEsci"), {-1, -1}, QStringLiteral("Esci da questo ambiente di lavoro.")},
            {panel, {4, panel->height() / 2}, QString()},
            {control("cmdNuovo"), {-1, -1},
             QStringLiteral("Prepara la schermata per l'emissione di una nuova ricevuta.")},
            {control("bkgLettere"), {2, 2}, QString()},
            // Over a text field the line stays as it was.
            {control("txtPagatore01"), {-1, -1}, QString()},
        };
        for (const Stop &stop : stops) {
            UserActions::pointAt(stop.under, stop.point);
            // A real window system hands the crossing over in its own time.
            QTRY_COMPARE(label("panInfo"), stop.shown);
        }
    }

    // A typed payer survives minimising and maximising, and the next save stores it over record 2.
    // The year window keeps a typed year in the same way.
    void restoringAfterMinimisingKeepsTheWork()
    {
        fillArchive(2);
        openYear();
        click("cmdUltimo");
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        type("txtPagatore01", QStringLiteral("Mario Rossi"));

        m_editor->showMinimized();
        QTRY_VERIFY(m_editor->isMinimized());
        m_editor->showMaximized();
        QTRY_VERIFY(!m_editor->isMinimized());

        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("Mario Rossi"));
        QCOMPARE(field("txtNumRic")->text(), QStringLiteral("2"));
        QCOMPARE(label("lblPosizione"), QStringLiteral("2"));
        click("cmdSalva");
        QCOMPARE(count(), 2);
        QCOMPARE(stored(2).Pagatore01, QStringLiteral("Mario Rossi"));

        // The year selection keeps a typed year the same way.
        m_editor->close();
        QWidget *menu = m_program->forms().frmAvvio;
        UserActions::click(menu, "btnRicevute");
        TfrmMenuRicevute *years = m_program->forms().frmMenuRicevute;
        UserActions::type(years, "txtAnnoPreventivi", QStringLiteral("2019"));
        years->showMinimized();
        QTRY_VERIFY(years->isMinimized());
        years->showMaximized();
        QTRY_VERIFY(!years->isMinimized());
        QCOMPARE(UserActions::find<QLineEdit>(years, "txtAnnoPreventivi")->text(), QStringLiteral("2019"));
    }

    // A pasted line break becomes one space and a tab is dropped. Characters outside Windows-1252
    // are refused with a note in the status line, while è and € are kept. On closing, Quorvane.ini
    // is written with CR LF endings only, five lines in all, including the pasted receiver line.
    void textFieldsKeepOnlyWhatTheFilesStore()
    {
        openYear();
        QLineEdit *line = field("txtRicevente01");
        line->setFocus(Qt::MouseFocusReason);
        QGuiApplication::clipboard()->setText(QStringLiteral("Studio Rossi\r\nVia Roma 1\tint. 2"));
        UserActions::press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), QStringLiteral("Studio Rossi Via Roma 1int. 2"));

        // A character the Windows-1252 files cannot hold is not inserted, and the user is told.
        UserActions::keys(field("txtPagatore01"), QStringLiteral("Ło ş"));
        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("o "));
        QVERIFY2(label("panInfo").contains(QStringLiteral("non può essere archiviato")), qPrintable(label("panInfo")));
        UserActions::keys(field("txtPagatore01"), QStringLiteral("è €"));
        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("o è €"));

        m_editor->close();
        QFile ini(m_dir->filePath(QStringLiteral("Quorvane.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        QVERIFY2(bytes.contains("Rigo 1=Studio Rossi Via Roma 1int. 2\r\nRigo 2="), bytes.constData());
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 5);
    }

    // Tab from the date visits the receiver lines, payer lines, reason lines, amount and cents in
    // that order. From the year field, two presses of Return open the editor.
    void tabFollowsTheFieldsAndEnterPressesButtons()
    {
        openYear();
        field("txtData")->setFocus(Qt::MouseFocusReason);
        const char *tabs[] = {"txtRicevente01", "txtRicevente02", "txtRicevente03", "txtRicevente04",
                              "txtPagatore01", "txtPagatore02", "txtCausale01", "txtCausale02", "txtImporto", "txtCents"};
        for (const char *name : tabs) {
            UserActions::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
        }

        // Enter, Enter in the year field opens the year.
        m_editor->close();
        UserActions::click(m_program->forms().frmAvvio, "btnRicevute");
        TfrmMenuRicevute *years = m_program->forms().frmMenuRicevute;
        QTRY_COMPARE(QApplication::focusWidget(), UserActions::find(years, "txtAnnoPreventivi"));
        UserActions::press(Qt::Key_Return);
        UserActions::press(Qt::Key_Return);
        QVERIFY(m_editor->isVisible());
        QVERIFY(!years->isVisible());
    }

    // Leaving the cents pads one digit with a zero on the right and fills empty cents with "00";
    // two digits stay. The cents in words follow the same text.
    void centsAreCompletedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("one digit") << "5" << "50";
        QTest::newRow("empty") << "" << "00";
        QTest::newRow("two digits") << "07" << "07";
    }
    void centsAreCompletedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        openYear();
        type("txtCents", typed);
        field("txtData")->setFocus();
        QCOMPARE(field("txtCents")->text(), left);
        QCOMPARE(label("txtCentLettere"), left);
    }

    // Enter into a field that holds a text selects it, as Tab does, so what
    // is typed next replaces it: the cents "00" and today's date.
    void enterSelectsTheFieldItComesTo()
    {
        openYear();
        click("cmdNuovo");
        type("txtPagatore01", QStringLiteral("Mario Rossi"));
        type("txtCausale01", QStringLiteral("Lezioni di piano"));
        type("txtRicevente01", QStringLiteral("Studio Bianchi"));
        UserActions::clickAt(field("txtImporto"));
        UserActions::typeText(QStringLiteral("1250"));
        UserActions::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field("txtCents"));
        QCOMPARE(field("txtCents")->selectedText(), QStringLiteral("00"));
        UserActions::typeText(QStringLiteral("50"));
        QCOMPARE(field("txtCents")->text(), QStringLiteral("50"));

        UserActions::clickAt(field("txtNumRic"));
        UserActions::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field("txtData"));
        UserActions::typeText(QStringLiteral("03/04/2026"));
        QCOMPARE(field("txtData")->text(), QStringLiteral("03/04/2026"));

        click("cmdSalva");
        QCOMPARE(stored(1).Intero, QStringLiteral("1250,50"));
        QCOMPARE(stored(1).Cents, QStringLiteral("50"));
        QCOMPARE(stored(1).Data, QStringLiteral("03/04/2026"));
    }

    // A comma or a full stop in the euros goes on to the cents, so an
    // amount typed as it is written lands whole.
    void decimalSeparatorMovesToTheCents_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("euros");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<QString>("total");
        QTest::newRow("comma") << "12,50" << "12" << "50" << "12,50";
        QTest::newRow("full stop") << "7.05" << "7" << "05" << "7,05";
        QTest::newRow("one cent digit") << "300,5" << "300" << "50" << "300,50";
        QTest::newRow("no separator") << "1250" << "1250" << "00" << "1250,00";
    }
    void decimalSeparatorMovesToTheCents()
    {
        QFETCH(QString, typed);
        QFETCH(QString, euros);
        QFETCH(QString, cents);
        QFETCH(QString, total);
        openYear();
        click("cmdNuovo");
        type("txtPagatore01", QStringLiteral("Mario Rossi"));
        type("txtCausale01", QStringLiteral("Lezioni di piano"));
        type("txtRicevente01", QStringLiteral("Studio Bianchi"));
        UserActions::clickAt(field("txtImporto"));
        UserActions::typeText(typed);
        QCOMPARE(field("txtImporto")->text(), euros);
        click("cmdSalva");
        QCOMPARE(field("txtCents")->text(), cents);
        QCOMPARE(stored(1).Importo, euros);
        QCOMPARE(stored(1).Intero, total);
    }

    // Keys that insert nothing pass the digit filter: End after a click at
    // the start of a loaded amount writes at its end; selections and copy work.
    void editingKeysWorkInDigitFields()
    {
        fillArchive(1);
        openYear();
        click("cmdUltimo");
        QLineEdit *importo = field("txtImporto");
        QCOMPARE(importo->text(), QStringLiteral("10"));
        // The amount is right-aligned: a click left of it puts the cursor at its start.
        UserActions::clickAt(importo, QPoint(4, importo->height() / 2));
        QCOMPARE(importo->cursorPosition(), 0);
        UserActions::key(Qt::Key_End);
        UserActions::typeText(QStringLiteral("05"));
        QCOMPARE(importo->text(), QStringLiteral("1005"));
        UserActions::key(Qt::Key_Home);
        UserActions::key(Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(importo->selectedText(), QStringLiteral("1005"));
        UserActions::key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1005"));
        UserActions::key(Qt::Key_Left);
        UserActions::key(Qt::Key_A, Qt::ControlModifier);
        UserActions::typeText(QStringLiteral("7"));
        QCOMPARE(importo->text(), QStringLiteral("7"));
        QCOMPARE(label("txtImpLettere"), QStringLiteral("SETTE"));
    }

    // Return cycles through twelve stops: twelve presses from the number field come back to it,
    // and one more goes to the date.
    void enterGoesRoundTwelveFields()
    {
        openYear();
        field("txtNumRic")->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field("txtNumRic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field("txtData"));
    }

    // On closing, the receiver lines are stored trimmed under the Ricevente section, with keys
    // "Rigo 1", "Rigo 3" and so on. The next opening loads them back into the fields.
    void closeStoresTheReceiverLinesTrimmed()
    {
        openYear();
        type("txtRicevente01", QStringLiteral("  Studio Bianchi  "));
        type("txtRicevente03", QStringLiteral("Via Roma 1 "));
        m_editor->close();
        QVERIFY(!m_editor->isVisible());
        QVERIFY(m_program->forms().frmAvvio->isVisible());
        const Profile ini(m_dir->filePath(QStringLiteral("Quorvane.ini")));
        QCOMPARE(ini.Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 1")), QStringLiteral("Studio Bianchi"));
        QCOMPARE(ini.Read(QStringLiteral("Ricevente"), QStringLiteral("Rigo 3")), QStringLiteral("Via Roma 1"));
        openYear();
        QCOMPARE(field("txtRicevente01")->text(), QStringLiteral("Studio Bianchi"));
    }

    // Whatever stands where the settings file should be, Esci says what was
    // not saved and leaves: the start menu comes back.
    void failedSettingsWriteStillLetsTheUserLeave_data()
    {
        QTest::addColumn<bool>("folder");
        // A folder stops even root.
        QTest::newRow("a folder in its place") << true;
        // Taken as damaged: never loaded, never written.
        QTest::newRow("over 64 KiB") << false;
    }

    // Ctrl+Q closes the editor. The single Error names Quorvane.ini and says what was not saved,
    // yet the editor still closes and the start menu returns. An oversized file is left byte for
    // byte as it was.
    void failedSettingsWriteStillLetsTheUserLeave()
    {
        QFETCH(bool, folder);
        openYear();
        type("txtRicevente01", QStringLiteral("Studio Bianchi"));
        const QString ini = m_dir->filePath(QStringLiteral("Quorvane.ini"));
        QByteArray large;
        if (folder) {
            QVERIFY(QDir().mkpath(ini));
        } else {
            large = "[Ricevente]\r\n" + QByteArray(70 * 1024, 'x') + "\r\n";
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(large);
        }
        m_log->messages.clear();
        QTest::keyClick(m_editor, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Error);
        const QString said = m_log->messages.at(0).text;
        QVERIFY2(said.contains(QStringLiteral("Quorvane.ini")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("non sono state salvate")), qPrintable(said));
        QTRY_VERIFY(!m_editor->isVisible());
        QVERIFY(m_program->forms().frmAvvio->isVisible());
        if (!folder) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), large);
        }
    }

    // The folder at the archive path is created after the year was opened. New gives the archive
    // Error, and Save gives the same text as a Warning, keeping the typed fields with no position.
    void unreachableArchiveGivesTheArchiveMessageAndLosesNothing()
    {
        openYear();
        // A folder where the archive should be: no user, root included, can open it.
        QVERIFY(QDir().mkpath(archivePath()));
        click("cmdNuovo");
        QCOMPARE(m_log->messages.last().kind, Messages::Kind::Error);
        QCOMPARE(m_log->messages.last().text, kArchiveFailure);
        type("txtNumRic", QStringLiteral("9"));
        type("txtPagatore01", QStringLiteral("Mario Rossi"));
        type("txtCausale01", QStringLiteral("Affitto"));
        click("cmdSalva");
        QCOMPARE(m_log->messages.last().kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.last().text, kArchiveFailure);
        QCOMPARE(label("lblPosizione"), QString());
        QCOMPARE(field("txtPagatore01")->text(), QStringLiteral("Mario Rossi"));
        click("cmdUltimo");
        QCOMPARE(m_log->messages.last().kind, Messages::Kind::Error);
        QVERIFY(QFileInfo(archivePath()).isDir());
    }

    void toolbarOpensFreshExportAndNumberingDialogs()
    {
        fillArchive(2);
        openYear();
        QStringList seen;
        // The timer fires inside the modal's own event loop, after the click has opened it. It
        // records the dialog's object name and title, then closes it. It must be armed before each
        // click, because the click only returns once the dialog has closed.
        const auto closeNextModal = [&seen] {
            QTimer::singleShot(0, [&seen] {
                QWidget *modal = QApplication::activeModalWidget();
                QVERIFY(modal);
                seen.append(modal->objectName() + QLatin1Char('|') + modal->windowTitle());
                modal->close();
            });
        };
        closeNextModal();
        click("cmdEsporta");
        closeNextModal();
        click("cmdNumerazione");
        for (const char *button : {"cmdStampa", "cmdAnteprima", "cmdLogo"}) {
            closeNextModal();
            click(button);
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("frmExpRic| Esporta archivio ricevute in Microsoft Excel"),
                                    QStringLiteral("frmNumerazione| Impostazione inizio numerazione ricevute"),
                                    QStringLiteral("frmStampaRic| Stampa ricevuta"),
                                    QStringLiteral("frmAnteprimaRic| Anteprima di stampa"),
                                    QStringLiteral("frmLogo| Impostazione logo")}));
        // No dialog is left as a child of the editor, so each button builds its dialog afresh and
        // does not keep it.
        QVERIFY(m_editor->findChildren<QDialog *>().isEmpty());
    }

    // Runs ReadOnlyFolderWorker in a private mount namespace where the program
    // folder is a read-only bind mount: the only way to refuse writes to root.
    void readOnlyProgramFolderLosesNothing()
    {
        fillArchive(2);
        QFile before(archivePath());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray saved = before.readAll();
        before.close();
        // Trying unshare first tells apart a system that refuses mount namespaces, which is
        // skipped, from a real failure.
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
            QSKIP("mount namespaces are not permitted here");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVANE_READONLY_FOLDER"), m_dir->path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Inside the namespace, mounts are made private so the bind mount stays there. The folder
        // is then bind-mounted read-only onto itself, and this executable runs again with the
        // worker flag and "read-only-folder". "sh" fills $0, so $1 is the folder and $2 the
        // executable. Exit code 77 means the mounts were refused.
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --make-rprivate / && mount --bind -o ro \"$1\" \"$1\" || exit 77; "
                                    "exec \"$2\" %1 read-only-folder").arg(Worker::kFlag),
                     QStringLiteral("sh"), m_dir->path(), QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        if (child.exitCode() == 77)
            QSKIP("a read-only bind mount is not permitted here");
        QVERIFY2(child.exitCode() == 0, output.constData());
        // The exit code alone does not show that the worker slot ran, so its PASS line is looked
        // for in the output.
        QVERIFY2(output.contains("PASS   : ReadOnlyFolderWorker::readOnlyFolder()"), output.constData());
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), saved);
    }


    void numberingWindowNormalisesAndStores_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("leading zeros") << "007" << "7";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("five digits") << "123456" << "12345";
    }
    // Applying normalises the start number: "007" becomes 7, an empty field 1, and "0" stays 0. Of
    // "123456" only the first five digits remain. The field and the Inizio setting then show the
    // same value.
    void numberingWindowNormalisesAndStores()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TfrmNumerazione numbering(m_program->context(), m_editor);
        numbering.lblMemory()->setText(QStringLiteral("ricevute"));
        numbering.show();
        auto *start = numbering.findChild<QLineEdit *>(QStringLiteral("txtInizio"));
        QCOMPARE(start->text(), QStringLiteral("1"));
        start->selectAll();
        QTest::keyClick(start, Qt::Key_Backspace);
        QTest::keyClicks(start, typed);
        QTest::mouseClick(numbering.findChild<QWidget *>(QStringLiteral("btnApplica")), Qt::LeftButton);
        QCOMPARE(start->text(), stored);
        QCOMPARE(Profile(m_dir->filePath(QStringLiteral("Quorvane.ini")))
                     .Read(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio")),
                 stored);
    }

    // The payer's two lines and usual reason come from the payer archive; the
    // receipt stays the one shown, so Save overwrites it.
    void importsThePayerChosenInTheSearch()
    {
        fillArchive(1);
        TSchedaPagatore payer;
        payer.Cliente = QStringLiteral("Bianchi Anna");
        payer.Estremi = QStringLiteral("Via Po 3, Torino");
        payer.CausaleRigo1 = QStringLiteral("Quota associativa");
        payer.CausaleRigo2 = QStringLiteral("anno 2026");
        // An earlier card gives the very same line: the one chosen is the one imported.
        TSchedaPagatore twin = payer;
        twin.Estremi = QStringLiteral("Corso Francia 10, Torino");
        {
            PayerFile file(PayerFilePath(m_dir->path() + QLatin1Char('/')));
            QVERIFY(file.Open());
            QVERIFY(file.Append(twin));
            QVERIFY(file.Append(payer));
        }
        openYear();
        click("cmdPrimo");
        UserActions::onNextModal([](QWidget *search) {
            QCOMPARE(search->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(), QStringLiteral("ricevuta"));
            UserActions::click(search, "btnCerca");
            auto *list = UserActions::find<QListView>(search, "lstRecords");
            QCOMPARE(list->model()->rowCount(), 2);
            const QRect place = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        });
        click("impPagatore");
        QCOMPARE(field("txtPagatore01")->text(), payer.Cliente);
        QCOMPARE(field("txtPagatore02")->text(), payer.Estremi);
        QCOMPARE(field("txtCausale01")->text(), payer.CausaleRigo1);
        QCOMPARE(field("txtCausale02")->text(), payer.CausaleRigo2);
        QCOMPARE(label("lblPosizione"), QStringLiteral("1"));
        click("cmdSalva");
        QCOMPARE(count(), 1);
        QCOMPARE(stored(1).Pagatore01, payer.Cliente);
    }

    // The first Return in the start field moves focus to Applica, and the second presses it, so
    // the dialog is accepted and the setting stored.
    void numberingAppliesWithEnterEnter()
    {
        TfrmNumerazione numbering(m_program->context(), m_editor);
        numbering.lblMemory()->setText(QStringLiteral("ricevute"));
        numbering.show();
        QVERIFY(QTest::qWaitForWindowActive(&numbering));
        UserActions::type(&numbering, "txtInizio", QStringLiteral("250"));
        UserActions::press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), UserActions::find(&numbering, "btnApplica"));
        UserActions::press(Qt::Key_Return);
        QCOMPARE(numbering.result(), int(QDialog::Accepted));
        QCOMPARE(Profile(m_dir->filePath(QStringLiteral("Quorvane.ini")))
                     .Read(QStringLiteral("Numerazione Ricevute"), QStringLiteral("Inizio")),
                 QStringLiteral("250"));
    }
};

// The editor as the user finds it inside a namespace where the program
// folder is a read-only bind mount.
class ReadOnlyFolderWorker : public TestRicevuta
{
    Q_OBJECT

private slots:
    // Runs only inside the read-only namespace. It rebuilds the program on that folder and takes
    // the editor again. m_dir moves to a new writable temporary folder, and setArchive then points
    // the editor back at the read-only archive. Every action, Save and closing must then report a
    // failure, and the editor still closes.
    void readOnlyFolder()
    {
        const QString folder = qEnvironmentVariable("QUORVANE_READONLY_FOLDER");
        m_program.reset();
        m_program = std::make_unique<Quorvane>(ProgramFolder(folder));
        m_editor = m_program->forms().frmRicevuta;
        m_dir = std::make_unique<QTemporaryDir>();
        openYear();
        m_editor->setArchive(folder + QStringLiteral("/2026.ric"), m_editor->windowTitle());

        // Reading needs the archive opened for writing too, as every action does.
        const struct
        {
            const char *button;
            Messages::Kind kind;
        } actions[] = {{"cmdNuovo", Messages::Kind::Error}, {"cmdPrimo", Messages::Kind::Warning},
                       {"cmdUltimo", Messages::Kind::Error}, {"cmdAvanti", Messages::Kind::Error}};
        // New, Ultimo and Avanti report an Error, while Primo reports a Warning; all four use the
        // same archive text.
        for (const auto &action : actions) {
            m_log->messages.clear();
            click(action.button);
            QCOMPARE(m_log->messages.size(), 1);
            QCOMPARE(m_log->messages.at(0).kind, action.kind);
            QCOMPARE(m_log->messages.at(0).text, kArchiveFailure);
        }
        type("txtNumRic", QStringLiteral("3"));
        type("txtPagatore01", QStringLiteral("Mario Rossi"));
        type("txtCausale01", QStringLiteral("Affitto"));
        m_log->messages.clear();
        click("cmdSalva");
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Warning);
        QCOMPARE(m_log->messages.at(0).text, kArchiveFailure);
        QCOMPARE(label("lblPosizione"), QString());

        m_log->messages.clear();
        m_editor->close();
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(m_log->messages.at(0).kind, Messages::Kind::Error);
        QVERIFY(!m_editor->isVisible());
    }
};

// Worker::main runs TestRicevuta as usual. When started with the worker flag, it calls the lambda
// with the remaining arguments instead. Any first argument other than "read-only-folder" gives
// exit code 2; otherwise only the readOnlyFolder slot is run.
int main(int argc, char **argv)
{
    return Worker::main<QApplication, TestRicevuta>(argc, argv, [&](const QStringList &args) {
        if (args.value(0) != QLatin1String("read-only-folder"))
            return 2;
        ReadOnlyFolderWorker worker;
        return QTest::qExec(&worker, {QCoreApplication::applicationFilePath(), QStringLiteral("readOnlyFolder")});
    }, GuiTest::startUp);
}
#include "tst_ricevuta.moc"
