#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every message box and file chooser of the program goes through here, so a
// test can answer it instead of the user and see which box was shown with
// which text.
namespace Messages {

// The message of every archive that cannot be opened, read or written.
inline const QString kArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.");

// The export windows' question, outcome and failure.
inline const QString kExportAsk = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
inline const QString kExportDone = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
inline const QString kExportFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

enum class Kind {
    Plain,       // one OK button
    Warning,     // OK and Cancel; the answer is not looked at
    Error,       // OK and Cancel; the answer is not looked at
    Information, // OK and Cancel; the answer is not looked at
    Question,    // Yes and No
};

void Show(QWidget *parent, Kind kind, const QString &text);
inline void Plain(QWidget *parent, const QString &text) { Show(parent, Kind::Plain, text); }
inline void Warning(QWidget *parent, const QString &text) { Show(parent, Kind::Warning, text); }
inline void Error(QWidget *parent, const QString &text) { Show(parent, Kind::Error, text); }
inline void Information(QWidget *parent, const QString &text) { Show(parent, Kind::Information, text); }

// True unless the user answered No.
bool Ask(QWidget *parent, const QString &text);

// A box of kind with one button per label; the index of the one pressed.
// Escape and closing the box press the last, which is always the one that
// changes nothing.
int Choose(QWidget *parent, Kind kind, const QString &text, const QStringList &buttons);

// A hook answers every box while it is set: it gets the kind and the text and
// returns true for Yes / OK. An empty function restores the real boxes.
using Hook = std::function<bool(Kind, const QString &)>;
void setHook(Hook hook);
// While set, answers every Choose with a button's index.
using ChoiceHook = std::function<int(Kind, const QString &, const QStringList &buttons)>;
void setChoiceHook(ChoiceHook hook);

// A file-open dialog with a title and a filter; the chosen full path, or
// empty when the user cancels.
QString ChooseFile(QWidget *parent, const QString &title, const QString &filter, const QString &start = {});
// A folder dialog starting at start; the chosen folder, or empty when the
// user cancels. The file hook answers it too, with an empty filter.
QString ChooseFolder(QWidget *parent, const QString &title, const QString &start);
// While set, answers every file chooser with the path it returns.
using FileHook = std::function<QString(const QString &title, const QString &filter)>;
void setFileHook(FileHook hook);

} // namespace Messages
