#pragma once

#include "core/archive/TSchedaPagatore.h"
#include "core/archive/TSchedaRicevuta.h"
#include "core/archive/TypedRecordFile.h"

#include <QString>

// The program's two record files and where they live in the program folder.
using ReceiptArchive = TypedRecordFile<TSchedaRicevuta>;
using PayerFile = TypedRecordFile<TSchedaPagatore>;

// folder + year + ".ric"; the year as typed in the year selection.
QString ReceiptArchivePath(const QString &folder, const QString &year);
// folder + "Pagatori.pro".
QString PayerFilePath(const QString &folder);
