/*
 * Moves a whole module image over the link, one four-byte cell per exchange, and words the outcome
 * for the user. Reading and writing each hold an OperacjaPamieci, which TrwaOperacjaPamieci
 * reports, and a link::CichaPraca whose error counts end up in the result. Cells read are final
 * only after PotwierdzenieOdczytow has settled them; a write that sent every cell continues into
 * Zweryfikuj, which settles its read-back the same way. Replies are taken from the shared
 * link::stan.gOdp, so they are copied out right after each exchange.
 */
#include "mainwindow/memorytools/imageio.h"

#include "core/state.h"
#include "core/state.h"
#include "link/cellcheck.h"
#include "link/orders.h"
#include "link/port.h"
#include "link/state.h"
#include "link/readconfirm.h"
#include "link/transport.h"

#include <QStringList>

#include <algorithm>

namespace vx::mainwindow {

namespace {

// A count instead of a flag: when operations overlap, the end of one leaves TrwaOperacjaPamieci
// true for the other.
int gOperacjePamieci = 0;

// A cell number travels as two bytes, low one first in the order: cell 1023 is 0x3FF, so Lo gives
// 0xFF and Hi gives 0x03.
quint8 Lo(int komorka) { return static_cast<quint8>(komorka & 0xFF); }
quint8 Hi(int komorka) { return static_cast<quint8>((komorka >> 8) & 0xFF); }

// The port could not be opened again after a failure: nothing will get
// through, so a loop stops at once instead of failing cell after cell.
bool LaczeUtracone(const link::CichaPraca& cicha) { return cicha.bledy().nieotwarty > 0; }

// Without a callback the operation counts as not cancelled.
bool Anulowano(const PostepPracy& postep) { return postep.anulowano && postep.anulowano(); }

// Runs before the exchange of the cell. An empty status leaves the status bar alone, but the
// progress callback is still told.
void Krok(const TekstKomorki& status, const PostepPracy& postep, EtapPracy etap, int komorka)
{
    if (status)
        UstawStatusLacza(status(etap, komorka));
    if (postep.krok)
        postep.krok(etap, komorka);
}

// An empty list adds no line, so the message names just the kinds of trouble that occurred.
void DodajLinie(QString& tekst, const QString& etykieta, const QList<int>& komorki)
{
    if (!komorki.isEmpty())
        tekst += QLatin1Char('\n') + etykieta + QLatin1Char(' ') + link::ListaKomorek(komorki);
}

// Reads every cell back and compares it with the image, once the read's
// answer is final (link/readconfirm.h).
void Zweryfikuj(quint8 adres, const ObrazEE& obraz, const TekstKomorki& status, const PostepPracy& postep,
                const link::CichaPraca& cicha, WynikZapisuObrazu& wynik)
{
    const auto czytaj = [&](int komorka, QByteArray& bajty) {
        if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE, {Lo(komorka), Hi(komorka), link::kObszarEE, 0, 0, 0},
                                  link::DlugoscOdpowiedziModulu(adres))
            || link::stan.gOffLine)
            return false;
        // The cell's bytes are elements 1 to 4 of the reply, element 0 is not part of them. The
        // constructor copies them, so the next exchange cannot change what is kept.
        bajty = QByteArray(reinterpret_cast<const char*>(&link::stan.gOdp[1]), 4);
        return true;
    };
    link::PotwierdzenieOdczytow potwierdzenie;
    // Stopped by the user, nothing more is read: an answer not final yet
    // leaves its cell not read back.
    const auto porownaj = [&](bool czytajPonownie = true) {
        potwierdzenie.Potwierdz([&](int komorka, QByteArray& bajty) {
            return czytajPonownie && !LaczeUtracone(cicha) && !link::stan.gOffLine && czytaj(komorka, bajty);
        });
        const QList<int> niepewne = potwierdzenie.niepotwierdzone();
        for (int komorka = 0; komorka < wynik.sprawdzone; ++komorka) {
            if (wynik.bezOdczytu.contains(komorka))
                continue;
            // An unproven answer says nothing about the cell, so it is listed as not read back
            // instead of as different.
            if (niepewne.contains(komorka)) {
                wynik.bezOdczytu.append(komorka);
                continue;
            }
            const QByteArray bajty = potwierdzenie.wartosc(komorka);
            const std::size_t p = 4 * std::size_t(komorka);
            // The size is tested first because the comparisons after it index four bytes; a value
            // of another length counts as different.
            if (bajty.size() != 4 || quint8(bajty[0]) != obraz[p] || quint8(bajty[1]) != obraz[p + 1]
                || quint8(bajty[2]) != obraz[p + 2] || quint8(bajty[3]) != obraz[p + 3])
                wynik.rozne.append(komorka);
        }
        // Unproven cells were appended behind those that failed during the pass, so the order has
        // to be restored.
        std::sort(wynik.bezOdczytu.begin(), wynik.bezOdczytu.end());
    };
    // Counts failures in a row: an answered cell sets it back to 0, so scattered silent cells do
    // not end the pass.
    int bezOdpowiedziZRzedu = 0;
    for (int komorka = 0; komorka < kLiczbaKomorekEE; ++komorka) {
        if (Anulowano(postep)) {
            wynik.anulowany = true;
            porownaj(false);
            return;
        }
        Krok(status, postep, EtapPracy::Weryfikacja, komorka);
        QByteArray bajty;
        const bool odebrano = czytaj(komorka, bajty);
        // Counted before the answer is known: sprawdzone covers silent cells too, and bezOdczytu
        // tells them apart.
        wynik.sprawdzone = komorka + 1;
        if (!odebrano) {
            wynik.bezOdczytu.append(komorka);
            // If cells 10 to 13 stay silent, the pass ends at 13 with sprawdzone at 14. A lost
            // link ends it at the first failed cell. Either way the cells read so far are still
            // compared.
            if (LaczeUtracone(cicha) || ++bezOdpowiedziZRzedu >= kLimitNieudanychKomorek) {
                wynik.utraconoLacze = LaczeUtracone(cicha);
                porownaj();
                return;
            }
            continue;
        }
        bezOdpowiedziZRzedu = 0;
        potwierdzenie.Odczytano(komorka, bajty);
    }
    porownaj();
}

} // namespace

