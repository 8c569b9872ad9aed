/*
 * Sends calibration points, a date and a curve table to the board one cell at a time, through a
 * ZapisZEchem that repeats a cell until its echo matches. Each upload call makes its own, so
 * mismatches add up over all cells of that call and start from zero in the next. A value that does
 * not fit its cell ends the upload there with the earlier cells already written, which is why
 * DaneMieszczaSieWKomorkach can test points and curve beforehand. Copies in StanIrcal change only
 * after their cell is confirmed.
 */
#include "ircal/upload.h"

#include "core/messages.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/port.h"
#include "link/state.h"
#include "link/transport.h"

namespace vx::ircal {

namespace {

// The echo of order 19 as the board keeps it: b0 + 256 b1 + 65536 b2 +
// 16777216 b3 - 8388608.
qint32 WartoscEcha(const BajtyKomorki& b)
{
    // Summed in 64 bits because four bytes can reach 4294967295 before the offset comes off, more
    // than a signed 32-bit value holds. Bytes 0, 0, 128, 0 give 65536 * 128 - 8388608 = 0.
    return static_cast<qint32>(qint64(b[0]) + 256 * qint64(b[1]) + 65536 * qint64(b[2]) + 16777216 * qint64(b[3])
                               - 8388608);
}

PytanieOPrzerwanie Pytanie(const UslugiWysylki& u)
{
    if (u.pytanie)
        return u.pytanie;
    // The engine is copied into the lambda, so the question does not depend on how long u lives.
    const Silnik silnik = u.silnik;
    return [silnik](int licznik) { return ZapytajOPrzerwanie(silnik, licznik); };
}

void Status(const UslugiWysylki& u, const QString& tekst)
{
    if (u.status)
        u.status(tekst);
    else
        UstawStatusGlowny(tekst);
}

// Takes the result by value and changes only the state and the cell, so the count of cells
// confirmed so far is reported along with the failure.
WynikWysylki Koniec(WynikWysylki w, StanWysylki stanWysylki, int komorka)
{
    w.stan = stanWysylki;
    w.komorka = komorka;
    return w;
}

// Start value only: each path that ends the curve upload early stores a real cell number over it.
constexpr int kKomorkaBrak = -1;

} // namespace

bool ZapytajOPrzerwanie(Silnik silnik, int licznik)
{
    // lang-keys: TxtMsg_072 TxtMsg_p_072
    const QString klucz = silnik == Silnik::Okno ? QStringLiteral("TxtMsg_072") : QStringLiteral("TxtMsg_p_072");
    // The digits are joined directly to the translated text, so any space between them has to be
    // part of that text.
    const QString tekst =
        QString::number(licznik) + core::Tekst(klucz) + QStringLiteral("\n\n") + core::Tekst("TxtIRC_001");
    // Yes (stop) comes first, so a box nobody can answer ends the upload.
    return core::MsgBox(tekst, core::Przyciski::TakNie, core::Ikona::Brak) == core::Odpowiedz::Tak;
}

ZapisZEchem::ZapisZEchem(Silnik silnik, PytanieOPrzerwanie pytanie) : m_silnik(silnik), m_pytanie(std::move(pytanie))
{
}

StanWysylki ZapisZEchem::Zapisz(int komorka, const BajtyKomorki& b)
{
    // The link is tested before the counter, so a missing reply is never counted as a mismatch.
    // Since m_licznik carries over between calls, a cell can reach the question on its first
    // mismatch if earlier cells used up the silent ones.
    for (;;) {
        if (link::ZapiszSlowoEEZEchem(komorka, b[0], b[1], b[2], b[3]))
            return StanWysylki::Zweryfikowana;
        // A write or read-back without its reply: the board's cell is unknown
        // and repeating into a silent line only waits for more time-outs.
        if (!link::OstatniaWymianaUdana() || link::stan.gOffLine)
            return StanWysylki::BrakOdpowiedzi;
        // Tested before the increment: mismatch 255 brings the counter to 255, and mismatch 256
        // ends here. The Okno engine has no such ceiling.
        if (m_silnik == Silnik::Modul && m_licznik >= kMaksLicznikModulu)
            return StanWysylki::Przepelnienie;
        ++m_licznik;
        // Mismatches 1 to 20 repeat silently; the 21st asks, passing 21. Answering No falls
        // through to another write of the same cell.
        if (m_licznik > kCichePowtorzenia && m_pytanie && m_pytanie(m_licznik))
            return StanWysylki::Przerwana;
    }
}

FlagiPunktow FlagiZWierszy(const WierszePunktow& wiersze)
{
    FlagiPunktow f{};
    // Points are numbered from 1, the flags from 0.
    for (int i = 1; i <= kLiczbaPunktow; ++i)
        f[static_cast<std::size_t>(i - 1)] = wiersze(i).Aktywny;
    return f;
}

bool DaneMieszczaSieWKomorkach(const StanIrcal& s, int* komorka)
{
    // Returns false itself, so each failed test can report its cell and leave in one statement; a
    // null pointer just skips the report.
    const auto zle = [komorka](int k) {
        if (komorka)
            *komorka = k;
        return false;
    };
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        if (!KomorkaO24(s.gPunktyKal(kPoleGaz, i), 0))
            return zle(KomorkaGazuPunktu(i));
        if (!KomorkaO24(s.gPunktyKal(kPoleX1, i), 0))
            return zle(KomorkaX1Punktu(i));
        if (!KomorkaO24(s.gPunktyKal(kPoleX2, i), 0))
            return zle(KomorkaX2Punktu(i));
    }
    // Both the active and the factory upload send this computed column, so one pass covers both,
    // but the cell reported is the active curve's.
    for (int r = 0; r < kLiczbaWierszy; ++r)
        if (!KomorkaKrzywej(s.gTabKal(kKolumnaObliczona, r)))
            return zle(KomorkaKrzywejAktywnej(r));
    return true;
}

