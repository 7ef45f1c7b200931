/*
 * Decides logins and password changes against the password file. storedPassword reads the
 * scrambled value through Profile, then unscrambles and trims it; any reading problem or bad digit
 * becomes an empty optional. CheckLogin and ChangePassword compare that value with the typed text
 * after Normalized has trimmed it and put a-z in capitals. ChangePassword then checks the
 * confirmation and that the new password can be encoded before it writes the new scrambled value
 * back.
 */
#include "core/access/PasswordRules.h"

#include "core/access/Crypt.h"
#include "core/base/Profile.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"

#include <optional>

namespace {

// Nothing when the file is damaged: unreadable, too large, or not hexadecimal.
std::optional<QString> storedPassword(const QString &passwordFile)
{
    Profile::Diagnostic diagnostic;
    const QString value = Profile(passwordFile).Read(PasswordRules::kSection, PasswordRules::kKey, &diagnostic);
    // Any problem the diagnostic reports counts as damage, whatever value Read returned.
    if (diagnostic.problem != Profile::Problem::None)
        return std::nullopt;
    const auto plain = Crypt::UnscramblePassword(value);
    if (!plain)
        return std::nullopt;
    return TextRules::Trim(*plain);
}

} // namespace

namespace PasswordRules {

QString Normalized(const QString &typed)
{
    return TextRules::Trim(TextRules::Capitals(typed));
}

Login CheckLogin(const QString &passwordFile, const QString &typed)
{
    const auto stored = storedPassword(passwordFile);
    if (!stored)
        return Login::ReadError;
    // A missing password file opens nothing, not even an empty password.
    if (stored->isEmpty())
        return Login::Rejected;
    // Only the typed side is normalized: " abc " becomes "ABC" and matches a stored "ABC", while a
    // stored lower-case letter could never match.
    return *stored == Normalized(typed) ? Login::Accepted : Login::Rejected;
}

Change ChangePassword(const QString &passwordFile, const QString &oldPassword,
                      const QString &newPassword, const QString &confirmation)
{
    const auto stored = storedPassword(passwordFile);
    if (!stored)
        return Change::Failed;
    // An empty stored password refuses every change, so a missing file can never be given a
    // password through this path.
    if (stored->isEmpty() || *stored != Normalized(oldPassword))
        return Change::OldPasswordWrong;
    // The confirmation is compared trimmed but not capitalised, so "abc" and "ABC" differ here
    // even though both would be saved as "ABC".
    if (TextRules::Trim(newPassword) != TextRules::Trim(confirmation))
        return Change::NotConfirmed;
    const QString plain = Normalized(newPassword);
    // This check comes before any write, so an unrepresentable password leaves the file untouched.
    if (!Windows1252::canEncode(plain))
        return Change::Unrepresentable;
    const QString scrambled = TextRules::Trim(Crypt::ScramblePassword(plain));
    if (!Profile(passwordFile).Write(kSection, kKey, scrambled))
        return Change::Failed;
    return Change::Changed;
}

} // namespace PasswordRules
