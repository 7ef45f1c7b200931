#pragma once

#include "gui/program/Pictures.h"

#include <QFile>
#include <QTemporaryDir>

// Points Qt at an offscreen screen of the size the windows are drawn for;
// call before the application object exists and keep it alive with it.
class OffscreenScreen
{
public:
    OffscreenScreen()
    {
        QFile screen(m_dir.filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly) && screen.write(Pictures::ScreenConfig()) > 0)
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
        else
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

private:
    QTemporaryDir m_dir;
};
