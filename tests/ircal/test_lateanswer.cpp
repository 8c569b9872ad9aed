// Both calibration engines with the factory copy against a late answer that
// could stand for a later lost write: the older window's CALIBRATE and the
// newer board's engine, each writing its points, date and active curve and
// then the same bytes again into the factory cells. Pairs are taken in each
// of the four loops (active points, active curve, factory points, factory
// curve). No calibration may end "written" with a cell of the board
// unwritten, and a failed one names the cells that differ.

#include "../common/spozniona_odpowiedz.h"
#include "przeplyw_fixture.h"


#include <algorithm>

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
        UzyjCzasuWirtualnego();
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

    test::PetlaZapisow PetlaDoTabeli()
    {
        test::PetlaZapisow petla;
        petla.nazwa = QString::fromLatin1(NazwaSilnika(GetParam()));
        petla.przygotuj = [this](bool bezposrednio) { return Przygotuj(bezposrednio); };
        petla.uruchom = [this] { return Kalibruj(); };
        petla.grupa = PetlaKalibracji;
        return petla;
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
    const test::PetlaZapisow petla = PetlaDoTabeli();
    const test::WynikTabeli w = test::SprawdzPetle({&port, &analizator, kTikMs, 0}, petla);
    // Pairs in every loop: 3 each, in both modes and on both lines. The
    // upload ends at a write that timed out, and a held answer holds up those
    // behind it: it meets no later write of the upload.
    test::OczekujBezFalszywegoSukcesu(w, 4);
}

// A held reply to a write or a read taken by the next read, whose own frame
// was lost: no calibration written with a cell unlike the fault-free one.
TEST_P(SpoznionaOdpowiedzKalibracji, OdpowiedzPrzedOdczytemNieJestWartosciaKomorki)
{
    const test::PetlaZapisow petla = PetlaDoTabeli();
    // As above, the held reply meets no later read of the upload.
    test::OczekujOdczytowBezFalszywegoSukcesu(test::SprawdzOdczytyPetli({&port, &analizator, kTikMs, 0}, petla), false);
}