void UstawStatusLacza(const QString& tekst) { link::UstawStatusGlowny(tekst); }

void OdswiezOknoLacza() { link::OdswiezGlowne(); }

QString TekstStatusuCOM() { return link::TekstPortu(core::stan.gPortCOM); }

// Remembers the former value so that scopes can nest: the end of an inner one leaves the flag
// raised for the outer one.
FlagaZajety::FlagaZajety() : m_byl(core::stan.gZajety) { core::stan.gZajety = true; }

FlagaZajety::~FlagaZajety() { core::stan.gZajety = m_byl; }

OperacjaPamieci::OperacjaPamieci() { ++gOperacjePamieci; }

OperacjaPamieci::~OperacjaPamieci() { --gOperacjePamieci; }

bool TrwaOperacjaPamieci() { return gOperacjePamieci > 0; }

bool AdresModulowy(int adres) { return adres >= 1 && adres <= 16; }

WynikOdczytuObrazu CzytajObrazModulu(quint8 adres, ObrazEE& obraz, const TekstKomorki& status,
                                     const std::function<void(int)>& poKomorce, const PostepPracy& postep)
{
    WynikOdczytuObrazu wynik;
    // A refused address leaves the image untouched and returns the default result: not complete,
    // no cell read, no link errors.
    if (!AdresModulowy(adres))
        return wynik;
    const OperacjaPamieci operacja;
    link::CichaPraca cicha;
    // A full copy is needed because cells are overwritten as they arrive, while unproven ones must
    // get their former bytes back at the end.
    const ObrazEE dawny = obraz;
    const auto czytaj = [&](int komorka, QByteArray& bajty) {
        if (!link::WymianaRozkazu(adres, link::kRozkazOdczytuEE,
                                     {Lo(komorka), Hi(komorka), link::kObszarEE, 0, 0, 0},
                                     link::DlugoscOdpowiedziModulu(adres))
            || link::stan.gOffLine)
            return false;
        bajty.resize(4);
        for (int i = 0; i < 4; ++i)
            bajty[i] = static_cast<char>(link::stan.gOdp[std::size_t(i) + 1]);
        return true;
    };
    // The callback runs after the bytes are in place, so it may read the image. It can be told the
    // same cell more than once: on arrival, on a correction and on a return to the former content.
    const auto zapisz = [&](int komorka, const QByteArray& bajty) {
        for (std::size_t i = 0; i < 4; ++i)
            obraz[4 * std::size_t(komorka) + i] = static_cast<quint8>(bajty.at(qsizetype(i)));
        if (poKomorce)
            poKomorce(komorka);
    };
    link::PotwierdzenieOdczytow potwierdzenie;
    for (int komorka = 0; komorka < kLiczbaKomorekEE; ++komorka) {
        if (Anulowano(postep)) {
            wynik.anulowany = true;
            break;
        }
        Krok(status, postep, EtapPracy::Odczyt, komorka);
        QByteArray bajty;
        if (!czytaj(komorka, bajty))
            break;
        // The answer is both recorded for confirmation and stored at once, so the image shows
        // progress while the bytes are still provisional.
        potwierdzenie.Odczytano(komorka, bajty);
        zapisz(komorka, bajty);
        wynik.odczytane = komorka + 1;
    }
    // A cell's answer is final once the bytes after it agree: those withdrawn
    // and the last one are read again (not once the user stopped it). From
    // the first cell still unproven on, the image keeps its former content,
    // as after a failed read.
    potwierdzenie.Potwierdz([&](int komorka, QByteArray& bajty) {
        // The tests stand before czytaj so that no further exchange starts after a cancel or a
        // lost link.
        return !wynik.anulowany && !link::stan.gOffLine && !LaczeUtracone(cicha) && czytaj(komorka, bajty);
    });
    for (int komorka = 0; komorka < wynik.odczytane; ++komorka) {
        const QByteArray bajty = potwierdzenie.wartosc(komorka);
        // Cells whose settled value equals what was stored on arrival are left alone, which spares
        // a needless callback.
        if (bajty.size() == 4 && std::equal(bajty.begin(), bajty.end(), obraz.begin() + 4 * komorka,
                                            [](char a, quint8 b) { return static_cast<quint8>(a) == b; }))
            continue;
        zapisz(komorka, bajty);
    }
    // The result can describe only an unbroken run from cell 0, so later proven cells are given up
    // as well. With 1024 cells read and 700 and 1023 unproven, cells 700 to 1023 get their former
    // bytes back and odczytane becomes 700.
    if (const QList<int> niepewne = potwierdzenie.niepotwierdzone(); !niepewne.isEmpty()) {
        const int od = *std::min_element(niepewne.begin(), niepewne.end());
        for (int komorka = od; komorka < wynik.odczytane; ++komorka) {
            const auto p = dawny.begin() + 4 * komorka;
            zapisz(komorka, QByteArray(reinterpret_cast<const char*>(&*p), 4));
        }
        wynik.odczytane = od;
    }
    // Judged after the step back above, so one unproven cell is enough to make the read
    // incomplete.
    wynik.kompletny = wynik.odczytane == kLiczbaKomorekEE;
    wynik.bledy = cicha.bledy();
    return wynik;
}

