/*
 * Fills the shared globals with start-up defaults, settles the data folder, then reads the stored
 * settings and lays this run's values over them. Apart from their return values, both steps pass
 * everything on through core::stan and link::stan.
 */
#include "mainwindow/startup.h"

#include "core/datafolder.h"
#include "core/settings.h"
#include "core/state.h"
#include "link/state.h"

#include <QDir>

namespace vx::mainwindow {

WynikPrzygotowania PrzygotujDaneStartowe(const ParametryStartu& parametry)
{
    core::stan.gWartoscRozkazu4 = 0;
    core::stan.gUstawieniaPortu = QStringLiteral("38400, N, 8, 1");
    core::stan.gPredkosc = 38400;
    core::stan.gPlikIni = QStringLiteral("Vexlor.ini");
    if (!parametry.katalogProgramu.isEmpty())
        core::stan.katalogProgramu = QDir::cleanPath(parametry.katalogProgramu);
    core::stan.gKatalogDanych = QDir::cleanPath(
        parametry.katalogDanych.isEmpty() ? core::DomyslnyKatalogDanych() : parametry.katalogDanych);

    const core::WynikKatalogu k = core::PrzygotujKatalogDanych(core::stan.gKatalogDanych, core::KatalogProgramu());
    WynikPrzygotowania wynik;
    wynik.ok = k.ok;
    wynik.pierwszyStart = k.utworzony;
    wynik.blad = k.blad;
    return wynik;
}

QString CzytajUstawieniaStartu(const ParametryStartu& parametry)
{
    core::CzytajUstawieniaStartowe();
    // Copied before the override, so the caller gets the stored port, not this run's.
    const QString zapisany = core::stan.gPortCOM;
    if (!parametry.port.isEmpty())
        core::stan.gPortCOM = parametry.port;
    core::stan.gFirma = QStringLiteral("kavra");
    link::stan.gWymuszonyAdres = link::kBrakAdresu;
    return zapisany;
}

QString TekstBleduStartu(const QString& opis, int etykietka)
{
    // With opis "X", 3 gives "X:::etykietka=3"; 0 or less leaves nothing after the equals sign.
    return opis + QStringLiteral(":::etykietka=") + (etykietka > 0 ? QString::number(etykietka) : QString());
}

} // namespace vx::mainwindow
