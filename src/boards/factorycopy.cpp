#include "boards/factorycopy.h"

#include "core/messages.h"
#include "core/state.h"
#include "link/cellcheck.h"
#include "link/orders.h"
#include "link/state.h"

#include <utility>

namespace vx::boards {

namespace {

QString Tekst(const char* klucz) { return core::Tekst(QString::fromLatin1(klucz)); }

} // namespace

KopiaFabryczna::KopiaFabryczna(RodzajPlyty plyta, OknoKopii okno)
    : m_plyta(plyta), m_obszar(ObszarFabrycznyPlyty(plyta).value_or(ObszarFabryczny{0, 0, 0, 0})),
      m_okno(std::move(okno))
{
}

QList<QPair<int, int>> KopiaFabryczna::ParyKanalu(int kanal) const
{
    QList<QPair<int, int>> pary;
    if (kanal < 0)
        return pary;
    for (const int komorka : KomorkiKanaluDoFabryki(m_plyta, kanal)) {
        // The 17th cell of the last multi-sensor channel would land past the
        // factory area, on a cell the board keeps for something else.
        if (const auto cel = KomorkaFabryczna(m_plyta, komorka))
            pary.append({komorka, *cel});
    }
    return pary;
}

QList<QPair<int, int>> KopiaFabryczna::ParyZapisu() const
{
    QList<QPair<int, int>> pary;
    for (int k = 0; k < m_obszar.liczbaKomorek; ++k)
        pary.append({m_obszar.poczatekRoboczy + k, m_obszar.poczatekRoboczy + k + m_obszar.przesuniecie});
    return pary;
}

QList<QPair<int, int>> KopiaFabryczna::ParyPrzywrocenia() const
{
    QList<QPair<int, int>> pary = ParyZapisu();
    for (auto& p : pary)
        std::swap(p.first, p.second);
    return pary;
}

void KopiaFabryczna::Ustal() const
{
    if (m_okno.ustalAktywnosc)
        m_okno.ustalAktywnosc();
}

WynikKopii KopiaFabryczna::Kopiuj(const QList<QPair<int, int>>& pary, bool zPostepem)
{
    // Every pair goes to the board selected when the copy began; the
    // transport counts its messages and the copy shows one summary.
    const link::PrzypietyAdres przypiety;
    const link::CichaPraca cicha;
    WynikKopii wynik;
    QList<link::KomorkaDoSprawdzenia> zapisane;
    // Each source cell with the bytes its destination was given.
    QList<link::KomorkaDoSprawdzenia> zrodla;
    qsizetype k = 0;
    for (; k < pary.size(); ++k) {
        const auto [zrodlo, cel] = pary.at(k);
        if (zPostepem && m_okno.postep)
            m_okno.postep(int(k));
        wynik.zrodlo = zrodlo;
        wynik.cel = cel;
        // The source's answer is final only once the line was seen quiet
        // after it: withdrawn (a copy of an earlier answer came in its wait,
        // its own behind it, seen in the write's wait or once the line is
        // quiet after a write that failed), the source is read and the pair
        // written again, once.
        bool zerwane = false;
        bool niepotwierdzona = false;
        for (int proba = 0; proba < 2; ++proba) {
            link::CzytajEE(zrodlo);
            if (!link::OstatniaWymianaUdana()) {
                zerwane = true;
                break;
            }
            const quint64 odczytZrodla = link::NumerOdpowiedzi();
            const auto s = link::stan.gSlowoEE;
            // Sent, so the destination may have changed whatever the echo says.
            const link::KomorkaDoSprawdzenia doCelu{cel, {s[1], s[2], s[3], s[4]}};
            const link::KomorkaDoSprawdzenia zeZrodla{zrodlo, {s[1], s[2], s[3], s[4]}};
            if (proba == 0) {
                zapisane.append(doCelu);
                zrodla.append(zeZrodla);
            } else {
                zapisane.last() = doCelu;
                zrodla.last() = zeZrodla;
            }
            if (!link::ZapiszSlowoEEZEchem(cel, s[1], s[2], s[3], s[4])) {
                zapisane.last().potwierdzonaEchem = false;
                zerwane = !link::OstatniaWymianaUdana();
                niepotwierdzona = !zerwane;
                // The source's answer may have been a copy taken in its wait,
                // with every answer since shifted by it: what is still on its
                // way shows once the line is quiet, and withdraws it.
                if (proba == 0 && !zerwane && link::SprawdzCisze() && link::OdpowiedzWycofana(odczytZrodla)) {
                    niepotwierdzona = false;
                    continue;
                }
                break;
            }
            if (!link::OdpowiedzWycofana(odczytZrodla))
                break;
        }
        if (zerwane && zapisane.size() <= wynik.par) {
            wynik.stan = WynikKopii::Stan::LaczeZerwane;
            break;
        }
        if (zerwane || niepotwierdzona) {
            wynik.stan = zerwane ? WynikKopii::Stan::LaczeZerwane : WynikKopii::Stan::Niepotwierdzona;
            ++k;
            break;
        }
        ++wynik.par;
    }
    for (; k < pary.size(); ++k)
        wynik.nietkniete.append(pary.at(k).second);

    link::WynikSprawdzenia sprawdzenie = link::SprawdzKomorki(link::KomorkiDoOdczytu(zapisane));
    // The bytes written are what a read of the source gave: an answer that
    // was not the source's (a copy of an earlier answer, come in its wait)
    // would be written and read back equal. Each source is read again; one
    // that holds other bytes, or is not read, leaves its destination unproven.
    if (!sprawdzenie.laczeUtracone) {
        const link::WynikSprawdzenia zZrodel = link::SprawdzKomorki(zrodla);
        const QList<int> juzWatpliwe = sprawdzenie.watpliwe();
        for (qsizetype i = 0; i < zrodla.size(); ++i) {
            const int zrodlo = zrodla.at(i).komorka;
            const int cel = zapisane.at(i).komorka;
            if (juzWatpliwe.contains(cel))
                continue;
            if (zZrodel.rozne.contains(zrodlo))
                sprawdzenie.rozne.append(cel);
            else if (zZrodel.bezOdczytu.contains(zrodlo) || zZrodel.niesprawdzone.contains(zrodlo))
                sprawdzenie.bezOdczytu.append(cel);
        }
    }
    const QList<int> watpliwe = sprawdzenie.watpliwe();
    for (const auto& z : zapisane)
        if (!watpliwe.contains(z.komorka))
            wynik.potwierdzone.append(z.komorka);
    wynik.rozne = sprawdzenie.rozne;
    wynik.bezOdczytu = sprawdzenie.bezOdczytu + sprawdzenie.niesprawdzone;
    if (wynik.stan == WynikKopii::Stan::Wykonana) {
        wynik.zrodlo = -1;
        wynik.cel = -1;
        // Cells that read back other bytes are a board that answers and
        // differs; cells whose read-back went unanswered are a board gone
        // quiet, whose content nobody knows.
        if (!sprawdzenie.rozne.isEmpty())
            wynik.stan = WynikKopii::Stan::Niepotwierdzona;
        else if (!sprawdzenie.zgodne())
            wynik.stan = WynikKopii::Stan::LaczeZerwane;
    }
    wynik.bledy = cicha.bledy();
    return wynik;
}

QString TekstNieudanejKopii(const WynikKopii& wynik)
{
    QString tekst;
    if (wynik.zrodlo >= 0)
        tekst = Tekst(wynik.stan == WynikKopii::Stan::LaczeZerwane ? "TxtBrd_006" : "TxtBrd_001")
                + QStringLiteral(" %1 -> %2").arg(wynik.zrodlo).arg(wynik.cel);
    else if (wynik.rozne.isEmpty())
        tekst = Tekst("TxtBrd_013");
    else
        tekst = Tekst("TxtBrd_007");
    const auto linia = [&tekst](const char* klucz, const QList<int>& komorki) {
        if (!komorki.isEmpty())
            tekst += QLatin1Char('\n') + Tekst(klucz) + QLatin1Char(' ') + link::ListaKomorek(komorki);
    };
    linia("TxtBrd_008", wynik.potwierdzone);
    linia("TxtBrd_009", wynik.rozne);
    linia("TxtBrd_010", wynik.bezOdczytu);
    linia("TxtBrd_011", wynik.nietkniete);
    link::DodajBledyLacza(tekst, wynik.bledy);
    return tekst;
}

bool KopiaNieudana(const WynikKopii& wynik)
{
    return wynik.stan != WynikKopii::Stan::Wykonana && wynik.stan != WynikKopii::Stan::Odmowiona;
}

void KopiaFabryczna::PokazNieudana(const WynikKopii& wynik, bool zOdczytem) const
{
    if (!KopiaNieudana(wynik))
        return;
    QString tekst = TekstNieudanejKopii(wynik);
    if (zOdczytem)
        tekst += QStringLiteral("\n\n") + Tekst("TxtBrd_012");
    core::MsgBox(tekst, core::Przyciski::OK, core::Ikona::Krytyczna, Tekst("TxtMsg_143"));
}

WynikKopii KopiaFabryczna::Zakoncz(const WynikKopii& wynik) const
{
    core::stan.gZajety = false;
    Ustal();
    if (m_okno.koniecPracy)
        m_okno.koniecPracy();
    return wynik;
}

WynikKopii KopiaFabryczna::KopiujKanal(int kanal, bool pokaz)
{
    core::stan.gZajety = true;
    if (KopiaKanaluUstalaAktywnosc())
        Ustal();
    const WynikKopii wynik = Kopiuj(ParyKanalu(kanal), false);
    core::stan.gZajety = false;
    if (KopiaKanaluUstalaAktywnosc())
        Ustal();
    if (pokaz)
        PokazNieudana(wynik);
    return wynik;
}

WynikKopii KopiaFabryczna::Zapisz()
{
    if (m_okno.poczatekPracy)
        m_okno.poczatekPracy(OstatniIndeks());
    core::stan.gZajety = true;
    Ustal();
    const WynikKopii wynik = Zakoncz(Kopiuj(ParyZapisu(), true));
    PokazNieudana(wynik);
    return wynik;
}

WynikKopii KopiaFabryczna::Przywroc()
{
    if (m_okno.poczatekPracy)
        m_okno.poczatekPracy(OstatniIndeks());
    const QString pytanie = Tekst("TxtMsg_137") + QLatin1Char('\n') + Tekst("TxtMsg_138") + QLatin1Char('\n')
                            + Tekst("TxtMsg_139");
    if (core::MsgBox(pytanie, core::Przyciski::TakNie, core::Ikona::Krytyczna, Tekst("TxtMsg_143"))
        != core::Odpowiedz::Tak) {
        if (m_okno.koniecPracy)
            m_okno.koniecPracy();
        WynikKopii odmowa;
        odmowa.stan = WynikKopii::Stan::Odmowiona;
        return odmowa;
    }
    core::stan.gZajety = true;
    Ustal();
    const WynikKopii wynik = Kopiuj(ParyPrzywrocenia(), true);
    if (wynik.stan == WynikKopii::Stan::Wykonana) {
        core::MsgBox(Tekst("TxtMsg_140") + QLatin1Char('\n') + Tekst("TxtMsg_141") + QLatin1Char('\n')
                         + Tekst("TxtMsg_143"),
                     core::Przyciski::OK, core::Ikona::Informacja, Tekst("TxtMsg_065"));
        if (m_okno.czytajPlyte)
            m_okno.czytajPlyte();
        // The readout clears the flag; the empty order still belongs to the restore.
        core::stan.gZajety = true;
        Ustal();
        link::Rozkaz0();
    } else if (wynik.stan == WynikKopii::Stan::Niepotwierdzona) {
        // The board answers but holds part old, part restored settings:
        // end the board's work, say which (with the empty order's trouble,
        // if any, in the same box) and show what it holds.
        WynikKopii zRozkazem = wynik;
        {
            const link::CichaPraca cicha;
            link::Rozkaz0();
            zRozkazem.bledy.dodaj(cicha.bledy());
        }
        PokazNieudana(zRozkazem, m_okno.czytajPlyte != nullptr);
        if (m_okno.czytajPlyte)
            m_okno.czytajPlyte();
        return Zakoncz(wynik);
    }
    // A broken or refused copy leaves the window usable, not busy.
    Zakoncz(wynik);
    PokazNieudana(wynik);
    return wynik;
}

} // namespace vx::boards
