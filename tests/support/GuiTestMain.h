#pragma once

#include "gui/kit/WindowFonts.h"

#include <QApplication>
#include <QtTest>

namespace GuiTest {

// What a window test does right after making its QApplication: what
// QTEST_MAIN does, then what the program does at start-up.
inline void startUp()
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    WindowFonts::install();
}

} // namespace GuiTest

// QTEST_MAIN for window tests: the windows show with the program's fonts.
#define QUORVANE_GUI_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        GuiTest::startUp();                                                                                            \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
