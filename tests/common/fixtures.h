#pragma once
// Common ground of the tests: core state reset, a private data folder and a
// program folder holding the shipped resources.

#include "core/state.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace vx::test {

// Lets the events run until `warunek` holds, at most `ms` milliseconds (a
// deadline for a slow machine, never a time the test relies on). The
// outcome is the condition's.
inline bool DoczekajSie(const std::function<bool()>& warunek, int ms = 10000)
{
    const QDeadlineTimer koniec(ms);
    while (!warunek()) {
        if (koniec.hasExpired())
            return warunek();
        QEventLoop petla;
        QTimer::singleShot(1, &petla, &QEventLoop::quit);
        petla.exec();
    }
    return true;
}

// Frames (or what a test makes of them) as the window asked them: one right
// after the same one is the link asking again, an answer that repeated the
// one before it (that one's copy, maybe) or the last of a run asked once more.
template <typename T>
QList<T> ZwinPowtorzenia(const QList<T>& lista)
{
    QList<T> wynik;
    for (const T& t : lista)
        if (wynik.isEmpty() || !(wynik.last() == t))
            wynik.append(t);
    return wynik;
}

// Program folder of the build: the shipped language and default files.
inline QString KatalogZasobow() { return QStringLiteral(VEXLOR_PROGRAM_DIR); }

// A block of bytes written as numbers: Bajty({0x0A, 3, 17}).
inline QByteArray Bajty(std::initializer_list<int> bajty)
{
    QByteArray a;
    for (const int b : bajty)
        a.append(static_cast<char>(b));
    return a;
}

inline bool ZapiszPlik(const QString& sciezka, const QByteArray& dane)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(dane) == dane.size();
}

inline QByteArray CzytajPlik(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestRdzenia : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dane.isValid());
        core::Resetuj();
        core::stan.gKatalogDanych = m_dane.path();
        core::stan.katalogProgramu = KatalogZasobow();
    }
    void TearDown() override { core::Resetuj(); }

    QString SciezkaDanych(const QString& nazwa) const { return m_dane.filePath(nazwa); }

    QTemporaryDir m_dane;
};

} // namespace vx::test
