#pragma once

#include <QLibrary>
#include <QString>

// A shared library opened when it is first needed, not at every start: the
// libraries a program links are all loaded before main, with what they
// bring. resolve fills a function pointer; missing says why a call cannot
// be had, and stays empty while every one could.
class LateLibrary
{
public:
    LateLibrary(const QString &name, int version)
        : m_library(name, version)
    {
        if (!m_library.load())
            missing = m_library.errorString();
    }

    template <typename Call>
    void resolve(Call &call, const char *symbol)
    {
        call = missing.isEmpty() ? reinterpret_cast<Call>(m_library.resolve(symbol)) : nullptr;
        if (!call && missing.isEmpty())
            missing = m_library.errorString();
    }

    QString missing;

private:
    QLibrary m_library;
};
