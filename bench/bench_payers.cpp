// The payer editor over a payer file of 10 cards and one of 100,000 (377 MB),
// side by side in the same run. Every card operation opens the file, reads or
// writes one record and closes it, so its time must not grow with the file:
// each iteration times the operation on the size asked and, as the
// reference, on the 10-card file, alternating which goes first; x_10cards is
// their ratio (on the 10-card row it shows the noise of two equal runs).
// The card sheet as PDF is timed against LibreOffice turning a one-page
// sheet of the same card into PDF. Peak memory is the child's own peak (VmHWM)
// as it goes through the card operations once, reported as peak_MiB.
#include "BenchSupport.h"
#include "PayerFileGenerator.h"

#include "core/archive/ArchiveFiles.h"
#include "core/archive/RecordFile.h"
#include "core/archive/TSchedaPagatore.h"
#include "core/payers/PayerPrint.h"
#include "gui/kit/Messages.h"
#include "gui/payers/Clienti.h"
#include "gui/payers/PayerCardOutput.h"
#include "gui/payers/PayerTexts.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kSmall = 10;
constexpr int kLarge = 100000;

qint64 middle(qint64 cards)
{
    return cards / 2;
}

QString folderOf(int cards);

// The cards the operations show (first, around the middle, last) are made
// those of the small file at the same places, so that the texts put on
// screen are the same and only the size of the file differs. Overwriting
// also syncs the new file, so no timed save waits for all of it to reach the disk.
void copyShownCards(int fromCards, int toCards)
{
    PayerFile from(PayerFilePath(folderOf(fromCards)));
    PayerFile to(PayerFilePath(folderOf(toCards)));
    if (!from.Open() || !to.Open())
        qFatal("cannot open the payer files");
    const auto places = [](qint64 cards) {
        return QList<qint64>{1, middle(cards) - 1, middle(cards), middle(cards) + 1, cards};
    };
    const QList<qint64> source = places(fromCards);
    const QList<qint64> target = places(toCards);
    for (qsizetype i = 0; i < source.size(); ++i) {
        TSchedaPagatore card;
        if (!from.Read(source[i], &card) || !to.Overwrite(target[i], card))
            qFatal("%s", qUtf8Printable(from.errorString() + to.errorString()));
    }
}

// One program folder with its payer file per size, for the whole run.
QString folderOf(int cards)
{
    static QMap<int, QString> made;
    if (!made.contains(cards)) {
        const QString folder = workDir().filePath(QString::number(cards)) + QLatin1Char('/');
        QDir().mkpath(folder);
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!GeneratePayerFile(PayerFilePath(folder), cards, &error))
            qFatal("%s", qUtf8Printable(error));
        std::fprintf(stderr, "Generated %d payer cards (%.1f MB) in %.2f s\n", cards,
                     QFileInfo(PayerFilePath(folder)).size() / 1e6, timer.nsecsElapsed() / 1e9);
        made.insert(cards, folder);
        if (cards != kSmall)
            copyShownCards(kSmall, cards);
    }
    return made.value(cards);
}

struct Box
{
    Messages::Kind kind;
    QString text;
};

QList<Box> &boxes()
{
    static QList<Box> shown;
    return shown;
}

// Goes on as the user would: OK to every notice, No to opening the PDF in a viewer.
void answerBoxes()
{
    Messages::setHook([](Messages::Kind kind, const QString &text) {
        boxes().append({kind, text});
        return kind != Messages::Kind::Question;
    });
    // A choice (another copy changed the card, or holds the file) is no
    // part of a timed step: it is cancelled and counted as an error.
    Messages::setChoiceHook([](Messages::Kind, const QString &text, const QStringList &buttons) {
        boxes().append({Messages::Kind::Error, text});
        return int(buttons.size()) - 1;
    });
}

std::map<int, std::unique_ptr<Quorvane>> &programs()
{
    static std::map<int, std::unique_ptr<Quorvane>> running;
    return running;
}

// The whole program over the folder of that size, with its payer editor on screen.
Quorvane &programOf(int cards)
{
    std::unique_ptr<Quorvane> &program = programs()[cards];
    if (!program) {
        program = std::make_unique<Quorvane>(ProgramFolder(folderOf(cards)));
        program->forms().frmClienti->show();
        QCoreApplication::processEvents();
    }
    return *program;
}

TfrmClienti &editorOf(int cards)
{
    return *programOf(cards).forms().frmClienti;
}

qint64 shownPosition(const TfrmClienti &editor)
{
    return editor.findChild<QLabel *>(QStringLiteral("lblPosizione"))->text().trimmed().toLongLong();
}

