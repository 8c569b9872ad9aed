#pragma once
// Common ground of the tests: core state reset, a private data folder and a
// program folder holding the shipped resources.

#include "core/state.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

namespace vx::test {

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
