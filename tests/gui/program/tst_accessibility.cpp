#include "gui/kit/PictureButton.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Password.h"
#include "gui/summary/MenuRiepCosti.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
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


    // The controls under an accessible node, by their names; the parts of a
    // list, a grid or a drop-down are read as parts of it.
    static void collectControls(QAccessibleInterface *node, QWidget *window, QHash<QString, QStringList> *byName,
                                QStringList *spoken)
    {
        static const QList<QAccessible::Role> controls = {
            QAccessible::Button,    QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
            QAccessible::EditableText, QAccessible::List,  QAccessible::Table,       QAccessible::SpinBox,
            QAccessible::Link,
        };
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            auto *widget = qobject_cast<QWidget *>(child->object());
            if (widget && !widget->isVisibleTo(window))
                continue;
            const QAccessible::Role role = child->role();
            if (controls.contains(role)) {
                (*byName)[child->text(QAccessible::Name)].append(widget ? widget->objectName() : QString());
                spoken->append(child->text(QAccessible::Name) + QLatin1Char(' ')
                               + child->text(QAccessible::Description));
                if (QAccessibleActionInterface *actions = child->actionInterface()) {
                    for (const QString &action : actions->actionNames())
                        spoken->append(actions->keyBindingsForAction(action).join(QLatin1Char(' ')));
                }
                if (role == QAccessible::ComboBox || role == QAccessible::List || role == QAccessible::Table)
                    continue;
            }
            collectControls(child, window, byName, spoken);
        }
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

    // Opens a search with key from the window that has the keyboard, types
    // the criteria there, presses Cerca with Enter and loads the first line
    // with Enter; the opener then has the keyboard back.
    static void searchAndLoadByKeys(QKeyCombination key, const std::function<void()> &criteria = {})
    {
        QWidget *opener = QApplication::activeWindow();
        QVERIFY(opener);
        bool loaded = false;
        UserActions::onNextModal([&](QWidget *search) {
            QTRY_VERIFY(search->isActiveWindow());
            if (criteria)
                criteria();
            QVERIFY(UserActions::tabTo("btnCerca"));
            UserActions::key(Qt::Key_Return);
            auto *list = search->findChild<QAbstractItemView *>(QStringLiteral("lstRecords"));
            QTRY_VERIFY(list->isVisible() && list->model()->rowCount() > 0);
            QVERIFY(UserActions::tabTo("lstRecords"));
            UserActions::key(Qt::Key_Return);
            QTRY_VERIFY(!search->isVisible());
            loaded = true;
        });
        UserActions::key(key.key(), key.keyboardModifiers());
        QTRY_VERIFY(loaded);
        QTRY_VERIFY(opener->isActiveWindow());
    }

    static TSchedaPagatore payerNamed(const QString &name)
    {
        TSchedaPagatore p;
        p.Cliente = name;
        return p;
    }

    // The payer card opened by keys on an archive of "Primo" and "Ultimo".
    QWidget *openCardOfTwo()
    {
        if (!Records::writePayers(PayerFilePath(m_dir->path()),
                                  {payerNamed(QStringLiteral("Primo")), payerNamed(QStringLiteral("Ultimo"))}))
            qFatal("the payer file could not be written");
        showMenu();
        UserActions::key(Qt::Key_P, Qt::AltModifier);
        QWidget *card = m_program->forms().frmClienti;
        if (!QTest::qWaitFor([card] { return card->isActiveWindow(); }))
            qFatal("the payer card never got the keyboard");
        return card;
    }

    // A control's value as a screen reader reads it: the value, and the
    // text interface's text and attribute runs, which readers build what
    // they speak from.
    static void readsWhole(QWidget *control, const QString &value)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        QVERIFY(face);
        QAccessibleTextInterface *text = face->textInterface();
        QVERIFY(text);
        QCOMPARE(face->text(QAccessible::Value), value);
        QCOMPARE(text->characterCount(), int(value.size()));
        QCOMPARE(text->text(0, text->characterCount()), value);
        for (int offset = 0; offset <= value.size(); ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, int(value.size()));
        }
    }

    // The text inserted as the platform's accessibility bridge is told of it.
    static QStringList &insertedText()
    {
        static QStringList sent;
        return sent;
    }

    // What a reader speaks beyond the focus: a notification, each time it
    // shows (the platform's bridge hears of it as the widget shows).
    class Notifications : public QObject
    {
    public:
        Notifications() { qApp->installEventFilter(this); }
        QStringList said;

    protected:
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (event->type() == QEvent::Show && object->isWidgetType()) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
                if (face && face->role() == QAccessible::Notification)
                    said.append(face->text(QAccessible::Name));
            }
            return false;
        }
    };