QLineEdit *field(TfrmClienti &editor, const char *name)
{
    QWidget *widget = editor.findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(widget);
}

// One user action on the editor. prepare puts the editor where the user
// stands before it (not timed); afterwards the editor must show card
// expected, with the notice given or none.
struct Operation
{
    void (*prepare)(TfrmClienti &editor, qint64 cards);
    void (*run)(TfrmClienti &editor, qint64 cards);
    qint64 (*expected)(qint64 cards);
    const QString *notice;
};

void showMiddle(TfrmClienti &editor, qint64 cards)
{
    editor.LoadCard(middle(cards));
}

const Operation kLoadCard{[](TfrmClienti &editor, qint64) { editor.LoadCard(1); },
                          [](TfrmClienti &editor, qint64 cards) { editor.LoadCard(middle(cards)); }, middle, nullptr};
const Operation kLast{showMiddle, [](TfrmClienti &editor, qint64) { editor.cmdUltimoClick(); },
                      [](qint64 cards) { return cards; }, nullptr};
const Operation kNext{showMiddle, [](TfrmClienti &editor, qint64) { editor.cmdAvantiClick(); },
                      [](qint64 cards) { return middle(cards) + 1; }, nullptr};
const Operation kPrevious{showMiddle, [](TfrmClienti &editor, qint64) { editor.cmdIndietroClick(); },
                          [](qint64 cards) { return middle(cards) - 1; }, nullptr};
// The shown card saved over itself after a change to its notes.
const Operation kSave{[](TfrmClienti &editor, qint64 cards) {
                          static int calls = 0;
                          if (shownPosition(editor) != middle(cards))
                              showMiddle(editor, cards);
                          field(editor, "txtNote")
                              ->setText(QStringLiteral("Richiamato (%1): saldo di € 120,00 entro fine mese, è d'accordo.")
                                            .arg(++calls));
                      },
                      [](TfrmClienti &editor, qint64) { editor.cmdSalvaClick(); }, middle, &PayerTexts::kSavedChanges};

// The seconds op takes on the editor over that many cards; failure tells
// what went wrong, if anything.
double timeOnce(const Operation &op, int cards, QString *failure)
{
    TfrmClienti &editor = editorOf(cards);
    op.prepare(editor, cards);
    boxes().clear();
    QElapsedTimer timer;
    timer.start();
    op.run(editor, cards);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (shownPosition(editor) != op.expected(cards))
        *failure = QStringLiteral("card %1 shown instead of %2").arg(shownPosition(editor)).arg(op.expected(cards));
    const qsizetype wanted = op.notice ? 1 : 0;
    if (boxes().size() != wanted || (op.notice && boxes().first().text != *op.notice))
        *failure = QStringLiteral("unexpected boxes: ") + (boxes().isEmpty() ? QString() : boxes().first().text);
    return seconds;
}

void cardOperation(benchmark::State &state, const Operation &op)
{
    const int cards = int(state.range(0));
    editorOf(kSmall);
    editorOf(cards);
    double measured = 0;
    double reference = 0;
    bool referenceFirst = false;
    QString failure;
    for (auto _ : state) {
        if (referenceFirst)
            reference += timeOnce(op, kSmall, &failure);
        const double seconds = timeOnce(op, cards, &failure);
        if (!referenceFirst)
            reference += timeOnce(op, kSmall, &failure);
        referenceFirst = !referenceFirst;
        state.SetIterationTime(seconds);
        measured += seconds;
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
    }
    // Let the window paint what the operations left on it.
    QCoreApplication::processEvents();
    state.counters["file_MiB"] = QFileInfo(PayerFilePath(folderOf(cards))).size() / 1048576.0;
    state.counters["ref10_us"] = reference * 1e6 / state.iterations();
    state.counters["x_10cards"] = measured / reference;
}
BENCHMARK_CAPTURE(cardOperation, LoadCard_middle, kLoadCard)
    ->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cardOperation, cmdUltimoClick, kLast)
    ->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cardOperation, cmdAvantiClick, kNext)
    ->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cardOperation, cmdIndietroClick, kPrevious)
    ->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cardOperation, cmdSalvaClick_overwrite, kSave)
    ->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The editor's save with the journal against today's save without one, on
