// Writes the password file an installation ships: the scrambled capital
// form of the first-access password, through the program's own code.
#include "core/access/Crypt.h"
#include "core/access/PasswordRules.h"
#include "core/base/Profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quorvane_mkpassword <file> <password>\n";
        return 2;
    }
    QFile::remove(args.at(1));
    QString error;
    const QString stored = Crypt::ScramblePassword(PasswordRules::Normalized(args.at(2)));
    if (!Profile(args.at(1)).Write(PasswordRules::kSection, PasswordRules::kKey, stored, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
