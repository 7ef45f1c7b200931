#pragma once

#include <QString>

// The login and change rules over the password file, without windows.
namespace PasswordRules {

inline const QString kFileName = QStringLiteral("unins000.dll");
inline const QString kSection = QStringLiteral("Accesso");
inline const QString kKey = QStringLiteral("Valore");

// What the user typed as the program compares it: trimmed, a-z in capitals.
QString Normalized(const QString &typed);

// A missing file rejects every password; a damaged one (unreadable, larger
// than a settings file may be, or not hexadecimal) is a ReadError.
enum class Login { Accepted, Rejected, ReadError };
Login CheckLogin(const QString &passwordFile, const QString &typed);

enum class Change {
    OldPasswordWrong,
    NotConfirmed,
    // A character without a Windows-1252 byte could never match itself again.
    Unrepresentable,
    Changed,
    Failed,
};
Change ChangePassword(const QString &passwordFile, const QString &oldPassword,
                      const QString &newPassword, const QString &confirmation);

} // namespace PasswordRules