// the same file in the same run: today's save is the editor's save with its
// journalled write (RecordFile::Overwrite, timed alone) replaced by what it
// was before, one write of the record and a sync.
void journalledSave(benchmark::State &state)
{
    const int cards = int(state.range(0));
    TfrmClienti &editor = editorOf(cards);
    const QString path = PayerFilePath(folderOf(cards));
    const qint64 number = middle(cards);
    RecordFile file(path, TSchedaPagatore::Size);
    QByteArray card;
    QFile plain(path);
    if (!file.Open() || !plain.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        state.SkipWithError("the payer file cannot be opened");
        return;
    }
    double editorSave = 0;
    double journalled = 0;
    double plainWrite = 0;
    QString failure;
    for (auto _ : state) {
        const double seconds = timeOnce(kSave, cards, &failure);
        // The card as the editor stored it, written again: the disk keeps
        // what the editor shows, as with a single copy of the program.
        if (!file.Read(number, &card)) {
            state.SkipWithError("the card cannot be read");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const bool saved = file.Overwrite(number, card);
        journalled += timer.nsecsElapsed() / 1e9;
        timer.restart();
        const bool wrote = plain.seek((number - 1) * TSchedaPagatore::Size) && plain.write(card) == card.size()
                           && ::fdatasync(plain.handle()) == 0;
        plainWrite += timer.nsecsElapsed() / 1e9;
        if (!saved || !wrote || !failure.isEmpty()) {
            state.SkipWithError(failure.isEmpty() ? "a save failed" : qPrintable(failure));
            break;
        }
        editorSave += seconds;
        state.SetIterationTime(seconds);
    }
    (void)editor;
    const double n = double(state.iterations());
    state.counters["journalled_us"] = journalled * 1e6 / n;
    state.counters["plain_us"] = plainWrite * 1e6 / n;
    state.counters["today_us"] = (editorSave - journalled + plainWrite) * 1e6 / n;
    state.counters["x_today"] = editorSave / (editorSave - journalled + plainWrite);
}
BENCHMARK(journalledSave)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ the card PDF

// The card as a one-page sheet of label and value rows, what LibreOffice is given.
void writeSheetCsv(const TSchedaPagatore &c, const QString &path)
{
    const QList<std::pair<const char *, QString>> rows = {
        {"SCHEDA ANAGRAFICA PAGATORE", QString()},
        {"Cognome e nome:", c.Cliente},
        {"Dati identificativi:", c.Estremi},
        {"Sesso:", c.Sesso},
        {"Recapito preferenziale:", c.Recapito},
        {"Indirizzo di residenza:", c.IndirizzoRes},
        {"Comune di residenza:", c.ComuneRes + QLatin1Char(' ') + c.ProvRes},
        {"Data di nascita:", c.DataNasc},
        {"Comune di nascita:", c.ComuneNasc + QLatin1Char(' ') + c.ProvNasc},
        {"Tel. casa:", c.TelCasa},
        {"Tel. ufficio:", c.TelUff},
        {"Tel. cellulare:", c.TelCel},
        {"Fax:", c.Fax},
        {"E-mail:", c.Email},
        {"Codice fiscale:", c.CodFisc},
        {"Partita IVA:", c.PartitaIva},
        {"Carta di credito:", QStringLiteral("N. ") + c.Carta + QStringLiteral("  -  Scadenza: ") + c.ScadeCarta},
        {"IBAN:", c.Iban},
        {"Estremi documento:", c.Documento},
        {"Causale pagamento (rigo 1):", c.CausaleRigo1},
        {"Causale pagamento (rigo 2):", c.CausaleRigo2},
        {"Prodotti e servizi:", c.Prodotti},
        {"Zona di appartenenza:", c.Zona},
        {"Questioni in sospeso:", c.Questioni},
        {"Note:", c.Note},
    };
    QString text;
    for (const auto &[label, value] : rows)
        text += QString::fromUtf8(label) + QLatin1Char(';') + QLatin1Char('"')
                + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\"\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qUtf8Printable(path));
}

QString libreOffice()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : program;
}

// Seconds LibreOffice takes from start to exit turning the sheet into PDF;
// negative when no PDF came out. A private profile lets it run as root and
// beside any other copy.
double libreOfficeSeconds(const QString &csv, const QString &outputFolder)
{
    const QString pdf = outputFolder + QFileInfo(csv).completeBaseName() + QStringLiteral(".pdf");
    QFile::remove(pdf);
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Semicolons, double quotes, UTF-8, from the first row.
    process.start(libreOffice(), {QStringLiteral("-env:UserInstallation=file:///tmp/lo-bench-profile"),
                                  QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1"),
                                  QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                  outputFolder, csv});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    return QFileInfo(pdf).size() > 0 ? seconds : -1;
}