WynikZapisuObrazu ZapiszObrazDoModulu(quint8 adres, const ObrazEE& obraz, const TekstKomorki& status,
                                      const PostepPracy& postep)
{
    WynikZapisuObrazu wynik;
    // No exchange takes place; the result is marked as stopped with no cell sent.
    if (!AdresModulowy(adres)) {
        wynik.przerwany = true;
        return wynik;
    }
    const OperacjaPamieci operacja;
    // The cell write and the empty order below take no address, so the pin made from adres has to
    // live until the verification is over.
    const link::PrzypietyAdres przypiety(adres);
    link::CichaPraca cicha;
    for (int komorka = 0; komorka < kLiczbaKomorekEE; ++komorka) {
        if (Anulowano(postep)) {
            wynik.anulowany = true;
            break;
        }
        Krok(status, postep, EtapPracy::Zapis, komorka);
        const std::size_t p = 4 * std::size_t(komorka);
        // Kept to tell this write's exchanges from the running totals. If wymiany goes from 40 to
        // 41 and the port was found closed, the cell is taken as not sent; at 42 it counts as sent
        // and joins nieudane.
        const link::ZebraneBledy przed = cicha.bledy();
        const bool potwierdzona = link::ZapiszSlowoEEZEchem(komorka, obraz[p], obraz[p + 1], obraz[p + 2], obraz[p + 3]);
        // The write's own send found the port closed (one exchange, no
        // read-back after it): its frame never went out, the cell holds what
        // it held.
        if (!potwierdzona && cicha.bledy().nieotwarty > przed.nieotwarty && cicha.bledy().wymiany - przed.wymiany <= 1) {
            wynik.utraconoLacze = true;
            wynik.przerwany = true;
            break;
        }
        // Counts cells sent, confirmed or not; the unconfirmed ones are told apart by nieudane.
        wynik.wyslane = komorka + 1;
        if (potwierdzona)
            continue;
        wynik.nieudane.append(komorka);
        if (LaczeUtracone(cicha)) {
            wynik.utraconoLacze = true;
            wynik.przerwany = true;
            break;
        }
        // Failures add up over the whole write and need not be neighbours: if cells 3, 90, 400 and
        // 401 fail, it stops at 401 with wyslane at 402.
        if (wynik.nieudane.size() >= kLimitNieudanychKomorek) {
            wynik.przerwany = true;
            break;
        }
    }
    // Up to three unconfirmed cells still allow the read-back; a cancelled or stopped write skips
    // it.
    if (wynik.wyslanyCaly()) {
        // As every verified write: the empty order, then the read-back.
        link::WyslijRozkaz0();
        Zweryfikuj(adres, obraz, status, postep, cicha, wynik);
    }
    // Taken last so that the errors of the read-back are included.
    wynik.bledy = cicha.bledy();
    return wynik;
}

