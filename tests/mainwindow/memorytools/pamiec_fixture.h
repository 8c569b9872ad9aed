#pragma once
// Common ground of the memory tools tests: the simulated analyzer answering
// through the test port, a transport with millisecond ticks, a main-window
// recorder, recorded message boxes and the memory tools' state reset.

#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "symulator_w_czasie.h"

#include "core/language.h"
#include "core/state.h"
#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "mainwindow/memorytools/state.h"
#include "core/ui/filedialogs.h"
#include "tools/analyzer.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace vx::test {

class RejestratorOknaGlownego : public link::UslugiOknaGlownego {
public:
    void OdswiezOknoGlowne() override { ++odswiezenia; }
    void UstawTekstStatusu(const QString& tekst) override { statusy.append(tekst); }
    bool SlotZaznaczony(int indeks) const override { return indeks == zaznaczony; }
    void Beep() override {}

    int zaznaczony = -1;
    int odswiezenia = 0;
    QStringList statusy;
};

// A module of the given type whose cell c holds c, c+1, c+2, c+3 (low bytes),
// with its serial number in cell 3.
inline sim::Modul ModulTestowy(quint8 typ, quint8 gaz, quint32 numerSeryjny)
{
    sim::Modul m;
    m.typ = typ;
    m.gaz = gaz;
    m.wersjaGlowna = 3;
    m.wersjaPodrzedna = 1;
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
        m.ustawKomorke(c, sim::KomorkaEE{quint8(c), quint8(c >> 8), quint8(c + 7), quint8(0x40 + (c % 16))});
    m.ustawKomorke(3, numerSeryjny);
    return m;
}

// A simulated module's EEPROM as an image.
inline mainwindow::ObrazEE ObrazModulu(const sim::Modul& m)
{
    mainwindow::ObrazEE o{};
    const QByteArray b = m.obraz();
    for (int i = 0; i < mainwindow::kRozmiarObrazuEE; ++i)
        o[std::size_t(i)] = quint8(b.at(i));
    return o;
}

class TestPamieci : public TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        link::Resetuj();
        mainwindow::ResetujPamiec();
        core::PrzywrocDialogi();
        ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("gb")));
        core::stan.gPortCOM = QStringLiteral("7");
        PodlaczSymulatorWCzasie(port, analizator);
        lacze = std::make_unique<link::Lacze>(&port, &okno, 5, 1);
        m_poprzednie = link::UstawLacze(lacze.get());
    }
    void TearDown() override
    {
        link::UstawLacze(m_poprzednie);
        core::PrzywrocDialogi();
        mainwindow::ResetujPamiec();
        link::Resetuj();
        TestRdzenia::TearDown();
    }

    // A fresh transport with this reply tick (the tests of many time-outs take a short one).
    void UzyjTiku(int ms)
    {
        m_tikMs = ms;
        lacze = std::make_unique<link::Lacze>(&port, &okno, ms, 1, zegar.get());
        link::UstawLacze(lacze.get());
    }

    // The port and the transport in virtual time from now on: a table of
    // faults timed in ticks runs at once, and alike on a busy machine.
    void UzyjCzasuWirtualnego()
    {
        zegar = std::make_unique<link::ZegarPortuTestowego>(port);
        UzyjTiku(m_tikMs);
    }

    // Puts a module in the simulator at `slot` and in the module table, as a
    // scan would, and ticks its slot on the main window.
    sim::Modul* WstawModul(int slot, const sim::Modul& m, bool zaznacz = true)
    {
        sim::Modul* w = analizator.wstawModul(slot, m);
        link::stan.gModuly[std::size_t(slot)] = {m.typ, m.gaz};
        link::stan.gWersjeModulow[std::size_t(slot)] =
            QString::number(m.wersjaGlowna) + QLatin1Char('.') + QString::number(m.wersjaPodrzedna);
        if (zaznacz)
            okno.zaznaczony = slot;
        return w;
    }

    // Texts of the recorded boxes.
    QStringList Teksty() const
    {
        QStringList t;
        for (const auto& k : komunikaty.komunikaty)
            t.append(k.tekst);
        return t;
    }

    sim::Analizator analizator;
    link::PortTestowy port;
    RejestratorOknaGlownego okno;
    RejestratorKomunikatow komunikaty;
    std::unique_ptr<link::ZegarPortuTestowego> zegar; // virtual time, when used
    std::unique_ptr<link::Lacze> lacze;

private:
    link::Lacze* m_poprzednie = nullptr;
    int m_tikMs = 5;
};

} // namespace vx::test
