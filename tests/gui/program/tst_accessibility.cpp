#include "gui/kit/PictureButton.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/receipts/Ricevuta.h"

#include "core/archive/ArchiveFiles.h"
#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/Records.h"
#include "support/UserActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// What a screen reader finds in the windows: every control that acts or
// takes input has a name, and every picture button is a push button that
// can be pressed.
class TestAccessibility : public QObject
{
    Q_OBJECT

    // A control the user acts on or types into; a combo's own line is the combo.
    static bool isControl(QWidget *w)
    {
        // A grid's headers and corner are read as parts of the grid.
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<QAbstractItemView *>(up))
                return false;
        }
        if (qobject_cast<QLineEdit *>(w))
            return !qobject_cast<QComboBox *>(w->parentWidget());
        return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
               || qobject_cast<QAbstractItemView *>(w) || qobject_cast<PictureButton *>(w);
    }

    // Closes the window of that name as soon as it is shown; says whether it was.
    static void closeWhenShown(const QString &name, bool *shown)
    {
        QTimer::singleShot(10, [name, shown] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == name) {
                    *shown = true;
                    w->close();
                    return;
                }
            }
            closeWhenShown(name, shown);
        });
    }

    // Tab until the focus is on the field of that name, as a user would.
    static bool tabTo(const char *name)
    {
        for (int i = 0; i < 60; ++i) {
            if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(name))
                return true;
            UserActions::key(Qt::Key_Tab);
        }
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DesktopLog> m_log;
    std::unique_ptr<Quorvane> m_program;

    QWidget *showMenu()
    {
        QWidget *menu = m_program->forms().frmAvvio;
        menu->show();
        menu->activateWindow();
        if (!QTest::qWaitFor([menu] { return menu->isActiveWindow(); }))
            qFatal("the start menu never got the keyboard");
        return menu;
    }

    static TSchedaPagatore payerNamed(const QString &name)
    {
        TSchedaPagatore p;
        p.Cliente = name;
        return p;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log = std::make_unique<DesktopLog>();
        m_program = std::make_unique<Quorvane>(ProgramFolder(m_dir->path()));
    }
    void cleanup()
    {
        m_program.reset();
        m_log.reset();
    }

    // The start menu's keys open its entries, its help, about and credits.
    void startMenuKeys_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("payers") << QKeyCombination(Qt::ALT | Qt::Key_P) << "frmClienti";
        QTest::newRow("receipts") << QKeyCombination(Qt::ALT | Qt::Key_R) << "frmMenuRicevute";
        QTest::newRow("income") << QKeyCombination(Qt::ALT | Qt::Key_I) << "frmMenuRiepCosti";
        QTest::newRow("help") << QKeyCombination(Qt::Key_F1) << "frmGuida";
        QTest::newRow("about") << QKeyCombination(Qt::CTRL | Qt::Key_I) << "frmInfo";
        QTest::newRow("credits") << QKeyCombination(Qt::CTRL | Qt::Key_K) << "frmSplash";
    }
    void startMenuKeys()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, window);
        showMenu();
        bool shown = false;
        closeWhenShown(window, &shown);
        UserActions::key(key.key(), key.keyboardModifiers());
        QTRY_VERIFY(shown);
    }

    // F1 opens the help of the window it is pressed in.
    void f1OpensTheHelp_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("payer card") << "frmClienti";
        QTest::newRow("receipt years") << "frmMenuRicevute";
    }
    void f1OpensTheHelp()
    {
        QFETCH(QString, window);
        QWidget *shownWindow = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window)
                shownWindow = w;
        }
        m_program->forms();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window)
                shownWindow = w;
        }
        QVERIFY(shownWindow);
        shownWindow->show();
        shownWindow->activateWindow();
        QTRY_VERIFY(shownWindow->isActiveWindow());
        bool shown = false;
        closeWhenShown(QStringLiteral("frmGuida"), &shown);
        UserActions::key(Qt::Key_F1);
        QTRY_VERIFY(shown);
        shownWindow->hide();
    }

    // A payer card typed and saved with the keyboard alone reaches the file.
    void payerCardByKeyboardAlone()
    {
        showMenu();
        UserActions::key(Qt::Key_P, Qt::AltModifier);
        QWidget *card = m_program->forms().frmClienti;
        QTRY_VERIFY(card->isActiveWindow());
        UserActions::key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(tabTo("txtCliente"));
        UserActions::typeText(QStringLiteral("Rossi Mario"));
        UserActions::key(Qt::Key_Return);
        UserActions::typeText(QStringLiteral("Via Roma 1"));
        UserActions::key(Qt::Key_S, Qt::ControlModifier);
        const QList<TSchedaPagatore> cards = Records::readPayers(PayerFilePath(m_dir->path()));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().Cliente, QStringLiteral("Rossi Mario"));
        card->hide();
    }

    // The window's keys work while a field has the focus, also those a line
    // edit would take for itself (Ctrl+Home, Ctrl+End, Ctrl+E on X11).
    void keysWorkFromAField()
    {
        QVERIFY(Records::writePayers(PayerFilePath(m_dir->path()),
                                     {payerNamed(QStringLiteral("Primo")), payerNamed(QStringLiteral("Ultimo"))}));
        showMenu();
        UserActions::key(Qt::Key_P, Qt::AltModifier);
        QWidget *card = m_program->forms().frmClienti;
        QTRY_VERIFY(card->isActiveWindow());
        auto *name = card->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        QVERIFY(tabTo("txtCliente"));
        UserActions::key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Ultimo"));
        QVERIFY(tabTo("txtCliente"));
        UserActions::key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Primo"));
        QVERIFY(tabTo("txtCliente"));
        bool shown = false;
        closeWhenShown(QStringLiteral("frmExpClienti"), &shown);
        UserActions::key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(shown);
        card->hide();
    }

    // A receipt typed and saved with the keyboard alone reaches the archive.
    void receiptByKeyboardAlone()
    {
        showMenu();
        UserActions::key(Qt::Key_R, Qt::AltModifier);
        QWidget *years = m_program->forms().frmMenuRicevute;
        QTRY_VERIFY(years->isActiveWindow());
        // The year is this year's already: Enter opens it.
        UserActions::key(Qt::Key_Return);
        UserActions::key(Qt::Key_Return);
        QWidget *editor = m_program->forms().frmRicevuta;
        QTRY_VERIFY(editor->isActiveWindow());
        UserActions::key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(tabTo("txtPagatore01"));
        UserActions::typeText(QStringLiteral("Mario Rossi"));
        QVERIFY(tabTo("txtCausale01"));
        UserActions::typeText(QStringLiteral("Lezioni di piano"));
        QVERIFY(tabTo("txtImporto"));
        UserActions::typeText(QStringLiteral("120,50"));
        QVERIFY(tabTo("txtRicevente01"));
        UserActions::typeText(QStringLiteral("Studio Bianchi"));
        UserActions::key(Qt::Key_S, Qt::ControlModifier);
        const QString archive = m_dir->filePath(QDate::currentDate().toString(QStringLiteral("yyyy")) + QStringLiteral(".ric"));
        const QList<TSchedaRicevuta> receipts = Records::readArchive(archive);
        QCOMPARE(receipts.size(), 1);
        QCOMPARE(receipts.first().Pagatore01, QStringLiteral("Mario Rossi"));
        QCOMPARE(receipts.first().Importo, QStringLiteral("120"));
        QCOMPARE(receipts.first().Cents, QStringLiteral("50"));
        editor->hide();
    }

    void everyControlHasAName()
    {
        m_program->forms();
        QStringList unnamed;
        QStringList notButtons;
        int windows = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->objectName().startsWith(QLatin1String("frm")))
                continue;
            ++windows;
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (!isControl(w) || !w->isVisibleTo(window))
                    continue;
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
                const QString where = window->objectName() + QLatin1Char('.') + w->objectName() + QLatin1Char(' ')
                                      + QLatin1String(w->metaObject()->className());
                if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed.append(where);
                if (qobject_cast<PictureButton *>(w)
                    && (!face || face->role() != QAccessible::Button || !face->actionInterface()
                        || !face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())))
                    notButtons.append(where);
            }
        }
        QCOMPARE(windows, 25);
        for (const QString &control : std::as_const(unnamed))
            qWarning("no name: %s", qPrintable(control));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 controls without a name").arg(unnamed.size())));
        QVERIFY2(notButtons.isEmpty(), qPrintable(QStringLiteral("\n") + notButtons.join(QLatin1Char('\n'))));
    }

    // The start menu's help and about pictures, pressed through their
    // accessible action, open their windows.
    void startMenuPicturesPressThroughTheirAction_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("window");
        QTest::newRow("help") << "imgGuida" << "frmGuida";
        QTest::newRow("about") << "imgInfo" << "frmInfo";
    }
    void startMenuPicturesPressThroughTheirAction()
    {
        QFETCH(QString, picture);
        QFETCH(QString, window);
        QWidget *menu = showMenu();
        auto *button = menu->findChild<PictureButton *>(picture);
        QVERIFY2(button, qPrintable(picture));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face && face->actionInterface());
        QString opened;
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == window) {
                    opened = w->objectName();
                    w->close();
                }
            }
        });
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(opened, window);
    }
};

QUORVANE_GUI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
