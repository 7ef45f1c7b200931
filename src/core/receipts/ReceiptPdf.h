#pragma once

#include "core/base/ProgramFolder.h"

#include <QImage>
#include <QString>

struct TSchedaRicevuta;

// The receipt sheet as printed (both copies on one A4, the logo) written as
// a PDF into the folder "PDF" of the program folder, for keeping or sending.
namespace ReceiptPdf {

inline const QString kFolder = QStringLiteral("PDF");

// "Ricevuta <numero> del <gg-mm-aaaa>.pdf"; characters a file name cannot
// hold in the number become "-".
QString FileName(const TSchedaRicevuta &receipt);

struct Made
{
    bool ok = false;
    QString path;
    QString error; // Italian
};

// Writes it, making the folder when needed; an earlier PDF of the same name
// is replaced only by a complete one.
Made Write(const ProgramFolder &folder, const TSchedaRicevuta &receipt, const QImage &logo);

} // namespace ReceiptPdf