WynikWysylki OdeslijPunktyKalibracyjne(const UslugiWysylki& u, const FlagiPunktow& aktywne, bool fabryczne,
                                       StanIrcal& s)
{
    ZapisZEchem zapis(u.silnik, Pytanie(u));
    WynikWysylki w;
    for (int i = 1; i <= kLiczbaPunktow; ++i) {
        const quint8 b3 = aktywne[static_cast<std::size_t>(i - 1)] ? 0 : 255;
        struct Cel {
            int komorka;
            int pole;       // gPunktyKal field written
            int poleKopii;  // factory field that takes the confirmed value (0: none)
            quint8 b3;
        };
        // Listed in writing order. Both kinds of upload read the same working fields and differ
        // only in the target cells and the copies; X2 has no copy field, so its 0 skips that step.
        const Cel cele[] = {
            {fabryczne ? KomorkaGazuPunktuFabrycznego(i) : KomorkaGazuPunktu(i), kPoleGaz,
             fabryczne ? kPoleGazFabryczny : 0, b3},
            {fabryczne ? KomorkaX1PunktuFabrycznego(i) : KomorkaX1Punktu(i), kPoleX1,
             fabryczne ? kPoleX1Fabryczny : 0, 0},
            {fabryczne ? KomorkaX2PunktuFabrycznego(i) : KomorkaX2Punktu(i), kPoleX2, 0, 0},
        };
        for (const Cel& c : cele) {
            // Kept in a local, so the value copied after the write is the one that was sent, even
            // if the field changes while the question is open.
            const qint32 wartosc = s.gPunktyKal(c.pole, i);
            const auto bajty = KomorkaO24(wartosc, c.b3);
            if (!bajty)
                return Koniec(w, StanWysylki::NiePasuje, c.komorka);
            const StanWysylki st = zapis.Zapisz(c.komorka, *bajty);
            if (st != StanWysylki::Zweryfikowana)
                return Koniec(w, st, c.komorka);
            ++w.zweryfikowane;
            if (c.poleKopii)
                s.gPunktyKal(c.poleKopii, i) = wartosc;
        }
    }
    return w;
}

