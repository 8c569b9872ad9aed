#pragma once
// Reading and preparing vexlor.db of the test's data folder.

#include "core/database.h"

#include <gtest/gtest.h>

#include <QList>
#include <QVariantList>

namespace vx::test {

// Every row of a query, each as its values; fails the test when it fails.
inline QList<QVariantList> Wiersze(const QString& sql, const QVariantList& wartosci = {})
{
    core::Baza baza;
    QList<QVariantList> wiersze;
    EXPECT_TRUE(baza.Otworz()) << baza.Blad().toStdString();
    EXPECT_TRUE(baza.Zapytaj(sql, wartosci, [&](const QVariantList& w) { wiersze << w; }))
        << sql.toStdString() << ": " << baza.Blad().toStdString();
    return wiersze;
}

// The first column of every row as text (whole numbers without ".0").
inline QStringList Kolumna(const QString& sql, const QVariantList& wartosci = {})
{
    QStringList wynik;
    for (const QVariantList& w : Wiersze(sql, wartosci))
        wynik << core::TekstWartosciBazy(w.value(0));
    return wynik;
}

inline void Wykonaj(const QString& sql, const QVariantList& wartosci = {})
{
    core::Baza baza;
    ASSERT_TRUE(baza.Otworz()) << baza.Blad().toStdString();
    ASSERT_TRUE(baza.Wykonaj(sql, wartosci)) << sql.toStdString() << ": " << baza.Blad().toStdString();
}

inline QStringList KolumnyTabeli(const QString& tabela)
{
    core::Baza baza;
    EXPECT_TRUE(baza.Otworz());
    return baza.Kolumny(tabela).value_or(QStringList{QStringLiteral("<unreadable>")});
}

} // namespace vx::test
