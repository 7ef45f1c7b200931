#pragma once

#include "gui/kit/Forms.h"

class QWidget;
struct TSchedaPagatore;

// The three outputs of the payer card sheet. Each fills the sheet from the
// card as the editor's controls hold it, saved or not; a failure is shown
// to the user in Italian.

// The card as the editor's controls hold it, saved or not.
void PreviewPayerCard(const AppContext &context, const TSchedaPagatore &card, QWidget *owner);
void PrintPayerCard(const AppContext &context, const TSchedaPagatore &card, QWidget *owner);
// Writes Pagatore.pdf in the program folder, asks to open it, opens through TMisc::Open.
void ExportPayerCardPdf(const AppContext &context, const TSchedaPagatore &card, QWidget *owner);
