// The board windows' multi-cell saves and factory copies against every fault
// the simulated analyzer can show, at its real time: once and persistent,
// through the CPU and to a board alone on the line, with the analyzer
// echoing the reply bytes the protocol leaves open and with it filling them
// at random (strict mode). No save may report success while the board
// differs from what it was asked to hold, every failure names each cell that
// differs, and one failed save shows one box, never one per exchange.

#include "../common/macierz_usterek.h"
#include "plyta_fixture.h"

#include "boards/elch.h"
#include "boards/factorycopy.h"
#include "core/state.h"
#include "link/state.h"
#include "tools/elchprofile.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vx;
using boards::KopiaFabryczna;
using boards::RodzajPlyty;
using boards::WynikKopii;

namespace {

enum class Droga { KopiaKanalu, ZapisFabryczny, PrzywrocenieFabryczne, WzorzecNTC, WzorzecGazowy };

const char* NazwaDrogi(Droga d)
{
    switch (d) {
    case Droga::KopiaKanalu:
        return "channel copy";
    case Droga::ZapisFabryczny:
        return "factory save";
    case Droga::PrzywrocenieFabryczne:
        return "factory restore";
    case Droga::WzorzecNTC:
        return "NTC preset";
    case Droga::WzorzecGazowy:
        return "standard gas preset";
    }
    return "";
}

// The cells each road's faults hit: a destination's write and its read-back.
// The gas preset's cell 72 lies among off-diagonal matrix cells that all hold
// the same bytes, so a late echo of one looks like the next one's.
QList<int> KomorkiUsterek(Droga d)
{
    switch (d) {
    case Droga::KopiaKanalu:
        return {512, 519};
    case Droga::ZapisFabryczny:
        return {517};
    case Droga::PrzywrocenieFabryczne:
        return {261};
    case Droga::WzorzecNTC:
        return {354, 357};
    case Droga::WzorzecGazowy:
        return {72};
    }
    return {};
}

struct Przypadek {
    Droga droga;
    bool scisly;
    bool bezposrednio;
};

std::string Nazwa(const ::testing::TestParamInfo<Przypadek>& info)
{
    std::string n = NazwaDrogi(info.param.droga);
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return n + (info.param.scisly ? "_strict" : "_echoing") + (info.param.bezposrednio ? "_direct" : "_via_CPU");
}

class ZapisyPlytWObuTrybach : public test::TestPlyty, public ::testing::WithParamInterface<Przypadek> {
protected:
    void SetUp() override
    {
        test::TestPlyty::SetUp();
        UzyjTikow(5, 1); // through the CPU 15 ms, direct and after a resend 25 ms
        UzyjCzasuWirtualnego();
    }

