// The calibration uploads against every fault the simulated board can show,
// delivered at its real time: once and persistent, on the first, a middle
// and the last cell of the upload, through the CPU and alone on the line. No
// upload may end confirmed while the board differs from what it was asked to
// hold, a failed one names its cell, and nothing after that cell is written.
//
// Every value has 0xA2 in b1 and the board holds the same cells with b1 = 0:
// a write the board refuses echoes exactly the wanted bytes (its refusal mark
// stands where b1's echo does), so only the read-back can tell.

#include "macierz_usterek.h"
#include "przeplyw_fixture.h"

#include "link/orders.h"
#include "link/transport.h"

using namespace vx;
using namespace vx::ircal;
using sim::RodzajUsterki;
using sim::Usterka;

namespace {

constexpr int kTikMs = 2; // through the CPU 6 ms, direct and after a resend 10 ms

// Late enough to miss the first pass, early enough for the second.
const std::vector<test::RodzajUsterkiMacierzy> kUsterki = test::RodzajeUsterek(9, 14, 4, 6);

enum class Droga { Punkty, Krzywa };

// A 24-bit value whose cell has 0xA2 in b1.
qint32 WartoscA2(int k) { return 0xA200 + 0x10000 * (k % 100) + (k & 0xFF); }

class MacierzUsterekWysylki : public test::TestPrzeplywu {
protected:
    void SetUp() override
    {
        TestPrzeplywu::SetUp();
        UzyjTikow(kTikMs, 1);
        core::stan.gZajety = true; // as during an upload: one resend on a silent line
    }

    // The cells of a road in the order they are written, with the bytes wanted.
    QList<QPair<int, sim::KomorkaEE>> Komorki(Droga droga) const
    {
        QList<QPair<int, sim::KomorkaEE>> k;
        if (droga == Droga::Punkty) {
            for (int i = 1; i <= 11; ++i)
                for (const int baza : {19, 39, 79})
                    // The points go up not in use: b3 255 on the gas cells.
                    k.append({baza + i, O24(WartoscA2(baza + i), baza == 19 ? 255 : 0)});
        } else {
            for (int r = 0; r < 256; ++r)
                k.append({768 + r, O24(WartoscA2(r))});
        }
        return k;
    }

