#pragma once

#include "core/report/Report.h"

#include <QImage>
#include <QString>

#include <optional>

struct TSchedaRicevuta;

// The receipt sheet: two copies of the same receipt, for the payer above and
// for the receiver below, filled from the editor's fields.

// The layout with its built-in pictures in place.
std::optional<Report> LoadReceiptLayout(QString *error = nullptr);

// Sets the page upright, puts the logo in both copies and replaces every
// text the program fills.
void FillReceiptLayout(Report &report, const TSchedaRicevuta &fields, const QImage &logo);

// The logo file as read, or the default logo when it is missing or unreadable.
QImage LoadLogo(const QString &logoPath);

// The name of the print job, as the print queue shows it: "Ricevuta n. 12
// del 12/12/2026", or less where the number or the date is missing.
QString ReceiptJobName(const TSchedaRicevuta &fields);