WynikWysylki OdeslijDateKalibracji(const UslugiWysylki& u, const QDate& data)
{
    WynikWysylki w;
    const int dzien = NumerDnia(data);
    // The day number has two bytes in the cell, hence the limit of 65535; nothing is sent for a
    // date outside it.
    if (!data.isValid() || dzien < 0 || dzien > 0xFFFF)
        return Koniec(w, StanWysylki::NiePasuje, kKomorkaDataKalibracji);
    ZapisZEchem zapis(u.silnik, Pytanie(u));
    // Low byte first: day 45000 is 0xAFC8 and goes out as 200, 175, 0, 0.
    const BajtyKomorki bajty{static_cast<quint8>(dzien & 0xFF), static_cast<quint8>(dzien >> 8), 0, 0};
    const StanWysylki st = zapis.Zapisz(kKomorkaDataKalibracji, bajty);
    if (st != StanWysylki::Zweryfikowana)
        return Koniec(w, st, kKomorkaDataKalibracji);
    ++w.zweryfikowane;
    if (u.silnik == Silnik::Modul) {
        // The newer board's mark that a date was written, read back.
        constexpr quint8 kZnacznik = 0xAA;
        if (!link::ZapiszIZweryfikujBajtEE(kKomorkaZnacznikDaty, 0, kZnacznik, false)) {
            // A false result covers both silence and a different value, so the last exchange's
            // outcome tells them apart. The date cell is already confirmed by now, and the count
            // returned is 1.
            const bool odczytano = link::OstatniaWymianaUdana();
            return Koniec(w, odczytano ? StanWysylki::Rozna : StanWysylki::BrakOdpowiedzi, kKomorkaZnacznikDaty);
        }
        ++w.zweryfikowane;
    }
    return w;
}

QString TekstZapisuWiersza(bool fabryczna, int wiersz)
{
    return (fabryczna ? QStringLiteral("SensIR calibration, FACTORY curve. Saving point #")
                      : QStringLiteral("SensIR calibration, ACTIVE curve. Saving point #"))
           + QString::number(wiersz) + QStringLiteral(" of 256");
}

QString TekstStatusuPoKrzywej(Silnik silnik)
{
    return silnik == Silnik::Okno ? link::TekstPortu(core::stan.gPortCOM) : core::Tekst("TxtMDIG_043");
}

WynikWysylki OdeslijTabeleKalibracyjna(const UslugiWysylki& u, bool fabryczna, StanIrcal& s,
                                       const std::function<void(int)>& poWierszu)
{
    ZapisZEchem zapis(u.silnik, Pytanie(u));
    WynikWysylki w;
    int koniec = kKomorkaBrak;
    StanWysylki st = StanWysylki::Zweryfikowana;
    for (int r = 0; r < kLiczbaWierszy; ++r) {
        Status(u, TekstZapisuWiersza(fabryczna, r));
        const int komorka = fabryczna ? KomorkaKrzywejFabrycznej(r) : KomorkaKrzywejAktywnej(r);
        const auto bajty = KomorkaKrzywej(s.gTabKal(kKolumnaObliczona, r));
        st = bajty ? zapis.Zapisz(komorka, *bajty) : StanWysylki::NiePasuje;
        // A value that does not fit leaves through the same break as a failed write, so the
        // closing status text below is set in every case.
        if (st != StanWysylki::Zweryfikowana) {
            koniec = komorka;
            break;
        }
        ++w.zweryfikowane;
        // Rebuilt from the bytes just confirmed, and done before poWierszu runs, so the callback
        // already finds the new value in the table.
        s.gTabKal(fabryczna ? kKolumnaFabryczna : kKolumnaAktywna, r) = WartoscEcha(*bajty);
        if (poWierszu)
            poWierszu(r);
    }
    Status(u, TekstStatusuPoKrzywej(u.silnik));
    return st == StanWysylki::Zweryfikowana ? w : Koniec(w, st, koniec);
}

} // namespace vx::ircal