    QString Przebieg(Droga droga, int adres, const std::vector<Usterka>& usterki)
    {
        ircal::Resetuj();
        analizator.usunModul(3);
        analizator.usunSamotnyModul();
        Plyta(sim::StarszyModulIR(), adres);
        const auto komorki = Komorki(droga);
        for (const auto& [c, b] : komorki)
            plyta->ustawKomorke(c, sim::KomorkaEE{b[0], 0x00, b[2], b[3]});
        for (int i = 1; i <= 11; ++i) {
            stan.gPunktyKal(kPoleGaz, i) = WartoscA2(19 + i);
            stan.gPunktyKal(kPoleX1, i) = WartoscA2(39 + i);
            stan.gPunktyKal(kPoleX2, i) = WartoscA2(79 + i);
        }
        for (int r = 0; r < 256; ++r) {
            stan.gTabKal(kKolumnaObliczona, r) = WartoscA2(r);
            stan.gTabKal(kKolumnaAktywna, r) = -1;
        }
        plyta->usterki = usterki;
        komunikaty.komunikaty.clear();

        WynikWysylki w;
        link::ZebraneBledy bledy;
        {
            const link::PrzypietyAdres przypiety(static_cast<quint8>(adres));
            const link::CichaPraca cicha;
            if (droga == Droga::Punkty) {
                w = OdeslijPunktyKalibracyjne(UslugiWysylki{Silnik::Okno, {}, {}}, FlagiPunktow{}, false);
            } else {
                w = OdeslijTabeleKalibracyjna(UslugiWysylki{Silnik::Modul, {}, {}}, false);
            }
            bledy = cicha.bledy();
        }
        plyta->usterki.clear();

        QStringList bledyPrzebiegu;
        qsizetype koniec = komorki.size();
        if (!w.ok()) {
            if (!w.komorka)
                return QStringLiteral("failed without naming a cell");
            koniec = -1;
            for (qsizetype k = 0; k < komorki.size(); ++k)
                if (komorki[k].first == *w.komorka)
                    koniec = k;
            if (koniec < 0)
                return QStringLiteral("names cell %1, not one of its own").arg(*w.komorka);
            if (!TekstNieudanejWysylki(w, bledy).contains(QStringLiteral(" %1").arg(*w.komorka)))
                bledyPrzebiegu << QStringLiteral("message does not name the cell");
        }
        for (qsizetype k = 0; k < komorki.size(); ++k) {
            const auto& [c, b] = komorki[k];
            const sim::KomorkaEE teraz = plyta->komorka(c);
            if (k < koniec && teraz != b)
                bledyPrzebiegu << QStringLiteral("cell %1 confirmed, but the board differs").arg(c);
            if (k > koniec && teraz != sim::KomorkaEE{b[0], 0x00, b[2], b[3]})
                bledyPrzebiegu << QStringLiteral("cell %1 written after the failure").arg(c);
        }
        if (droga == Droga::Krzywa)
            for (int r = 0; r < 256; ++r)
                if ((r < koniec) != (stan.gTabKal(kKolumnaAktywna, r) == WartoscA2(r)))
                    bledyPrzebiegu << QStringLiteral("model row %1 does not match the confirmation").arg(r);
        for (const auto& k : komunikaty.komunikaty)
            if (!k.tekst.contains(core::Tekst("TxtMsg_072")) && !k.tekst.contains(core::Tekst("TxtMsg_p_072")))
                bledyPrzebiegu << QStringLiteral("box during the upload: ") + k.tekst;
        return bledyPrzebiegu.join(QStringLiteral("; "));
    }

    void SprawdzMacierz(Droga droga)
    {
        const auto komorki = Komorki(droga);
        const int wybrane[] = {komorki.first().first, komorki.at(komorki.size() / 2 + 1).first, komorki.last().first};
        QStringList zle;
        int przebiegi = 0;
        for (const int adres : {3, 16})
            for (const auto& u : kUsterki)
                for (const int ile : {1, -1})
                    for (const int komorka : wybrane) {
                        // The combined kind: late on the cell before, the next one lost.
                        qsizetype k = 0;
                        while (komorki[k].first != komorka)
                            ++k;
                        const qsizetype pozniej = std::max<qsizetype>(k - 1, 0);
                        const int poprzednia = u.poSpoznionej ? komorki[pozniej].first : komorka;
                        const int cel = u.poSpoznionej ? komorki[pozniej + 1].first : komorka;
                        const std::vector<Usterka> usterki = test::UsterkiPrzebiegu(u, poprzednia, cel, ile, adres == 16);
                        const QString blad = Przebieg(droga, adres, usterki);
                        ++przebiegi;
                        if (!blad.isEmpty())
                            zle << QStringLiteral("%1, %2, %3, cell %4: %5")
                                       .arg(adres == 16 ? QStringLiteral("direct") : QStringLiteral("through the CPU"))
                                       .arg(QLatin1String(u.nazwa))
                                       .arg(ile == 1 ? QStringLiteral("once") : QStringLiteral("persistent"))
                                       .arg(cel)
                                       .arg(blad);
                    }
        EXPECT_EQ(przebiegi, 2 * int(kUsterki.size()) * 2 * 3);
        EXPECT_TRUE(zle.isEmpty()) << zle.size() << " runs went wrong:\n" << zle.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(MacierzUsterekWysylki, PunktyBezFalszywegoPotwierdzenia) { SprawdzMacierz(Droga::Punkty); }
TEST_F(MacierzUsterekWysylki, KrzywaBezFalszywegoPotwierdzenia) { SprawdzMacierz(Droga::Krzywa); }