int WynikZapisuObrazu::potwierdzone() const
{
    // The subtraction holds because watpliwe names each cell once and only cells that were sent.
    // With 1024 sent, nieudane {5} and rozne {5, 9}, two cells are doubtful and 1022 are
    // confirmed.
    const QList<int> zle = watpliwe();
    return static_cast<int>(wyslane - zle.size());
}

QList<int> WynikZapisuObrazu::watpliwe() const
{
    // A cell can be both unconfirmed and different on read-back, hence the test before each
    // append.
    QList<int> wszystkie = nieudane;
    for (const QList<int>* lista : {&rozne, &bezOdczytu})
        for (const int k : *lista)
            if (!wszystkie.contains(k))
                wszystkie.append(k);
    std::sort(wszystkie.begin(), wszystkie.end());
    return wszystkie;
}

QString TekstNieudanegoZapisu(const WynikZapisuObrazu& w)
{
    if (w.nicNieWyslano()) {
        QString tekst = core::Tekst("frmFla_039");
        if (w.utraconoLacze)
            tekst += QLatin1Char('\n') + core::Tekst("frmFla_040");
        if (w.anulowany)
            tekst += QLatin1Char('\n') + core::Tekst("frmFla_020");
        link::DodajBledyLacza(tekst, w.bledy);
        return tekst;
    }
    QString tekst = core::Tekst("TxtMsg_019");
    tekst += QLatin1Char('\n') + core::Tekst("frmFla_015") + QLatin1Char(' ') + QString::number(w.potwierdzone())
             + QStringLiteral(" / ") + QString::number(kLiczbaKomorekEE);
    DodajLinie(tekst, core::Tekst("frmFla_009"), w.nieudane);
    DodajLinie(tekst, core::Tekst("frmFla_016"), w.rozne);
    DodajLinie(tekst, core::Tekst("frmFla_017"), w.bezOdczytu);
    // An incomplete write had no read-back, so only the sent count is given. If the fourth failure
    // falls on the very last cell, all 1024 were sent but sprawdzone is 0, and the second line
    // appears.
    if (w.wyslane < kLiczbaKomorekEE)
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_018") + QLatin1Char(' ') + QString::number(w.wyslane);
    else if (w.sprawdzone < kLiczbaKomorekEE)
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_019") + QLatin1Char(' ') + QString::number(w.sprawdzone);
    if (w.anulowany)
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_020");
    if (w.utraconoLacze)
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_021");
    link::DodajBledyLacza(tekst, w.bledy);
    return tekst;
}

QString TekstNieudanegoOdczytu(const WynikOdczytuObrazu& w)
{
    // The count is also the first cell without new bytes: 700 means that cells 0 to 699 were
    // stored.
    QString tekst = core::Tekst("frmFla_022") + QLatin1Char(' ') + QString::number(w.odczytane);
    if (w.anulowany)
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_020");
    link::DodajBledyLacza(tekst, w.bledy);
    return tekst;
}

} // namespace vx::mainwindow