// One late answer alone, nothing lost: the reply to the first, a middle or
// the last write of the calibration is held back, the replies behind it wait
// for it (the analyzer answers in order), and it comes as a later write's
// frame goes out, as an answer 1.2 to 2.5 s late meets the frames of a
// calibration. Whatever the analyzer puts in the open bytes (its echo, zeros,
// anything), no calibration is reported written with the board unlike what
// the fault-free run left.
TEST_P(SpoznionaOdpowiedzKalibracji, JednaSpoznionaOdpowiedzNiePsujeKalibracji)
{
    enum class Otwarte { Echo, Zera, Losowe };
    const test::UstawieniaTabeli u{&port, &analizator, kTikMs, 0};
    QStringList zle;
    int przebiegi = 0;
    for (const Otwarte otwarte : {Otwarte::Echo, Otwarte::Zera, Otwarte::Losowe})
        for (const bool bezposrednio : {false, true}) {
            const auto linia = [&] {
                test::detail::NowaLinia(u, otwarte == Otwarte::Losowe, 7);
                if (otwarte == Otwarte::Zera)
                    analizator.UstawOtwarteZerami();
            };
            const QString tryb = QStringLiteral("%1, %2")
                                     .arg(otwarte == Otwarte::Echo   ? QStringLiteral("echoing")
                                          : otwarte == Otwarte::Zera ? QStringLiteral("open bytes zero")
                                                                     : QStringLiteral("open bytes random"),
                                          bezposrednio ? QStringLiteral("direct") : QStringLiteral("through the CPU"));
            test::detail::PodlaczNormalnie(u);
            linia();
            sim::Modul* plyta = Przygotuj(bezposrednio);
            const test::WynikPetli bezUsterek = Kalibruj();
            ASSERT_TRUE(bezUsterek.sukces) << tryb.toStdString() << ": " << bezUsterek.tekst.toStdString();
            const QByteArray wzor = plyta->obraz();
            const QList<test::ZapisKomorki> zapisy = test::ZapisyKomorek(analizator);
            ASSERT_GT(zapisy.size(), 2);
            for (const qsizetype k : {qsizetype(0), zapisy.size() / 2, zapisy.size() - 1})
                for (const int pozniej : {1, 40}) {
                    linia();
                    plyta = Przygotuj(bezposrednio);
                    // The write's first frame: answered only as the `pozniej`-th
                    // write after its resend goes out.
                    QList<link::PortTestowy::Kawalek> wstrzymane;
                    bool wstrzymano = false;
                    int zapisyPotem = -1;
                    int wolniej = 0;
                    qint64 wolnaLinia = 0; // when the line is free for the next reply (port time)
                    // Within its life at the latest, as late answers in the
                    // field come: an answer later than that cannot be told
                    // from a frame's own.
                    int koniecZycia = 0;
                    const auto odpowiedz = [&](const QByteArray& ramka, int predkosc) {
                        QList<link::PortTestowy::Kawalek> kawalki;
                        const auto zapis = test::ZapisWRamce(ramka);
                        qint64 poczatek = 0;
                        if (zapis && !wstrzymano && *zapis == zapisy[k]) {
                            wstrzymano = true;
                            for (const sim::KawalekOdpowiedzi& kaw : analizator.odpowiedz(ramka, predkosc).kawalki)
                                wstrzymane.append({0, kaw.bajty});
                            koniecZycia = port.zaplanuj(link::kZycieDluguTikow * kTikMs / 2, [&] {
                                for (const auto& kaw : wstrzymane)
                                    port.wstrzyknij(kaw.bajty, 0);
                                if (!wstrzymane.isEmpty())
                                    wolniej = 60;
                                wstrzymane.clear();
                            });
                            return kawalki;
                        }
                        if (zapis && wstrzymano && !wstrzymane.isEmpty() && ++zapisyPotem == pozniej) {
                            kawalki = wstrzymane;
                            wstrzymane.clear();
                            wolniej = 60;
                        } else if (wstrzymano && !wstrzymane.isEmpty()) {
                            // The analyzer answers in order: this frame's answer
                            // waits behind the one held back.
                            for (const sim::KawalekOdpowiedzi& kaw : analizator.odpowiedz(ramka, predkosc).kawalki)
                                wstrzymane.append({0, kaw.bajty});
                            return kawalki;
                        }
                        // From there on for a while every reply takes its time and
                        // follows the one before it on the line, as on a real
                        // line: a frame written again at once would meet the
                        // reply of the one before it.
                        if (wolniej > 0) {
                            --wolniej;
                            const qint64 teraz = qint64(port.czasMs());
                            poczatek = std::max<qint64>(kTikMs, wolnaLinia - teraz);
                            wolnaLinia = teraz + poczatek + 1;
                        }
                        for (const sim::KawalekOdpowiedzi& kaw : analizator.odpowiedz(ramka, predkosc).kawalki)
                            kawalki.append({int(poczatek) + kaw.opoznienieMs, kaw.bajty});
                        return kawalki;
                    };
                    port.ustawResponderKawalkow(odpowiedz);
                    const test::WynikPetli w = Kalibruj();
                    port.odwolaj(koniecZycia);
                    link::BiezaceLacze().ZamknijPort();
                    test::detail::PodlaczNormalnie(u);
                    ++przebiegi;
                    const QList<int> rozne = test::detail::RozneKomorki(plyta->obraz(), wzor);
                    // Held past the write's wait and its resend's, the answer
                    // holds up every answer behind it: the write times out
                    // and the upload ends there, a failure it reports.
                    if (w.sukces && !rozne.isEmpty())
                        zle << QStringLiteral("%1, write %2 (cell %3) answered with write %4 after it: %5%6")
                                   .arg(tryb)
                                   .arg(k)
                                   .arg(zapisy[k].komorka)
                                   .arg(pozniej)
                                   .arg(w.sukces ? QStringLiteral("written, ") : QStringLiteral("failed: ") + w.tekst,
                                        rozne.isEmpty() ? QString()
                                                        : QStringLiteral(" cells differ: ") + test::detail::Komorki(rozne));
                }
        }
    EXPECT_EQ(przebiegi, 3 * 2 * 3 * 2);
    EXPECT_TRUE(zle.isEmpty()) << zle.size() << " of " << przebiegi << " calibrations went wrong:\n"
                               << zle.join(QLatin1Char('\n')).left(4000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(ObaSilniki, SpoznionaOdpowiedzKalibracji,
                         ::testing::Values(Silnik_::OknoStarsze, Silnik_::ModulNowszy), Nazwa);
