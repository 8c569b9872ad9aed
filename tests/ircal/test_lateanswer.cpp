// Both calibration engines with the factory copy against a late answer that
// could stand for a later lost write: the older window's CALIBRATE and the
// newer board's engine, each writing its points, date and active curve and
// then the same bytes again into the factory cells. Pairs are taken in each
// of the four loops (active points, active curve, factory points, factory
// curve). No calibration may end "written" with a cell of the board
// unwritten, and a failed one names the cells that differ.

#include "../common/spozniona_odpowiedz.h"
#include "przeplyw_fixture.h"

using namespace vx;
using namespace vx::ircal;

namespace {

const QDate kData(2026, 12, 13);
constexpr int kTikMs = 2; // limits: 6 ms through the CPU, 10 ms direct

enum class Silnik_ { OknoStarsze, ModulNowszy };

const char* NazwaSilnika(Silnik_ s)
{
    return s == Silnik_::OknoStarsze ? "older window calibration with the factory copy"
                                     : "newer board calibration with the factory copy";
}

// The four loops of a calibration, by the cell they write.
int PetlaKalibracji(int komorka)
{
    if (komorka >= 20 && komorka < 100)
        return 0; // active points
    if (komorka >= 768)
        return 1; // active curve
    if (komorka >= 100 && komorka < 160)
        return 2; // factory points
    if (komorka >= 512)
        return 3; // factory curve
    return 4;     // the date
}

class SpoznionaOdpowiedzKalibracji : public test::TestPrzeplywu, public ::testing::WithParamInterface<Silnik_> {
protected:
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        UzyjTikow(kTikMs, 1);
    }

    sim::Modul* Przygotuj(bool bezposrednio)
    {
        ircal::Resetuj();
        analizator.usunModul(3);
        analizator.usunSamotnyModul();
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi = {}; // Yes to the upload and to the factory copy
        const int adres = bezposrednio ? 16 : 3;
        if (GetParam() == Silnik_::OknoStarsze) {
            StarszaPlyta(adres);
            NastawyStarszej();
            forma.wiersze = PodstawDigs(40, 0); // X2 all 127155
        } else {
            NowszaPlyta(adres);
            NastawyNowszej();
            stan.gPunktyWej = PodstawDigs(400, 1);
            stan.nastawy.gX2Odniesienia = 127155;
            core::stan.gZajety = true; // the window holds it for the whole run
        }
        return plyta;
    }

    test::WynikPetli Kalibruj()
    {
        const KoniecKalibracji k = GetParam() == Silnik_::OknoStarsze
                                       ? KalibrujOknoIR(forma, OpcjeKalibracji{kData})
                                       : modCalibrationIR::KalibrujSensorIR(formaModulu, true, OpcjeKalibracji{kData});
        return test::WynikPetli{k == KoniecKalibracji::Pelna, Teksty().join(QLatin1Char('\n')), {}};
    }

    test::OknoKalibracjiIRTestowe forma{komunikaty};
    test::OknoModuluIRTestowe formaModulu{komunikaty};
};

std::string Nazwa(const ::testing::TestParamInfo<Silnik_>& info)
{
    return info.param == Silnik_::OknoStarsze ? "older_window" : "newer_board";
}

} // namespace

TEST_P(SpoznionaOdpowiedzKalibracji, BezFalszywegoSukcesu)
{
    test::PetlaZapisow petla;
    petla.nazwa = QString::fromLatin1(NazwaSilnika(GetParam()));
    petla.przygotuj = [this](bool bezposrednio) { return Przygotuj(bezposrednio); };
    petla.uruchom = [this] { return Kalibruj(); };
    petla.grupa = PetlaKalibracji;
    const test::WynikTabeli w = test::SprawdzPetle({&port, &analizator, kTikMs, 0}, petla);
    // Pairs in every loop: 3 each, in both modes and on both lines.
    EXPECT_GT(w.wewnatrzB, 0);
    test::OczekujBezFalszywegoSukcesu(w, 4);
}

INSTANTIATE_TEST_SUITE_P(ObaSilniki, SpoznionaOdpowiedzKalibracji,
                         ::testing::Values(Silnik_::OknoStarsze, Silnik_::ModulNowszy), Nazwa);
