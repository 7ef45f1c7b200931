/*
 * Tests the four check windows, for fiscal code, VAT number, credit card and IBAN, from one table.
 * windows() holds, for each window, its object names, expected sizes and field rules, plus two
 * factories: one builds the dialog over an owner, the other presets its text as the payer card
 * does. init gives each test a fresh owner window and DesktopLog. open() shows a dialog, and the
 * tests drive it with UserActions. They check the field's contents, the focus path and the single
 * message the log records. window() finds a table row by form name for the data-driven tests.
 */
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"
#include "gui/payers/Carta.h"
#include "gui/payers/CodFisc.h"
#include "gui/payers/Iban.h"
#include "gui/payers/PartitaIva.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Messages::Kind;

// One of the four check windows, as the payer card opens it.
struct CheckWindow
{
    // Object name of the dialog, also the key window() matches on.
    const char *form;
    // Object name of the line edit the user types the code into.
    const char *field;
    // Object name of the frame shown around the field while it has focus.
    const char *frame;
    QString caption;
    QSize size;
    // Expected size of panContainer, also of shpContainer.
    QSize panel;
    QSize logo;
    // Characters the field accepts when typed; longer text can still arrive through preset.
    int maxLength;
    int fieldWidth; // 0 where the layout leaves it free
    QString prompt;
    // Returns a new dialog parented to the owner; open() takes it into a unique_ptr.
    std::function<QDialog *(QWidget *owner)> make;
    // Puts text into the dialog as the card does, bypassing the typing filters.
    std::function<void(QDialog *, const QString &)> preset;
};

// Builds the form with a default AppContext, parented to the given owner.
template <typename Form>
std::function<QDialog *(QWidget *)> maker()
{
    return [](QWidget *owner) { return new Form(AppContext{}, owner); };
}

// The static_cast relies on the dialog having come from the maker of the same table row.
template <typename Form>
std::function<void(QDialog *, const QString &)> presetter()
{
    return [](QDialog *dialog, const QString &text) { static_cast<Form *>(dialog)->preset(text); };
}

// Built once, on the first call, and shared by all tests; loops visit the windows in this order.
const QList<CheckWindow> &windows()
{
    static const QList<CheckWindow> all = {
        {"frmCodFisc", "txtCodFisc", "effCodFisc", QStringLiteral(" Controllo codice fiscale"), {478, 254},
         {453, 222}, {421, 73}, 16, 0,
         QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."), maker<TfrmCodFisc>(),
         presetter<TfrmCodFisc>()},
        {"frmPartitaIva", "txtPartitaIva", "effPartitaIva", QStringLiteral(" Controllo partita IVA"), {480, 254},
         {453, 222}, {421, 73}, 11, 0,
         QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
         maker<TfrmPartitaIva>(), presetter<TfrmPartitaIva>()},
        {"frmCarta", "txtNumero", "effNumero", QStringLiteral(" Controllo carta di credito"), {568, 254},
         {539, 222}, {506, 73}, 30, 320,
         QStringLiteral("Immettere il numero di carta di credito e premere il pulsante di controllo."),
         maker<TfrmCarta>(), presetter<TfrmCarta>()},
        {"frmIban", "txtIban", "effIban", QStringLiteral(" Controllo IBAN"), {710, 270}, {679, 238}, {647, 85}, 27,
         460, QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."), maker<TfrmIban>(),
         presetter<TfrmIban>()},
    };
    return all;
}

// Linear search by form name. An unknown name ends the run through qFatal, which does not return,
// so no fallback value is needed.
const CheckWindow &window(const QString &form)
{
    for (const CheckWindow &w : windows()) {
        if (form == QLatin1String(w.form))
            return w;
    }
    qFatal("no check window %s", qPrintable(form));
}

// The exact message texts the log must record; a mismatch in any character fails the verdict.
const QString kCodFiscLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
const QString kCodFiscValid = QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO.");
const QString kCodFiscWrong = QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO.");
const QString kIvaLength =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
// Ends with "Comune di "; each valid VAT row appends the office's name and a full stop, and just
// the full stop when no office is known.
const QString kIvaValid = QStringLiteral(
    "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio IVA del Comune di ");
