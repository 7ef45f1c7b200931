#include "core/payers/PayerChecks.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Compares the four checks with an independent implementation, python-stdnum,
// over numbers it makes valid and then spoils with one typing slip. Only the
// checksum parts are compared: the office codes, country lengths and code
// layouts that stdnum also checks are not ours to check.

namespace {

// Prints "kind <TAB> text <TAB> verdict" lines. Valid numbers get their check
// characters from stdnum; the verdict is stdnum's checksum over the part our
// check reads: the 15 characters before a fiscal code's control letter, the
// digits among a card number's first 20 characters, the remainder of an
// IBAN (0 where stdnum cannot read it).
const char *const kScript = R"PY(
import random, string, sys
from stdnum import luhn
from stdnum.it import codicefiscale
from stdnum.iso7064 import mod_97_10

rng = random.Random(int(sys.argv[1]))
ALNUM = string.digits + string.ascii_uppercase

def pick(alphabet, n):
    return ''.join(rng.choice(alphabet) for _ in range(n))

def slipped(text, alphabet):
    chars = list(text)
    i = rng.randrange(len(chars))
    if len(chars) > 1 and rng.random() < 0.5:
        j = i + 1 if i + 1 < len(chars) else i - 1
        chars[i], chars[j] = chars[j], chars[i]
    else:
        chars[i] = rng.choice(alphabet)
    return ''.join(chars)

def emit(kind, text, verdict):
    print(kind, text, int(verdict), sep='\t')

def iban_remainder(text):
    text = text.upper()
    try:
        return mod_97_10.checksum(text[4:] + text[:4])
    except Exception:
        return 0

for _ in range(int(sys.argv[2])):
    body = pick(ALNUM, 15)
    code = body + codicefiscale.calc_check_digit(body)
    for c in (code, slipped(code, ALNUM), code.lower(), body + rng.choice(string.digits)):
        emit('cf', c, codicefiscale.calc_check_digit(c[:15].upper()) == c[15].upper())

    first = pick(string.digits, 10)
    number = first + luhn.calc_check_digit(first)
    for n in (number, slipped(number, string.digits)):
        emit('iva', n, luhn.is_valid(n))

    card = pick(string.digits, rng.randint(0, 23))
    card += luhn.calc_check_digit(card) if card else rng.choice(string.digits)
    grouped = ' '.join(card[i:i + 4] for i in range(0, len(card), 4))
    for n in (card, slipped(card, string.digits), grouped):
        emit('card', n, luhn.is_valid(''.join(c for c in n[:20] if c.isdigit())))

    while True:
        country = pick(string.ascii_uppercase, 2)
        bban = pick(ALNUM, 23 if rng.random() < 0.5 else rng.randint(1, 30))
        iban = country + mod_97_10.calc_check_digits(bban + country) + bban
        if 'IBAN' not in iban:
            break
    spoilt = slipped(iban, ALNUM)
    odd = iban[:6] + rng.choice('-./,+#') + iban[7:]
    for t in (iban, iban.lower(), spoilt, odd):
        if 'IBAN' not in t.upper():
            emit('iban', t, iban_remainder(t))
)PY";

// True when the interpreter can import stdnum; what it says is of no interest.
bool hasStdnum(const QString &python)
{
    if (python.isEmpty())
        return false;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import stdnum")});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

struct Case
{
    QString text;
    int verdict;
};

} // namespace

class TestPayerChecksOracle : public QObject
{
    Q_OBJECT

private:
    QHash<QString, QList<Case>> m_cases;

    // Every case of a kind, compared; both verdicts must be among them.
    template <typename Ours>
    void compareAll(const char *kind, Ours ours)
    {
        const QList<Case> cases = m_cases.value(QLatin1String(kind));
        QStringList wrong;
        bool sawValid = false;
        bool sawInvalid = false;
        for (const Case &c : cases) {
            const int mine = ours(c.text);
            if (mine != c.verdict)
                wrong.append(QStringLiteral("%1: ours %2, stdnum %3").arg(c.text).arg(mine).arg(c.verdict));
            (c.verdict == 1 ? sawValid : sawInvalid) = true;
        }
        QVERIFY2(sawValid && sawInvalid, "the oracle gave too narrow a set of cases");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        // The Debian package installs for the system interpreter, which need
        // not be the first python3 on the path.
        QString python;
        for (const QString &candidate : {QStandardPaths::findExecutable(QStringLiteral("python3")),
                                         QStringLiteral("/usr/bin/python3")}) {
            if (hasStdnum(candidate)) {
                python = candidate;
                break;
            }
        }
        QVERIFY2(!python.isEmpty(),
                 "python3 with python3-stdnum is needed as the oracle: run scripts/install-deps.sh --tests");

        QProcess oracle;
        oracle.start(python, {QStringLiteral("-c"), QString::fromUtf8(kScript), QStringLiteral("20240611"),
                              QStringLiteral("600")});
        QVERIFY(oracle.waitForFinished(120000));
        QVERIFY2(oracle.exitStatus() == QProcess::NormalExit && oracle.exitCode() == 0,
                 oracle.readAllStandardError().constData());
        const QString out = QString::fromUtf8(oracle.readAllStandardOutput());
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 3);
            m_cases[fields.at(0)].append({fields.at(1), fields.at(2).toInt()});
        }
    }

    void codiceFiscale()
    {
        compareAll("cf", [](const QString &code) { return int(IsValidCodiceFiscale(code)); });
    }

    void partitaIva()
    {
        compareAll("iva", [](const QString &number) { return int(IsValidPartitaIva(number)); });
    }

    void cardNumber()
    {
        compareAll("card", [](const QString &number) { return int(CardKind(number) != CardNetwork::Invalid); });
    }

    void ibanRemainder()
    {
        // The remainder itself, so arithmetic slips show even where the verdict stays.
        const QList<Case> cases = m_cases.value(QStringLiteral("iban"));
        QVERIFY(!cases.isEmpty());
        QStringList wrong;
        for (const Case &c : cases) {
            if (IbanMod97(c.text) != c.verdict || IsValidIban(c.text) != (c.verdict == 1))
                wrong.append(QStringLiteral("%1: ours %2, stdnum %3").arg(c.text).arg(IbanMod97(c.text)).arg(c.verdict));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestPayerChecksOracle)
#include "tst_payerchecks_oracle.moc"
