// A line as rough as a real one: answers of other frames arriving in the
// same read as the awaited one, answers that come after a frame's final
// time-out on a port opened again, a first answer cut at the resend whose
// tail comes later. A value or a confirmation comes only from an answer that
// arrived alone for its frame; anything else is asked again or fails
// honestly, never read as the cell's bytes.

#include "analizator_fixture.h"

#include "core/state.h"
#include "link/connect.h"
#include "link/orders.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <string>

using namespace vx;
using link::stan;
using sim::KomorkaEE;
using sim::Modul;
using Kawalki = QList<link::PortTestowy::Kawalek>;

namespace {

class TrudnaLinia : public test::TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        UzyjCzasuWirtualnego();
    }
    void TearDown() override
    {
        core::stan.gZajety = false;
        TestAnalizatora::TearDown();
    }

    // A module at `adres` (16: alone on the line) with two cells of other
    // bytes, the link connected to it afresh, a busy sequence running.
    Modul* Polaczony(int adres, bool scisly, quint32 ziarno = 11)
    {
        analizator.UstawTrybScisly(scisly, ziarno);
        analizator.usunModul(5);
        analizator.usunSamotnyModul();
        Modul m;
        m.typ = 17;
        m.ustawKomorke(40, KomorkaEE{1, 2, 3, 4});
        m.ustawKomorke(41, KomorkaEE{0x51, 0x52, 0x53, 0x54});
        m.ustawKomorke(42, KomorkaEE{0x61, 0x62, 0x63, 0x64});
        Modul* w = adres == 16 ? analizator.ustawSamotnyModul(m) : analizator.wstawModul(adres, m);
        link::Polacz();
        Zaznacz(adres);
        core::stan.gZajety = true;
        return w;
    }

    // The frame reads `komorka` (order 17) of the module at `adres`.
    static bool Odczyt(const QByteArray& r, int adres, int komorka)
    {
        const int p = adres == 16 ? 0 : 2;
        return r.size() > p + 1 && quint8(r[p]) == 17 && quint8(r[p + 1]) == komorka;
    }

    // The read that met the fault is right when it succeeded; the cells
    // read after it are right; then the line answers normally again.
    void OczekujOdczytow(int pierwsza, const QList<int>& dalsze)
    {
        const QMap<int, KomorkaEE> komorki{
            {40, {1, 2, 3, 4}}, {41, {0x51, 0x52, 0x53, 0x54}}, {42, {0x61, 0x62, 0x63, 0x64}}};
        link::CzytajEE(pierwsza);
        if (link::OstatniaWymianaUdana())
            OczekujKomorki(komorki.value(pierwsza));
        for (const int c : dalsze) {
            link::CzytajEE(c);
            OczekujKomorki(komorki.value(c));
        }
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        komunikaty.komunikaty.clear();
    }

    void OczekujKomorki(const KomorkaEE& b)
    {
        ASSERT_TRUE(link::OstatniaWymianaUdana());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(stan.gSlowoEE[std::size_t(i + 1)], b[std::size_t(i)]) << "byte " << i;
    }
};

std::string Opis(bool scisly, int adres)
{
    return std::string(scisly ? "strict" : "echoing") + ", address " + std::to_string(adres);
}

// Two whole answers in one read: an answer of another frame whose debt is
// gone (or that no frame was known to owe) comes with the read's own one.
// Nothing in such input is the cell's value: the read asks again.
TEST_F(TrudnaLinia, DwieOdpowiedziWJednymOdczycieNieDajaWartosci)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16}) {
            SCOPED_TRACE(Opis(scisly, adres));
            Polaczony(adres, scisly);
            QByteArray stara; // an answer to a read of cell 41, stuck on the line
            bool wyslana = false;
            port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                Kawalki k;
                if (Odczyt(zapisane, adres, 41) && stara.isEmpty()) {
                    stara = CalaOdpowiedz(zapisane, predkosc);
                    return k;
                }
                QByteArray odp = CalaOdpowiedz(zapisane, predkosc);
                if (Odczyt(zapisane, adres, 40) && !wyslana) {
                    odp.prepend(stara); // pushed out by the next frame, one read
                    wyslana = true;
                }
                if (!odp.isEmpty())
                    k.append({1, odp});
                return k;
            });
            // The read of 41 that got its answer stuck: not busy, no resend.
            core::stan.gZajety = false;
            link::CzytajEE(41);
            EXPECT_FALSE(link::OstatniaWymianaUdana());
            // Long after: whatever the link remembers of it is gone.
            Przeczekaj(link::kZycieDluguTikow * kTikOdpowiedziMs + 20);
            core::stan.gZajety = true;
            link::CzytajEE(40);
            OczekujKomorki({1, 2, 3, 4});
            test::PodlaczSymulatorWCzasie(port, analizator, 1);
            komunikaty.komunikaty.clear();
        }
}