const QString kIvaWrong = QStringLiteral(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon \u00E8 quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");
const QString kCardEmpty = QStringLiteral(
    "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
const QString kCardWrong = QStringLiteral(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon \u00E8 quindi possibile fornire informazioni "
    "relative al tipo di carta di credito.");
const QString kIbanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");
const QString kIbanValid = QStringLiteral("L'IBAN digitato \u00E8 VALIDO.");
const QString kIbanWrong = QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!");

// The valid-card message repeats the number exactly as given, blanks included, and names the
// network.
QString cardValid(const QString &number, const QString &network)
{
    return QStringLiteral("Il numero di carta di credito ") + number
           + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito \u00E8 del tipo ") + network
           + QStringLiteral(".");
}

// A number that passes the check but matches no known network.
QString cardOfUnknownType(const QString &number)
{
    return QStringLiteral("Il numero di carta di credito ") + number
           + QStringLiteral(" risulta valido.\r\n\r\nNon \u00E8 per\u00F2 possibile stabilire il tipo di carta di "
                            "credito.");
}

} // namespace

class TestCheckWindows : public QObject
{
    Q_OBJECT

private:
    // A fixed 1000 by 700 window for each dialog to centre over.
    std::unique_ptr<QWidget> m_owner;
    // Messages and question answers of the current test; cleared between windows inside loops.
    std::unique_ptr<DesktopLog> m_log;

    // A check window over the owner, shown and ready for the user.
    std::unique_ptr<QDialog> open(const CheckWindow &w)
    {
        // The dialog has the owner as parent but is owned by the unique_ptr, which deletes it
        // before cleanup deletes the owner.
        std::unique_ptr<QDialog> dialog(w.make(m_owner.get()));
        dialog->show();
        // qFatal instead of QVERIFY, since QVERIFY returns from the enclosing function and this
        // one must return a value.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("%s was not shown", w.form);
        return dialog;
    }

private slots:
    void init()
    {
        m_owner = std::make_unique<QWidget>();
        // A known geometry makes the centring check meaningful.
        m_owner->setGeometry(120, 80, 1000, 700);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
        m_log = std::make_unique<DesktopLog>();
    }

    void cleanup()
    {
        // The log goes first, then the owner, together with any dialog still parented to it.
        m_log.reset();
        m_owner.reset();
    }

    void looksAsItShould()
    {
        for (const CheckWindow &w : windows()) {
            auto dialog = open(w);
            QCOMPARE(dialog->objectName(), QLatin1String(w.form));
            QCOMPARE(dialog->windowTitle(), w.caption);
            // Size, minimum and maximum all equal: the dialog cannot be resized.
            QCOMPARE(dialog->size(), w.size);
            QCOMPARE(dialog->minimumSize(), w.size);
            QCOMPARE(dialog->maximumSize(), w.size);
            // No close, minimise or maximise buttons in the title bar.
            QVERIFY(!(dialog->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
            // A window manager may frame a fixed dialog a pixel or two thinner than its owner.
            QVERIFY((dialog->frameGeometry().center() - m_owner->frameGeometry().center()).manhattanLength() <= 4);

            auto *panel = UserActions::find(dialog.get(), "panContainer");
            QCOMPARE(panel->size(), w.panel);
            // The panel sits centred in the dialog within two pixels.
            QVERIFY((panel->geometry().center() - dialog->rect().center()).manhattanLength() <= 2);
            QCOMPARE(UserActions::find(dialog.get(), "shpContainer")->size(), w.panel);
            auto *logo = UserActions::find<QLabel>(dialog.get(), "imgLogo");
            QCOMPARE(logo->size(), w.logo);
            // The pixmap has exactly the label's size, so the logo is drawn unscaled.
            QCOMPARE(logo->pixmap().size(), w.logo);
            QCOMPARE(UserActions::find<QLabel>(dialog.get(), "lblTitolo")->text(), w.prompt);
            QCOMPARE(UserActions::find<QPushButton>(dialog.get(), "btnControlla")->text(), QStringLiteral("Controlla"));
            QCOMPARE(UserActions::find<QPushButton>(dialog.get(), "btnChiudi")->text(), QStringLiteral("Chiudi"));

            auto *field = UserActions::find<QLineEdit>(dialog.get(), w.field);
            // All four windows use the name shpCodFisc for the shape around their field.
            QVERIFY(UserActions::find(dialog.get(), "shpCodFisc")->geometry().contains(field->geometry()));
            QCOMPARE(field->maxLength(), w.maxLength);
            // The card and IBAN fields have fixed widths; the others take what the layout gives.
            if (w.fieldWidth)
                QCOMPARE(field->width(), w.fieldWidth);
            // A fixed-pitch bold 20-point font, so every character of a code takes the same width.
            QVERIFY(QFontInfo(field->font()).fixedPitch());
            QVERIFY(field->font().bold());
            QCOMPARE(field->font().pointSize(), 20);
        }
    }

    // The focus starts in the field, with its yellow frame, and moves along
    // field, Controlla, Chiudi; Enter in the field only moves it on.
    void focusAndEnter()
    {
        for (const CheckWindow &w : windows()) {
            auto dialog = open(w);
            auto *field = UserActions::find<QLineEdit>(dialog.get(), w.field);
            auto *controlla = UserActions::find(dialog.get(), "btnControlla");
            // Focus reaches the field only after the dialog becomes active, hence the retry.
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QVERIFY(UserActions::find(dialog.get(), w.frame)->isVisible());
            UserActions::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), controlla);
            // The yellow frame hides as soon as the field loses focus.
            QVERIFY(!UserActions::find(dialog.get(), w.frame)->isVisible());
            UserActions::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), UserActions::find(dialog.get(), "btnChiudi"));
            UserActions::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), field);

            // Return in the field moves to Controlla without checking: no message, dialog still
            // open.
            UserActions::press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), controlla);
            QVERIFY(m_log->messages.isEmpty());
            QVERIFY(dialog->isVisible());
            // Enter on the button presses it: the empty field is refused.
            UserActions::press(Qt::Key_Return);
            // The second Return presses Controlla, and the empty field draws one warning.
            QCOMPARE(m_log->messages.size(), 1);
            QVERIFY(dialog->isVisible());
            // After the refusal, focus goes back to the field for correction.
            QCOMPARE(QApplication::focusWidget(), field);
            // The log is shared by all four windows in this loop, so it is emptied for the next
            // one.
            m_log->messages.clear();
        }
    }

    void fieldKeepsWhatTheRulesAllow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("fiscal code in capitals") << "frmCodFisc" << "rssmra85t10a562s" << "RSSMRA85T10A562S";
        // Blanks at both ends are dropped as they are typed.
        QTest::newRow("fiscal code, blanks at the ends") << "frmCodFisc" << "  rss " << "RSS";
        // The blank typed between "rs" and "s" is dropped too, so the three letters close up.
        QTest::newRow("fiscal code, blank typed last goes") << "frmCodFisc" << "rs s" << "RSS";
        // Accented letters are raised to capitals as well: à becomes À.
        QTest::newRow("fiscal code, accents keep their case") << "frmCodFisc" << QStringLiteral("\u00E0b")
                                                              << QStringLiteral("\u00E0B");
        // Typing stops at the field's maxLength of 16; the last two letters are lost.
        QTest::newRow("fiscal code, 16 at most") << "frmCodFisc" << "ABCDEFGHIJKLMNOPQR" << "ABCDEFGHIJKLMNOP";
        QTest::newRow("fiscal code, punctuation passes") << "frmCodFisc" << "a-b.c" << "A-B.C";
        // The VAT field keeps only digits, dropping letters, hyphens, blanks and stops.
        QTest::newRow("VAT, digits only") << "frmPartitaIva" << "12a-3 4.5" << "12345";
        QTest::newRow("VAT, 11 at most") << "frmPartitaIva" << "123456789012345" << "12345678901";
        // The card field keeps digits only, whatever the grouping characters.
        QTest::newRow("card, digits only") << "frmCarta" << "4111 1111-x1" << "411111111";
        QTest::newRow("card, 30 at most") << "frmCarta" << QString(35, u'4') << QString(30, u'4');
        // The IBAN field capitalises and drops blanks as they arrive.
        QTest::newRow("IBAN in capitals, blanks vanish as typed") << "frmIban" << "it60 x054" << "IT60X054";
        QTest::newRow("IBAN, punctuation passes") << "frmIban" << "ab-c.d" << "AB-C.D";
        QTest::newRow("IBAN, 27 at most") << "frmIban" << QString(30, u'1') << QString(27, u'1');
    }
    void fieldKeepsWhatTheRulesAllow()
    {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const CheckWindow &w = window(form);
        auto dialog = open(w);
        // Typed key by key, so the field's filters act on each character.
        UserActions::type(dialog.get(), w.field, typed);
        QCOMPARE(UserActions::find<QLineEdit>(dialog.get(), w.field)->text(), kept);
        QVERIFY(m_log->messages.isEmpty());
    }

    // A whole valid code, typed, shows whole in its field: with the cursor
    // at its end, its first character is still at the left edge.
    void aWholeCodeShowsWhole_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        // One row per window, each with a code of full length for its window, the card at 19
        // digits.
        QTest::newRow("fiscal code") << "frmCodFisc" << "RSSMRA85T10A562S";
        QTest::newRow("VAT number") << "frmPartitaIva" << "12345678903";
        QTest::newRow("card of 19 digits") << "frmCarta" << "4111111111111111113";
        QTest::newRow("IBAN") << "frmIban" << "IT60X0542811101000000123456";
    }

    void aWholeCodeShowsWhole()
    {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        const CheckWindow &w = window(form);
        auto dialog = open(w);
        auto *field = UserActions::find<QLineEdit>(dialog.get(), w.field);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        UserActions::typeText(typed);
        QCOMPARE(field->text(), typed);
        UserActions::key(Qt::Key_End);
        // The vertical middle of the field, where cursorPositionAt reads the text line.
        const int middle = field->height() / 2;
        // Eight pixels in from the left edge the position is 0, so the first character is still
        // visible; eight pixels from the right it is the text's length, so the end is too.
        QCOMPARE(field->cursorPositionAt(QPoint(8, middle)), 0);
        QCOMPARE(field->cursorPositionAt(QPoint(field->width() - 8, middle)), int(typed.size()));
    }

    // A capital made in the middle of the text leaves the cursor where it was.
    void editingInTheMiddle()
    {
        // Only the fiscal code and IBAN fields change case; the others accept digits only.
        for (const char *form : {"frmCodFisc", "frmIban"}) {
            const CheckWindow &w = window(QLatin1String(form));
            auto dialog = open(w);
            auto *field = UserActions::find<QLineEdit>(dialog.get(), w.field);
            // After "ad" the cursor is at 2; Left puts it at 1, between A and D.
            UserActions::type(dialog.get(), w.field, QStringLiteral("ad"));
            QTest::keyClick(field, Qt::Key_Left);
            // Typing "bc" there gives ABCD, and the capitalising must leave the cursor at 3, right
            // after C, not at the end.
            UserActions::keys(field, QStringLiteral("bc"));
            QCOMPARE(field->text(), QStringLiteral("ABCD"));
            QCOMPARE(field->cursorPosition(), 3);
        }
    }

    // When typed is false the text goes in through preset, skipping the field's filters and
    // maxLength, so rows can reach checks that typing never could.
    void verdicts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("typed"); // typed by the user, or handed over by the card
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");
        const int info = int(Kind::Information);
        const int warning = int(Kind::Warning);

        QTest::newRow("CF valid") << "frmCodFisc" << false << "RSSMRA85T10A562S" << info << kCodFiscValid << false;
        // Leading blanks and lower case vanish as typed, leaving the valid 16-character code.
        QTest::newRow("CF typed lower case") << "frmCodFisc" << true << "  rssmra85t10a562s" << info << kCodFiscValid
                                             << false;
        QTest::newRow("CF wrong letter") << "frmCodFisc" << true << "RSSMRA85T10A562T" << warning << kCodFiscWrong
                                         << false;
        QTest::newRow("CF digit as control") << "frmCodFisc" << true << "RSSMRA85T10A5620" << warning
                                             << kCodFiscWrong << false;
        // An inner blank can arrive only through preset. The length is still 16, so the verdict is
        // ERRATO rather than the length warning.
        QTest::newRow("CF inner blank") << "frmCodFisc" << false << "RSSMRA85T 0A562S" << warning << kCodFiscWrong
                                        << false;
        // Length warnings leave the dialog open; a verdict, valid or wrong, closes it.
        QTest::newRow("CF empty") << "frmCodFisc" << false << "" << warning << kCodFiscLength << true;
        QTest::newRow("CF 15") << "frmCodFisc" << true << "RSSMRA85T10A562" << warning << kCodFiscLength << true;
        // Lengths count characters: one beyond the basic plane counts once,
        // and a handed-over text longer than the field is checked whole.
        QTest::newRow("CF 15 and a character beyond the basic plane")
            << "frmCodFisc" << false << QStringLiteral("RSSMRA85T10A562\U0001F600") << warning << kCodFiscWrong
            << false;
        // Seventeen characters handed over: the length rule sees them all and refuses.
        QTest::newRow("CF 17 handed over") << "frmCodFisc" << false << "RSSMRA85T10A562SX" << warning
                                           << kCodFiscLength << true;
        QTest::newRow("VAT 14 handed over") << "frmPartitaIva" << false << "00743110157999" << warning << kIvaLength
                                            << true;

        QTest::newRow("VAT valid") << "frmPartitaIva" << true << "00743110157" << info
                                   << kIvaValid + QStringLiteral("Milano 1.") << false;
        QTest::newRow("VAT office 120") << "frmPartitaIva" << true << "00000001206" << info
                                        << kIvaValid + QStringLiteral("Bologna 2.") << false;
        QTest::newRow("VAT office 121") << "frmPartitaIva" << true << "00000001214" << info
                                        << kIvaValid + QStringLiteral("Napoli 2.") << false;
        // No office is known for this number, so the valid message ends with a bare full stop
        // after "Comune di ".
        QTest::newRow("VAT office unknown, check 0") << "frmPartitaIva" << true << "55555555550" << info
                                                     << kIvaValid + QStringLiteral(".") << false;
        QTest::newRow("VAT wrong") << "frmPartitaIva" << true << "00743110158" << warning << kIvaWrong << false;
        // Eleven characters but one a letter: the length passes and the verdict is ERRATO.
        QTest::newRow("VAT not all digits") << "frmPartitaIva" << false << "0074311015A" << warning << kIvaWrong
                                            << false;
        QTest::newRow("VAT empty") << "frmPartitaIva" << false << "" << warning << kIvaLength << true;
        QTest::newRow("VAT 10") << "frmPartitaIva" << true << "0074311015" << warning << kIvaLength << true;

        QTest::newRow("card Visa") << "frmCarta" << true << "4111111111111111" << info
                                   << cardValid(QStringLiteral("4111111111111111"), QStringLiteral("Visa")) << false;
        QTest::newRow("card Visa, wrong digit") << "frmCarta" << true << "4111111111111112" << warning << kCardWrong
                                                << false;
        // A two-digit number passes as a valid Visa, so no minimum length applies to cards.
        QTest::newRow("card 42") << "frmCarta" << true << "42" << info
                                 << cardValid(QStringLiteral("42"), QStringLiteral("Visa")) << false;
        QTest::newRow("card Diners") << "frmCarta" << true << "30569309025904" << info
                                     << cardValid(QStringLiteral("30569309025904"),
                                                  QStringLiteral("Diner's Club / Carte Blanche"))
                                     << false;
        QTest::newRow("card Amex") << "frmCarta" << true << "378282246310005" << info
                                   << cardValid(QStringLiteral("378282246310005"), QStringLiteral("American Express"))
                                   << false;
        QTest::newRow("card JCB") << "frmCarta" << true << "3530111333300000" << info
                                  << cardValid(QStringLiteral("3530111333300000"), QStringLiteral("JCB")) << false;
        QTest::newRow("card MasterCard") << "frmCarta" << true << "5555555555554444" << info
                                         << cardValid(QStringLiteral("5555555555554444"), QStringLiteral("MasterCard"))
                                         << false;
        QTest::newRow("card MasterCard 2-series") << "frmCarta" << true << "2221000000000009" << info
                                                  << cardValid(QStringLiteral("2221000000000009"),
                                                               QStringLiteral("MasterCard"))
                                                  << false;
        QTest::newRow("card Discover") << "frmCarta" << true << "6011111111111117" << info
                                       << cardValid(QStringLiteral("6011111111111117"), QStringLiteral("Discover"))
                                       << false;
        // Valid numbers whose leading digits match no listed network get the unknown-type message.
        QTest::newRow("card valid 32") << "frmCarta" << true << "3200000000000002" << info
                                       << cardOfUnknownType(QStringLiteral("3200000000000002")) << false;
        QTest::newRow("card valid 7") << "frmCarta" << true << "7000000000000005" << info
                                      << cardOfUnknownType(QStringLiteral("7000000000000005")) << false;
        QTest::newRow("card valid 2000") << "frmCarta" << true << "2000000000000006" << info
                                         << cardOfUnknownType(QStringLiteral("2000000000000006")) << false;
        QTest::newRow("card 21 digits") << "frmCarta" << false << "411111111111111111153" << info
                                        << cardValid(QStringLiteral("411111111111111111153"), QStringLiteral("Visa"))
                                        << false;
        // Blanks handed over are tolerated, and the message repeats the number with its blanks.
        QTest::newRow("card grouped") << "frmCarta" << false << "4111 1111 1111 1111" << info
                                      << cardValid(QStringLiteral("4111 1111 1111 1111"), QStringLiteral("Visa"))
                                      << false;
        QTest::newRow("card empty") << "frmCarta" << false << "" << warning << kCardEmpty << true;
        // Blanks alone count as an empty number.
        QTest::newRow("card blanks") << "frmCarta" << false << "   " << warning << kCardEmpty << true;

        QTest::newRow("IBAN valid, lower case") << "frmIban" << true << "it60x0542811101000000123456" << info
                                                << kIbanValid << false;
        // Blanks typed inside vanish, so 27 characters reach the check.
        QTest::newRow("IBAN typed with blanks") << "frmIban" << true << "  IT60 X054 2811 1010 0000 0123 456  "
                                                << info << kIbanValid << false;
        QTest::newRow("IBAN swapped") << "frmIban" << true << "IT60X0542811110000000123456" << warning << kIbanWrong
                                      << false;
        // Handed over with five blanks, this 22-character IBAN is 27 characters long, so it passes
        // the length rule and is judged valid.
        QTest::newRow("IBAN 27 with blanks") << "frmIban" << false << "GB82 WEST 1234 5698 7654 32" << info
                                             << kIbanValid << false;
        // A hyphen in place of a letter keeps 27 characters but makes the IBAN wrong.
        QTest::newRow("IBAN hyphen") << "frmIban" << true << "IT60-0542811101000000123456" << warning << kIbanWrong
                                     << false;
        QTest::newRow("IBAN full stop") << "frmIban" << true << "IT60X054281110100000012345." << warning
                                        << kIbanWrong << false;
        QTest::newRow("IBAN empty") << "frmIban" << false << "" << warning << kIbanLength << true;
        // One character short draws the length warning and keeps the dialog open.
        QTest::newRow("IBAN 26") << "frmIban" << true << "IT60X054281110100000012345" << warning << kIbanLength
                                 << true;
    }
    void verdicts()
    {
        QFETCH(QString, form);
        QFETCH(bool, typed);
        QFETCH(QString, input);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);
        const CheckWindow &w = window(form);
        auto dialog = open(w);
        if (typed)
            UserActions::type(dialog.get(), w.field, input);
        else
            w.preset(dialog.get(), input);
        UserActions::click(dialog.get(), "btnControlla");

        // Every row expects exactly one message, of the given kind and with the exact text.
        QCOMPARE(m_log->messages.size(), 1);
        QCOMPARE(int(m_log->messages.first().kind), kind);
        QCOMPARE(m_log->messages.first().text, message);
        QCOMPARE(dialog->isVisible(), staysOpen);
        // When the dialog stays open, focus returns to the field.
        if (staysOpen)
            QTRY_COMPARE(QApplication::focusWidget(), UserActions::find(dialog.get(), w.field));
    }

    // Whichever button the user presses in the box, the verdict ends the check.
    void answerOfTheBoxChangesNothing()
    {
        // The answer No is queued for the box; the valid verdict still closes the dialog.
        m_log->answers = {false};
        auto dialog = open(window(QStringLiteral("frmIban")));
        UserActions::type(dialog.get(), "txtIban", QStringLiteral("IT60X0542811101000000123456"));
        UserActions::click(dialog.get(), "btnControlla");
        // texts() gives the recorded message texts in order; here only the single verdict.
        QCOMPARE(m_log->texts(), QStringList{kIbanValid});
        QVERIFY(!dialog->isVisible());
    }

    void chiudiClosesWithoutCheck()
    {
        for (const CheckWindow &w : windows()) {
            auto dialog = open(w);
            // Some text is entered so that Chiudi is shown to close without checking it.
            UserActions::type(dialog.get(), w.field, QStringLiteral("42"));
            UserActions::click(dialog.get(), "btnChiudi");
            QVERIFY(!dialog->isVisible());
            // Chiudi rejects the dialog in every window.
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
        QVERIFY(m_log->messages.isEmpty());
    }

    // As the payer card does it: a fresh window, preset, shown modally.
    void opensModallyWithTheCardsText()
    {
        // Each window with a valid text and the message its check must produce.
        const struct
        {
            const char *form;
            QString text;
            QString message;
        } cases[] = {
            {"frmCodFisc", QStringLiteral("RSSMRA85T10A562S"), kCodFiscValid},
            {"frmPartitaIva", QStringLiteral("00743110157"), kIvaValid + QStringLiteral("Milano 1.")},
            {"frmCarta", QStringLiteral("4111111111111111"),
             cardValid(QStringLiteral("4111111111111111"), QStringLiteral("Visa"))},
            {"frmIban", QStringLiteral("IT60X0542811101000000123456"), kIbanValid},
        };
        for (const auto &c : cases) {
            const CheckWindow &w = window(QLatin1String(c.form));
            QString seen;
            // Queued with zero delay, the lambda runs once openModal's modal loop processes
            // events. It reads the preset field, then presses Controlla, which ends the loop.
            QTimer::singleShot(0, this, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                // A failing QVERIFY here only returns from the lambda; the comparisons after
                // openModal then fail.
                QVERIFY(modal);
                seen = UserActions::find<QLineEdit>(modal, w.field)->text();
                UserActions::click(modal, "btnControlla");
            });
            std::unique_ptr<QDialog> dialog(w.make(m_owner.get()));
            // openModal takes the dialog, applies the preset callback before showing it, and
            // returns its result once the lambda's click has closed it.
            const int result = FormKit::openModal(std::move(dialog), [&](QDialog &d) { w.preset(&d, c.text); });
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(seen, c.text);
            QCOMPARE(m_log->texts(), QStringList{c.message});
            // Emptied so each case sees only its own message.
            m_log->messages.clear();
        }
    }
};

QUORVANE_GUI_TEST_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"
