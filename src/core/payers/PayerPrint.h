#pragma once

#include "core/report/Report.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

struct TSchedaPagatore;

// The payer card sheet: one A4 page that lists a card in 24 labelled rows,
// filled from the editor's controls as they are, saved or not.

// The file the PDF export writes, in the program folder.
inline const QString kPayerCardPdf = QStringLiteral("Pagatore.pdf");

// The layout with its folder picture in place.
std::optional<Report> LoadPayerCardLayout(Report::Diagnostic *diagnostic = nullptr);

// Sets the page upright and replaces every text the program fills; the
// footer tells the moment given.
void FillPayerCardLayout(Report &report, const TSchedaPagatore &card, const QDateTime &printedAt);

// Loads, fills at the clock's present moment and prepares the sheet; nothing
// when a step fails, and diagnostic tells which.
std::optional<Report> PreparePayerCard(const TSchedaPagatore &card, Report::Diagnostic *diagnostic);

// Prepares the sheet and writes it as PDF; an earlier file is replaced only
// by a complete one. False, with the reason in diagnostic, when nothing was
// written (Failure::None when progress stopped it).
bool WritePayerCardPdf(const TSchedaPagatore &card, const QString &path, Report::Diagnostic *diagnostic,
                       const Report::Progress &progress = {});

// The yellow folder in the sheet's corner.
QImage PayerCardPicture();
