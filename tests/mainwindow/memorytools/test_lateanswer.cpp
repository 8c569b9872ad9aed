// The memory tools' image write and restore against a late answer that could
// stand for a later lost write. The image holds an erased cell every so
// often (the same four bytes), over a module whose cells all differ. No
// write may report success with the module differing from what the
// fault-free run left, and a failure names the cells that differ.

#include "spozniona_odpowiedz.h"
#include "pamiec_fixture.h"

#include "mainwindow/memorytools/backupops.h"
#include "mainwindow/memorytools/editorops.h"
#include "mainwindow/memorytools/eeimage.h"

using namespace vx;
using namespace vx::mainwindow;

namespace {

constexpr int kTikMs = 2; // limits: 6 ms through the CPU, 10 ms direct

enum class Droga { ZapisObrazu, Przywracanie };

std::string Nazwa(const ::testing::TestParamInfo<Droga>& info)
{
    return info.param == Droga::ZapisObrazu ? "image_write" : "restore";
}

// Every 64th cell erased, the rest their own numbers.
ObrazEE ObrazZPowtorzeniami()
{
    ObrazEE o{};
    for (int c = 0; c < kLiczbaKomorekEE; ++c)
        UstawKomorkeObrazu(o, c,
                           c % 64 == 0 ? BajtyKomorki{0xFF, 0xFF, 0xFF, 0xFF}
                                       : BajtyKomorki{quint8(c), quint8(c >> 8), 0xC3, 0x3C});
    return o;
}

class SpoznionaOdpowiedzObrazu : public test::TestPamieci, public ::testing::WithParamInterface<Droga> {
protected:
    void SetUp() override
    {
        TestPamieci::SetUp();
        UzyjTiku(kTikMs);
        UzyjCzasuWirtualnego();
        komunikaty.odpowiedzi = {};
    }

    sim::Modul* Przygotuj(bool bezposrednio)
    {
        analizator.usunModul(5);
        analizator.usunSamotnyModul();
        komunikaty.komunikaty.clear();
        const sim::Modul m = test::ModulTestowy(17, 5, 42);
        if (bezposrednio) {
            sim::Modul* w = analizator.ustawSamotnyModul(m);
            link::stan.gModuly[16] = {m.typ, m.gaz};
            okno.zaznaczony = 16;
            return w;
        }
        return WstawModul(5, m);
    }

    test::WynikPetli Uruchom(bool bezposrednio)
    {
        const quint8 adres = bezposrednio ? 16 : 5;
        WynikZapisuObrazu w;
        if (GetParam() == Droga::ZapisObrazu) {
            stanPamieci.gObrazEE = ObrazZPowtorzeniami();
            w = ZapiszObrazEEDoModulu(adres).value_or(WynikZapisuObrazu{});
        } else {
            w = PrzywrocObrazModulu(adres, QStringLiteral("SensIR"), ObrazZPowtorzeniami());
        }
        return {w.zweryfikowany(), TekstNieudanegoZapisu(w), w.watpliwe()};
    }

    test::PetlaZapisow PetlaDoTabeli()
    {
        test::PetlaZapisow petla;
        petla.nazwa = QString::fromLatin1(GetParam() == Droga::ZapisObrazu ? "image write" : "restore");
        petla.przygotuj = [this](bool bezposrednio) {
            m_bezposrednio = bezposrednio;
            return Przygotuj(bezposrednio);
        };
        petla.uruchom = [this] { return Uruchom(m_bezposrednio); };
        return petla;
    }

    bool m_bezposrednio = false;
};

} // namespace

TEST_P(SpoznionaOdpowiedzObrazu, BezFalszywegoSukcesu)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    const test::WynikTabeli w = test::SprawdzPetle({&port, &analizator, kTikMs, 0}, petla);
    EXPECT_GT(w.wewnatrzB, 0);
    test::OczekujBezFalszywegoSukcesu(w);
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

// A held reply to a write or a read taken by the next read, whose own frame
// was lost: never shown as the cell's bytes, never a written image that differs.
TEST_P(SpoznionaOdpowiedzObrazu, OdpowiedzPrzedOdczytemNieJestWartosciaKomorki)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    test::OczekujOdczytowBezFalszywegoSukcesu(test::SprawdzOdczytyPetli({&port, &analizator, kTikMs, 0}, petla));
    EXPECT_TRUE(komunikaty.komunikaty.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ZapisyObrazu, SpoznionaOdpowiedzObrazu,
                         ::testing::Values(Droga::ZapisObrazu, Droga::Przywracanie), Nazwa);