    // One run; what went wrong, or empty.
    QString Przebieg(const std::vector<sim::Usterka>& usterki, int msUsterki);
    QString PrzebiegKopii(Droga droga, const std::vector<sim::Usterka>& usterki, int msUsterki);
    QString PrzebiegWzorca(Droga droga, const std::vector<sim::Usterka>& usterki, int msUsterki);
    // Boxes of the run that are not the restore's question.
    int Komunikaty() const
    {
        int n = 0;
        for (const auto& k : komunikaty.komunikaty)
            if (k.przyciski != core::Przyciski::TakNie)
                ++n;
        return n;
    }
    quint32 m_ziarno = 1;
    Przypadek m_p{}; // the road, mode and line of the runs
};

QString ZapisyPlytWObuTrybach::PrzebiegKopii(Droga droga, const std::vector<sim::Usterka>& usterki, int msUsterki)
{
    const sim::Modul przed = PlytaZNumeramiKomorek(128);
    sim::Modul m = przed;
    m.usterki = usterki;
    Wstaw(m, m_p.bezposrednio);
    boards::OknoKopii okno;
    okno.czytajPlyte = [] { core::stan.gZajety = false; };
    KopiaFabryczna kopia(RodzajPlyty::WejscAnalogowych, okno);
    komunikaty.odpowiedzi = {core::Odpowiedz::Tak};
    WynikKopii w;
    QList<QPair<int, int>> pary;
    if (droga == Droga::KopiaKanalu) {
        w = kopia.KopiujKanal(0);
        pary = kopia.ParyKanalu(0);
    } else if (droga == Droga::ZapisFabryczny) {
        w = kopia.Zapisz();
        pary = kopia.ParyZapisu();
    } else {
        w = kopia.Przywroc();
        pary = kopia.ParyPrzywrocenia();
    }
    Przeczekaj(2 * msUsterki + 5); // late bytes settle
    Plyta().usterki.clear();

    QStringList bledy;
    QList<int> nazwane = w.rozne + w.bezOdczytu + w.nietkniete;
    if (w.cel >= 0)
        nazwane.append(w.cel);
    for (const auto& [zrodlo, cel] : pary) {
        if (Plyta().komorka(cel) == przed.komorka(zrodlo))
            continue;
        if (w.stan == WynikKopii::Stan::Wykonana)
            bledy << QStringLiteral("success reported, cell %1 differs").arg(cel);
        else if (!nazwane.contains(cel))
            bledy << QStringLiteral("cell %1 differs and is not named").arg(cel);
        if (w.potwierdzone.contains(cel))
            bledy << QStringLiteral("cell %1 differs and is named confirmed").arg(cel);
    }
    const bool sukces = w.stan == WynikKopii::Stan::Wykonana;
    // The restore's completion is its one box; a save says nothing when it worked.
    const int oczekiwane = sukces ? (droga == Droga::PrzywrocenieFabryczne ? 1 : 0) : 1;
    if (Komunikaty() != oczekiwane)
        bledy << QStringLiteral("%1 box(es): %2")
                     .arg(Komunikaty())
                     .arg(komunikaty.tekstyKomunikatow().join(QLatin1Char('|')));
    if (core::stan.gZajety)
        bledy << QStringLiteral("left busy");
    return bledy.join(QStringLiteral("; "));
}

QString ZapisyPlytWObuTrybach::PrzebiegWzorca(Droga droga, const std::vector<sim::Usterka>& usterki, int msUsterki)
{
    sim::Modul m = sim::ModulElektrochemiczny();
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
        if (c != 0)
            m.ustawKomorke(c, sim::KomorkaEE{0x11, 0x22, 0x33, 0x44});
    m.usterki = usterki;
    Wstaw(m, m_p.bezposrednio);
    const QList<boards::elch::ZapisKomorki> plan =
        droga == Droga::WzorzecNTC
            ? boards::elch::PlanWzorcaNTC()
            : boards::elch::PlanWzorcaGazowego({QStringLiteral("CO"), QStringLiteral("NO"), QStringLiteral("NO2"),
                                                QStringLiteral("SO2"), QStringLiteral("H2S"), QStringLiteral("---")});
    core::stan.gZajety = true; // as the window runs it
    const boards::elch::WynikPlanu w = boards::elch::ZapiszPlan(plan);
    boards::elch::PokazNieudane(w, QStringLiteral("t"));
    core::stan.gZajety = false;
    Przeczekaj(2 * msUsterki + 5);
    Plyta().usterki.clear();

    QStringList bledy;
    for (const auto& z : plan) {
        if (Plyta().wartoscKomorki(z.komorka) == z.wartosc)
            continue;
        if (w.udany())
            bledy << QStringLiteral("success reported, cell %1 differs").arg(z.komorka);
        else if (!w.nieudane.contains(z.komorka))
            bledy << QStringLiteral("cell %1 differs and is not named").arg(z.komorka);
    }
    const int oczekiwane = w.udany() ? 0 : 1;
    if (Komunikaty() != oczekiwane)
        bledy << QStringLiteral("%1 box(es): %2")
                     .arg(Komunikaty())
                     .arg(komunikaty.tekstyKomunikatow().join(QLatin1Char('|')));
    return bledy.join(QStringLiteral("; "));
}

QString ZapisyPlytWObuTrybach::Przebieg(const std::vector<sim::Usterka>& usterki, int msUsterki)
{
    analizator.UstawTrybScisly(m_p.scisly, m_ziarno++);
    link::stan.gOffLine = false;
    komunikaty.komunikaty.clear();
    analizator.wyczyscHistorie();
    const Droga d = m_p.droga;
    if (d == Droga::WzorzecNTC || d == Droga::WzorzecGazowy)
        return PrzebiegWzorca(d, usterki, msUsterki);
    return PrzebiegKopii(d, usterki, msUsterki);
}

TEST_P(ZapisyPlytWObuTrybach, BezFalszywegoSukcesuIJedenKomunikat)
{
    const Przypadek p = GetParam();
    m_p = p;
    QStringList zle;
    int przebiegi = 0;
    for (const auto& u : test::RodzajeUsterek(20, 35, 8, 14))
        for (const int ile : {1, -1})
            for (const int komorka : KomorkiUsterek(p.droga)) {
                const std::vector<sim::Usterka> usterki =
                    test::UsterkiPrzebiegu(u, komorka - 1, komorka, ile, p.bezposrednio);
                const QString blad = Przebieg(usterki, p.bezposrednio ? u.msBezposrednio : u.msPrzezCpu);
                ++przebiegi;
                if (!blad.isEmpty())
                    zle << QStringLiteral("%1, %2, cell %3: %4")
                               .arg(QLatin1String(u.nazwa))
                               .arg(ile == 1 ? QStringLiteral("once") : QStringLiteral("persistent"))
                               .arg(komorka)
                               .arg(blad);
            }
    EXPECT_EQ(przebiegi, 9 * 2 * int(KomorkiUsterek(p.droga).size()));
    EXPECT_TRUE(zle.isEmpty()) << zle.size() << " runs went wrong:\n" << zle.join(QLatin1Char('\n')).toStdString();
}

// Without a fault every road asks the same frames of an analyzer that fills
// the open reply bytes with anything as to one that echoes them, and ends
// in success with the board holding what it was asked to hold.
TEST_F(ZapisyPlytWObuTrybach, BezUsterekTeSameRamkiWObuTrybach)
{
    for (const bool bezposrednio : {false, true})
        for (const Droga d : {Droga::KopiaKanalu, Droga::ZapisFabryczny, Droga::PrzywrocenieFabryczne, Droga::WzorzecNTC,
                              Droga::WzorzecGazowy}) {
            QList<QByteArray> ramki[2];
            for (const bool scisly : {false, true}) {
                m_p = {d, scisly, bezposrednio};
                const QString blad = Przebieg({}, 0);
                EXPECT_TRUE(blad.isEmpty()) << NazwaDrogi(d) << (scisly ? ", strict" : ", echoing") << ": "
                                            << blad.toStdString();
                for (const auto& r : Ramki())
                    ramki[scisly].append(QByteArray(1, char(r.kod)) + r.parametry);
                analizator.wyczyscHistorie();
            }
            EXPECT_FALSE(ramki[0].isEmpty()) << NazwaDrogi(d);
            // As the road asked them: an answer that repeats the one before it
            // (the open bytes decide that) is asked again.
            EXPECT_EQ(test::ZwinPowtorzenia(ramki[0]), test::ZwinPowtorzenia(ramki[1]))
                << NazwaDrogi(d) << (bezposrednio ? ", direct" : ", via CPU");
        }
}

std::vector<Przypadek> Przypadki()
{
    std::vector<Przypadek> p;
    for (const Droga d : {Droga::KopiaKanalu, Droga::ZapisFabryczny, Droga::PrzywrocenieFabryczne, Droga::WzorzecNTC,
                          Droga::WzorzecGazowy})
        for (const bool scisly : {false, true})
            for (const bool bezposrednio : {false, true})
                p.push_back({d, scisly, bezposrednio});
    return p;
}

INSTANTIATE_TEST_SUITE_P(DrogiTrybyIPolaczenia, ZapisyPlytWObuTrybach, ::testing::ValuesIn(Przypadki()), Nazwa);

} // namespace
