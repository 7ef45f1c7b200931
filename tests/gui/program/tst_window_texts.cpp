#include "core/base/Clock.h"
#include "gui/program/Quorvane.h"

#include "support/DesktopLog.h"
#include "support/GuiTestMain.h"
#include "support/Worker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

// Every window of the program, made at a fixed moment so that two copies
// draw the same dates.
struct ProgramWindows
{
    ProgramWindows() { program.forms(); }
    ~ProgramWindows() { Clock::setSource({}); }

    const bool clockFixed = [] {
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 14), QTime(10, 30)); });
        return true;
    }();
    QTemporaryDir dir;
    DesktopLog log;
    Quorvane program{ProgramFolder(dir.path())};
};

// The program's windows, by name, as they draw themselves.
std::map<QString, QImage> windowPictures()
{
    std::map<QString, QImage> pictures;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName().startsWith(QLatin1String("frm")))
            pictures[window->objectName()] = window->grab().toImage();
    }
    return pictures;
}

// A worker saves the windows' pictures into a folder, drawn with the fonts
// its environment lets it see.
int saveWindowPictures(const QStringList &args)
{
    if (args.value(0) != QLatin1String("pictures") || args.size() != 2)
        return 2;
    const ProgramWindows program;
    for (const auto &[name, picture] : windowPictures()) {
        if (!picture.save(QDir(args.at(1)).filePath(name + QStringLiteral(".png"))))
            return 1;
    }
    return 0;
}

} // namespace

// Every text of every window shows whole: each caption, label and button is
// at least as large as its text needs with the fonts of this machine. The
// test runs at the screen's own scale and again at 200 %, and with and
// without the fonts a desktop and an office suite bring.
class TestWindowTexts : public QObject
{
    Q_OBJECT

    // What is wrong with one control's text, or nothing.
    static QString cut(QWidget *w)
    {
        // Words painted into a picture say themselves whether they fit.
        const QVariant painted = w->property("paintedTextFits");
        if (painted.isValid())
            return painted.toBool() ? QString() : QStringLiteral("painted text cut");
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                return {};
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                return needed > label->height() ? QStringLiteral("needs %1 high, has %2").arg(needed).arg(label->height())
                                                : QString();
            }
            const QSize needed = label->sizeHint();
            return needed.width() > label->width() || needed.height() > label->height()
                       ? QStringLiteral("needs %1x%2, has %3x%4")
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(label->width())
                             .arg(label->height())
                       : QString();
        }
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                return {};
            const QFontMetrics metrics(button->font());
            // The text itself and the style's least padding around it.
            QSize needed = metrics.size(Qt::TextShowMnemonic, button->text()) + QSize(8, 4);
            if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                needed = button->sizeHint();
            return needed.width() > button->width() || needed.height() > button->height()
                       ? QStringLiteral("needs %1x%2, has %3x%4")
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(button->width())
                             .arg(button->height())
                       : QString();
        }
        if (auto *field = qobject_cast<QLineEdit *>(w)) {
            // A field shows a whole line of its font.
            const int needed = QFontMetrics(field->font()).height() + 2;
            return needed > field->height() ? QStringLiteral("needs %1 high, has %2").arg(needed).arg(field->height())
                                            : QString();
        }
        return {};
    }

private slots:
    void everyTextFitsItsControl()
    {
        const ProgramWindows program;
        QStringList faults;
        int windows = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->objectName().startsWith(QLatin1String("frm")))
                continue;
            ++windows;
            window->ensurePolished();
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (w->objectName().isEmpty() || !w->isVisibleTo(window))
                    continue;
                w->ensurePolished();
                const QString fault = cut(w);
                if (!fault.isEmpty()) {
                    const QString text = w->property("text").toString();
                    faults.append(QStringLiteral("%1.%2 \"%3\": %4")
                                      .arg(window->objectName(), w->objectName(),
                                           (text.isEmpty() ? w->accessibleName() : text).left(40), fault));
                }
            }
        }
        QCOMPARE(windows, 25);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }

    // Every control shows one of the program's families, whatever the
    // desktop's default and fixed-pitch fonts are.
    void everyControlShowsAProgramFamily()
    {
        const ProgramWindows program;
        const QStringList families = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                      QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Mono")};
        QStringList others;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->objectName().startsWith(QLatin1String("frm")))
                continue;
            window->ensurePolished();
            for (QWidget *w : window->findChildren<QWidget *>()) {
                w->ensurePolished();
                const QString family = QFontInfo(w->font()).family();
                if (!families.contains(family))
                    others.append(QStringLiteral("%1.%2: %3").arg(window->objectName(), w->objectName(), family));
            }
        }
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
    }

    // The windows show the program's own fonts: drawn by a copy of the
    // program that sees only the fonts its package installs, every window
    // is the same to the pixel as here, whatever else this machine has.
    void lookTheSameWithOnlyTheProgramsFonts()
    {
        const ProgramWindows program;
        const std::map<QString, QImage> here = windowPictures();
        QCOMPARE(here.size(), std::size_t(25));

        QTemporaryDir saved;
        QProcess worker;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(QUORVANE_PROGRAM_FONTS_ONLY));
        worker.setProcessEnvironment(environment);
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList command = Worker::command({QStringLiteral("pictures"), saved.path()});
        worker.start(command.first(), command.mid(1));
        QVERIFY(worker.waitForFinished(120000));
        QCOMPARE(worker.exitCode(), 0);

        QStringList different;
        for (const auto &[name, picture] : here) {
            const QImage there(QDir(saved.path()).filePath(name + QStringLiteral(".png")));
            if (there.convertToFormat(QImage::Format_RGB32) != picture.convertToFormat(QImage::Format_RGB32))
                different.append(name);
        }
        QVERIFY2(different.isEmpty(), qPrintable(different.join(QStringLiteral(", "))));
    }
};

int main(int argc, char **argv)
{
    return Worker::main<QApplication, TestWindowTexts>(argc, argv, saveWindowPictures, GuiTest::startUp);
}
#include "tst_window_texts.moc"
