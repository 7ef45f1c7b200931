/*
 * Holds the messages the login window and the password change window show, so both windows use the
 * same wording.
 */
#pragma once

#include <QString>

// What the login and password windows say, in one place.
namespace ShellTexts {

// The login window shows this after a rejected password, then clears the field.
inline const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
// The login window shows this when the password file cannot be read, and leaves the typed text in
// place.
inline const QString kPasswordUnreadable = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. Si consiglia di "
    "reinstallare il software.");
inline const QString kOldPasswordWrong = QStringLiteral("Attenzione: vecchia password errata.");
inline const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. E' necessario reinserire entrambi i "
    "valori.");
inline const QString kUnrepresentable = QStringLiteral(
    "Attenzione: la nuova password contiene caratteri non ammessi. Usare solo lettere, cifre e simboli presenti "
    "sulla tastiera italiana. La password non è stata modificata.");
inline const QString kChangeFailed = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. Si consiglia di "
    "reinstallare il software.");
inline const QString kChanged = QStringLiteral("Modifica della password completata con successo.");

} // namespace ShellTexts