// A frame's answers stay owed when its final time-out closes the port: they
// arrive on the line opened again and are no value of the next read.
TEST_F(TrudnaLinia, OdpowiedzPoOstatecznymCzasieNieJestWartosciaNastepnegoOdczytu)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16}) {
            SCOPED_TRACE(Opis(scisly, adres));
            Polaczony(adres, scisly);
            int odczyty40 = 0;
            // The two passes of the read: through the CPU 3 + 5 ticks, alone 5 + 5.
            const int pierwszy = (adres == 16 ? 5 : 3) * kTikOdpowiedziMs;
            const int drugi = 5 * kTikOdpowiedziMs;
            port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                Kawalki k;
                const QByteArray odp = CalaOdpowiedz(zapisane, predkosc);
                // Both frames of the read of 40 answered after its final
                // time-out, while the next read waits for its own answer
                // (which comes behind them: the analyzer answers in order).
                const int pozno = Odczyt(zapisane, adres, 40) ? ++odczyty40 : 0;
                if (!odp.isEmpty())
                    k.append({pozno == 1 ? pierwszy + drugi + 6 : pozno == 2 ? drugi + 12 : 1, odp});
                return k;
            });
            OczekujOdczytow(40, {41, 42});
        }
}

// The scan: module 3 answers its identification only after its final
// time-out, when the scan asks module 4; slot 4 shows module 4, never 3.
TEST_F(TrudnaLinia, SpoznionaIdentyfikacjaNieTrafiaDoNastepnegoSlotu)
{
    for (const bool scisly : {false, true}) {
        SCOPED_TRACE(scisly ? "strict" : "echoing");
        analizator.UstawTrybScisly(scisly, 4);
        analizator.usunModul(5);
        Modul m3;
        m3.typ = 17;
        m3.gaz = 3;
        Modul m4;
        m4.typ = 112;
        m4.gaz = 9;
        analizator.wstawModul(3, m3);
        analizator.wstawModul(4, m4);
        int ramkiId3 = 0;
        QByteArray wstrzymana;
        port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
            Kawalki k;
            const QByteArray odp = CalaOdpowiedz(zapisane, predkosc);
            const bool id3 = zapisane.size() == 9 && quint8(zapisane[1]) == 3 && quint8(zapisane[2]) == 9;
            if (id3 && ++ramkiId3 <= 2) {
                // Past both passes of slot 3: its first answer comes while
                // slot 4 waits for its own, just before it; the resend is not heard.
                if (ramkiId3 == 1)
                    wstrzymana = odp;
                return k;
            }
            if (!wstrzymana.isEmpty()) {
                k.append({1, wstrzymana});
                wstrzymana.clear();
            }
            if (!odp.isEmpty())
                k.append({4, odp});
            return k;
        });
        link::Polacz();
        EXPECT_EQ(stan.gModuly[4][0], 112);
        EXPECT_EQ(stan.gModuly[4][1], 9);
        EXPECT_TRUE(stan.gModuly[3][0] == 17 || stan.gModuly[3][0] == 255);
        test::PodlaczSymulatorWCzasie(port, analizator, 1);
        komunikaty.komunikaty.clear();
    }
}

// A first answer cut off at the resend, its tail arriving during the second
// pass: nothing of the cut answer joins the resend's answer into a value.
TEST_F(TrudnaLinia, UcietaPierwszaOdpowiedzNieLaczySieZeSwojaPowtorka)
{
    for (const bool scisly : {false, true})
        for (const int adres : {5, 16})
            for (const int ciecie : {1, 4, 6}) {
                SCOPED_TRACE(Opis(scisly, adres) + ", cut after " + std::to_string(ciecie));
                Polaczony(adres, scisly);
                int odczyty = 0;
                QByteArray ogon;
                port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
                    Kawalki k;
                    QByteArray odp = CalaOdpowiedz(zapisane, predkosc);
                    if (odp.isEmpty())
                        return k;
                    if (Odczyt(zapisane, adres, 40) && ++odczyty <= 2) {
                        if (odczyty == 1) {
                            // The head at once, the tail held back past the first pass.
                            k.append({1, odp.left(ciecie)});
                            ogon = odp.mid(ciecie);
                            return k;
                        }
                        // The tail comes after the resend, before the resend's own answer.
                        k.append({1, ogon});
                        k.append({4, odp});
                        return k;
                    }
                    k.append({1, odp});
                    return k;
                });
                OczekujOdczytow(40, {41});
            }
}

} // namespace