// The card PDF as the editor makes it: through the whole window action
// (fromEditor), or only the sheet's preparation and PDF writing.
void cardPdf(benchmark::State &state, bool fromEditor)
{
    if (libreOffice().isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    Quorvane &program = programOf(kLarge);
    TfrmClienti &editor = *program.forms().frmClienti;
    editor.LoadCard(middle(kLarge));
    const TSchedaPagatore card = editor.card();
    const QString folder = workDir().filePath(QStringLiteral("pdf")) + QLatin1Char('/');
    QDir().mkpath(folder);
    // Its own name, so that LibreOffice's PDF does not replace the program's.
    const QString csv = folder + QStringLiteral("SchedaLibreOffice.csv");
    writeSheetCsv(card, csv);
    const QString ownPdf = fromEditor ? program.context().folder.file(kPayerCardPdf) : folder + kPayerCardPdf;

    const auto writeOwn = [&]() -> QString {
        if (!fromEditor) {
            Report::Diagnostic diagnostic;
            return WritePayerCardPdf(card, ownPdf, &diagnostic) ? QString() : diagnostic.message();
        }
        boxes().clear();
        ExportPayerCardPdf(program.context(), editor.card(), &editor);
        return boxes().size() == 1 && boxes().first().kind == Messages::Kind::Question
            ? QString()
            : QStringLiteral("unexpected boxes: ") + (boxes().isEmpty() ? QString() : boxes().first().text);
    };
    // Both sides once before timing: LoadCard's fonts, LibreOffice's fresh profile.
    if (const QString failure = writeOwn(); !failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    if (libreOfficeSeconds(csv, folder) < 0) {
        state.SkipWithError("LibreOffice wrote no PDF");
        return;
    }

    double own = 0;
    double office = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString failure = writeOwn();
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        own += seconds;
        const double officeSeconds = libreOfficeSeconds(csv, folder);
        if (!failure.isEmpty() || officeSeconds < 0) {
            state.SkipWithError(failure.isEmpty() ? "LibreOffice wrote no PDF" : qPrintable(failure));
            break;
        }
        office += officeSeconds;
    }
    state.counters["pdf_KiB"] = QFileInfo(ownPdf).size() / 1024.0;
    state.counters["libreoffice_ms"] = office * 1000 / state.iterations();
    state.counters["x_libreoffice"] = own / office;
}
BENCHMARK_CAPTURE(cardPdf, WritePayerCardPdf, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(cardPdf, ExportPayerCardPdf, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// --------------------------------------------------------- peak memory

// Runs this program again as a child over the folder and returns its peak
// resident memory in MiB.
void peakMemory(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    double peak = 0;
    for (auto _ : state)
        peak = qMax(peak, childPeakMiB("editor", folder));
    state.counters["peak_MiB"] = peak;
    state.counters["file_MiB"] = QFileInfo(PayerFilePath(folder)).size() / 1048576.0;
}
BENCHMARK(peakMemory)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: the editor on screen goes through every card operation once,
// drawn after each.
int child(const QString &folder)
{
    answerBoxes();
    int status = 0;
    {
        Quorvane program{ProgramFolder(folder)};
        TfrmClienti &editor = *program.forms().frmClienti;
        editor.show();
        editor.grab();
        const qint64 cards = QFileInfo(PayerFilePath(folder)).size() / TSchedaPagatore::Size;
        const QList<void (*)(TfrmClienti &, qint64)> steps = {
            showMiddle,
            [](TfrmClienti &e, qint64) { e.cmdUltimoClick(); },
            [](TfrmClienti &e, qint64) { e.cmdIndietroClick(); },
            [](TfrmClienti &e, qint64) { e.cmdAvantiClick(); },
            [](TfrmClienti &e, qint64) { e.cmdPrimoClick(); },
            showMiddle,
            [](TfrmClienti &e, qint64) { e.cmdSalvaClick(); },
        };
        for (const auto &step : steps) {
            step(editor, cards);
            editor.grab();
        }
        for (const Box &box : std::as_const(boxes())) {
            if (box.kind == Messages::Kind::Error)
                status = 1;
        }
    }
    Messages::setHook({});
    Messages::setChoiceHook({});
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // The child reports its own peak (VmHWM): the ru_maxrss of a spawned
    // child carries the parent's, which made 10 and 100,000 cards look alike.
    return runBenchmarks(
        argc, argv, [](const QString &, const QString &folder) { return child(folder) == 0; }, [] { answerBoxes(); },
        [] {
            programs().clear();
            Messages::setHook({});
            Messages::setChoiceHook({});
            workDir().remove();
        });
}