private slots:
    // Stands where the platform's bridge stands, behind what the program
    // installs, so it sees the events as the bridge would.
    void initTestCase()
    {
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::TextInserted)
                insertedText().append(static_cast<QAccessibleTextInsertEvent *>(event)->textInserted());
        });
    }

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
        QVERIFY(UserActions::tabTo("txtCliente"));
        UserActions::typeText(QStringLiteral("Rossi Mario"));
        UserActions::key(Qt::Key_Return);
        UserActions::typeText(QStringLiteral("Via Roma 1"));
        UserActions::key(Qt::Key_S, Qt::ControlModifier);
        const QList<TSchedaPagatore> cards = Records::readPayers(PayerFilePath(m_dir->path()));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().Cliente, QStringLiteral("Rossi Mario"));

        // Found again: a new card, Ctrl+F, the name, Cerca and the line with Enter.
        UserActions::key(Qt::Key_N, Qt::ControlModifier);
        auto *name = card->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        QCOMPARE(name->text(), QString());
        searchAndLoadByKeys(QKeyCombination(Qt::ControlModifier, Qt::Key_F), [] {
            QVERIFY(UserActions::tabTo("txtCliente"));
            UserActions::typeText(QStringLiteral("rossi"));
        });
        QCOMPARE(name->text(), QStringLiteral("Rossi Mario"));
        QCOMPARE(card->findChild<QLineEdit *>(QStringLiteral("txtEstremi"))->text(), QStringLiteral("Via Roma 1"));
        // Out with Ctrl+Q, back on the start menu.
        UserActions::key(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(m_program->forms().frmAvvio->isActiveWindow());
    }

    // The window's keys work while a field has the focus, also those a line
    // edit would take for itself (Ctrl+Home, Ctrl+End, Ctrl+E on X11).
    void keysWorkFromAField()
    {
        QWidget *card = openCardOfTwo();
        auto *name = card->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        QVERIFY(UserActions::tabTo("txtCliente"));
        UserActions::key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Ultimo"));
        QVERIFY(UserActions::tabTo("txtCliente"));
        UserActions::key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Primo"));
        QVERIFY(UserActions::tabTo("txtCliente"));
        bool shown = false;
        closeWhenShown(QStringLiteral("frmExpClienti"), &shown);
        UserActions::key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(shown);
        card->hide();
    }

    // A key that changes what the window shows while the focus stays put
    // is told to the reader; a result list reached by Tab tells its line.
    void whatAKeyDidIsSpokenWhereTheFocusStays()
    {
        QWidget *card = openCardOfTwo();
        QVERIFY(UserActions::tabTo("txtCliente"));
        Notifications spoken;
        UserActions::key(Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(spoken.said, QStringList{"Scheda 2. Cognome e nome Pagatore (rigo 1): Ultimo."});
        // The same words again are spoken again.
        UserActions::key(Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(spoken.said.size(), 2);
        spoken.said.clear();
        UserActions::key(Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(spoken.said, QStringList{"Nuova scheda."});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCliente"));

        // Found through Ctrl+F: the list, reached by Tab, has its first line
        // current, which is what a reader reads with the list.
        UserActions::onNextModal([&](QWidget *search) {
            QTRY_VERIFY(search->isActiveWindow());
            QVERIFY(UserActions::tabTo("btnCerca"));
            UserActions::key(Qt::Key_Return);
            auto *list = search->findChild<QAbstractItemView *>(QStringLiteral("lstRecords"));
            QTRY_VERIFY(list->isVisible() && list->model()->rowCount() == 2);
            QVERIFY(UserActions::tabTo("lstRecords"));
            const QString first = list->model()->index(0, 0).data().toString();
            QVERIFY(first.contains(QStringLiteral("Primo")));
            QTRY_VERIFY(list->currentIndex().isValid());
            QAccessibleInterface *line = QAccessible::queryAccessibleInterface(list)->focusChild();
            QVERIFY(line);
            QCOMPARE(line->text(QAccessible::Name), first);
            QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
            UserActions::key(Qt::Key_Escape);
        });
        UserActions::key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(card->isActiveWindow());
        UserActions::key(Qt::Key_Q, Qt::ControlModifier);

        // The numbering check opens on its list, and its first line is the
        // current one from the start.
        QTRY_VERIFY(m_program->forms().frmAvvio->isActiveWindow());
        UserActions::key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(m_program->forms().frmMenuRicevute->isActiveWindow());
        bool checked = false;
        UserActions::onNextModal([&](QWidget *check) {
            auto *list = check->findChild<QAbstractItemView *>(QStringLiteral("lstRecords"));
            QTRY_COMPARE(QApplication::focusWidget(), list);
            QTRY_VERIFY(list->currentIndex().isValid());
            QAccessibleInterface *line = QAccessible::queryAccessibleInterface(list)->focusChild();
            QVERIFY(line);
            QCOMPARE(line->text(QAccessible::Name), QStringLiteral("L'archivio non contiene nessuna ricevuta."));
            checked = true;
            UserActions::key(Qt::Key_Escape);
        });
        UserActions::key(Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(checked);
        QTRY_VERIFY(m_program->forms().frmMenuRicevute->isActiveWindow());
    }

    // A receipt typed and saved with the keyboard alone reaches the
    // archive: the payer imported from the payer archive (Ctrl+I, Enter on
    // the line), the receipt then found again with Ctrl+F and Enter.
    void receiptByKeyboardAlone()
    {
        TSchedaPagatore payer = payerNamed(QStringLiteral("Mario Rossi"));
        payer.CausaleRigo1 = QStringLiteral("Lezioni di piano");
        QVERIFY(Records::writePayers(PayerFilePath(m_dir->path()), {payer}));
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
        QVERIFY(UserActions::tabTo("txtPagatore01"));
        searchAndLoadByKeys(QKeyCombination(Qt::ControlModifier, Qt::Key_I));
        const auto field = [editor](const char *name) {
            return editor->findChild<QLineEdit *>(QLatin1String(name))->text();
        };
        QCOMPARE(field("txtPagatore01"), QStringLiteral("Mario Rossi"));
        QCOMPARE(field("txtCausale01"), QStringLiteral("Lezioni di piano"));
        QVERIFY(UserActions::tabTo("txtImporto"));
        UserActions::typeText(QStringLiteral("120,50"));
        QVERIFY(UserActions::tabTo("txtRicevente01"));
        UserActions::typeText(QStringLiteral("Studio Bianchi"));
        UserActions::key(Qt::Key_S, Qt::ControlModifier);
        const QString archive = m_dir->filePath(QDate::currentDate().toString(QStringLiteral("yyyy")) + QStringLiteral(".ric"));
        const QList<TSchedaRicevuta> receipts = Records::readArchive(archive);
        QCOMPARE(receipts.size(), 1);
        QCOMPARE(receipts.first().Pagatore01, QStringLiteral("Mario Rossi"));
        QCOMPARE(receipts.first().Importo, QStringLiteral("120"));
        QCOMPARE(receipts.first().Cents, QStringLiteral("50"));

        UserActions::key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(field("txtPagatore01"), QString());
        searchAndLoadByKeys(QKeyCombination(Qt::ControlModifier, Qt::Key_F));
        QCOMPARE(field("txtPagatore01"), QStringLiteral("Mario Rossi"));
        QCOMPARE(field("txtImporto"), QStringLiteral("120"));
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));
        editor->hide();
    }

    // The income summary asked for and read with the keyboard alone: the
    // dates picked from their lists by keys, Visualizza riepilogo pressed
    // with Enter, the lines scrolled sideways, Escape back to the criteria
    // and out to the start menu.
    void summaryByKeyboardAlone()
    {
        const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
        QVERIFY(Records::writeArchive(
            m_dir->filePath(year + QStringLiteral(".ric")),
            {Records::receipt(QStringLiteral("1"), QStringLiteral("10/01/") + year, QStringLiteral("Rossi Mario"),
                              QStringLiteral("Affitto"), QStringLiteral("100,00")),
             Records::receipt(QStringLiteral("2"), QStringLiteral("20/02/") + year, QStringLiteral("Verdi Anna"),
                              QStringLiteral("Lezioni"), QStringLiteral("20,50"))}));
        showMenu();
        UserActions::key(Qt::Key_I, Qt::AltModifier);
        QWidget *query = m_program->forms().frmMenuRiepCosti;
        QTRY_VERIFY(query->isActiveWindow());
        // From the first day of January to the last of December.
        const std::pair<const char *, Qt::Key> picks[] = {{"txtGiornoInizio", Qt::Key_Home},
                                                          {"txtMeseInizio", Qt::Key_Home},
                                                          {"txtGiornoFine", Qt::Key_End},
                                                          {"txtMeseFine", Qt::Key_End}};
        for (const auto &[name, end] : picks) {
            QVERIFY(UserActions::tabTo(name));
            auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
            UserActions::key(Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(list->view()->isVisible());
            QTest::keyClick(list->view(), end);
            QTest::keyClick(list->view(), Qt::Key_Return);
            QTRY_VERIFY(!list->view()->isVisible());
            QTRY_VERIFY(query->isActiveWindow());
            // Read back, the list keeps its name and gives its choice as its value.
            QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), list->accessibleName());
            readsWhole(list, list->currentText());
            QVERIFY(!list->currentText().isEmpty());
        }
        QVERIFY(UserActions::tabTo("btnVisualizza"));
        QStringList shown;
        QString total;
        UserActions::onNextModal([&](QWidget *summary) {
            QTRY_VERIFY(summary->isActiveWindow());
            auto *list = summary->findChild<QAbstractItemView *>(QStringLiteral("lstRecords"));
            for (int row = 0; row < list->model()->rowCount(); ++row)
                shown.append(list->model()->index(row, 0).data().toString());
            total = summary->findChild<QLabel *>(QStringLiteral("lblTotCosti"))->text();
            QVERIFY(UserActions::tabTo("lstRecords"));
            UserActions::key(Qt::Key_End, Qt::ShiftModifier);
            QVERIFY(list->horizontalScrollBar()->value() > 0 || list->horizontalScrollBar()->maximum() == 0);
            UserActions::key(Qt::Key_Escape);
            QTRY_VERIFY(!summary->isVisible());
        });
        UserActions::key(Qt::Key_Return);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).contains(QStringLiteral("Rossi Mario")));
        QCOMPARE(total, QStringLiteral("120,50"));
        QTRY_VERIFY(query->isActiveWindow());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnVisualizza"));
        UserActions::key(Qt::Key_Escape);
        QTRY_VERIFY(m_program->forms().frmAvvio->isActiveWindow());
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
                // A picture that only widens another button for the mouse is a picture.
                if (face && face->role() == QAccessible::Graphic)
                    continue;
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

    // Read as a screen reader reads it, every window's tree of controls
    // names each control in words of its own: no control without a name,
    // no two alike in one window.
    void everyWindowNamesItsControlsApart()
    {
        m_program->forms();
        QStringList faults;
        int windows = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->objectName().startsWith(QLatin1String("frm")))
                continue;
            ++windows;
            QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
            QVERIFY(root);
            // A window is a frame or a dialog, never a filler.
            if (root->role() != QAccessible::Window && root->role() != QAccessible::Dialog)
                faults.append(window->objectName() + QStringLiteral(" has role %1").arg(int(root->role())));
            QHash<QString, QStringList> byName;
            QStringList spoken;
            collectControls(root, window, &byName, &spoken);
            // Keys are spelled in words ("Ctrl+Home"), not drawn as arrows.
            for (const QString &text : std::as_const(spoken)) {
                for (const QChar c : text) {
                    if (c.unicode() >= 0x2190 && c.unicode() <= 0x21FF)
                        faults.append(window->objectName() + QStringLiteral(": a sign in \"") + text + QLatin1Char('"'));
                }
            }
            for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
                if (it.key().trimmed().isEmpty())
                    faults.append(window->objectName() + QStringLiteral(": no name: ") + it.value().join(QLatin1Char(',')));
                else if (it.value().size() > 1)
                    faults.append(window->objectName() + QStringLiteral(": \"") + it.key() + QStringLiteral("\" for ")
                                  + it.value().join(QLatin1Char(',')));
            }
        }
        QCOMPARE(windows, 25);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }

    // A field's value read back through the text interface, as a screen
    // reader reads it: the whole text, and one attribute run from its first
    // character to its last, whatever offset is asked.
    void fieldValuesReadWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("year") << "frmMenuRicevute" << "txtAnnoPreventivi" << "2026";
        QTest::newRow("summary year") << "frmMenuRiepCosti" << "txtAnno" << "2025";
        QTest::newRow("one character") << "frmClienti" << "txtSesso" << "M";
        QTest::newRow("postcode") << "frmClienti" << "txtCapRes" << "00184";
        QTest::newRow("fiscal code") << "frmClienti" << "txtCodFisc" << "RSSMRA80A01F205X";
        QTest::newRow("empty") << "frmClienti" << "txtNote" << "";
    }
    void fieldValuesReadWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, value);
        m_program->forms();
        QWidget *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window)
                shown = w;
        }
        QVERIFY(shown);
        shown->show();
        shown->activateWindow();
        QTRY_VERIFY(shown->isActiveWindow());
        QVERIFY(UserActions::tabTo(qPrintable(field)));
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->selectAll();
        UserActions::key(Qt::Key_Backspace);
        UserActions::typeText(value);
        readsWhole(edit, value);
        shown->hide();
    }

    // A password reaches the accessibility bus as echo characters: a screen
    // reader can say that a character was typed, never which. Without a
    // reader on the bus the field sends no events, so each key's event is
    // handed, as the field hands it when one listens, to what the program
    // put between the fields and the bus.
    void passwordIsNeverSpelled()
    {
        QStringList &sent = insertedText();
        sent.clear();
        const QAccessible::UpdateHandler program = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(program);
        QVERIFY(program);
        QWidget *login = m_program->forms().frmPassword;
        login->show();
        login->activateWindow();
        QTRY_VERIFY(login->isActiveWindow());
        QVERIFY(UserActions::tabTo("txtPassword"));
        auto *field = login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        const QString typed = QStringLiteral("segreto");
        for (qsizetype i = 0; i < typed.size(); ++i) {
            UserActions::typeText(typed.mid(i, 1));
            QAccessibleTextInsertEvent inserted(field, int(i), typed.mid(i, 1));
            program(&inserted);
        }
        QCOMPARE(field->text(), typed);
        QCOMPARE(sent.size(), int(typed.size()));
        for (const QString &told : std::as_const(sent)) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(!typed.contains(told), qPrintable(told));
        }
        // Read back, the field holds echo characters too, and says it is a password.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(face->text(QAccessible::Value).size(), typed.size());
        QVERIFY(!face->text(QAccessible::Value).contains(QLatin1Char('s')));
        QVERIFY(!face->textInterface()->text(0, 7).contains(QLatin1Char('s')));
        QVERIFY(face->state().passwordEdit);
        // An ordinary field's text passes as typed.
        sent.clear();
        QAccessibleTextInsertEvent plain(
            m_program->forms().frmMenuRicevute->findChild<QLineEdit *>(QStringLiteral("txtAnnoPreventivi")), 0,
            QStringLiteral("2"));
        program(&plain);
        QCOMPARE(sent, QStringList{QStringLiteral("2")});
        login->hide();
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
