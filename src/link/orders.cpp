#include "link/orders.h"

#include "core/bytes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"

#include <cmath>

namespace vx::link {

namespace {

constexpr int kKomorkaNumeruSeryjnego = 3;
// Orders whose answer is a value (module: signal, result, status, EEPROM and
// RAM reads, identification; CPU: results page, memory read, identification).
// A reply of theirs that did not come alone is asked again; asking again
// changes nothing in the analyzer.
bool JestOdczytem(quint8 adres, quint8 kod)
{
    if (adres == 0)
        return kod == kRozkazOdczytuWynikow || kod == kRozkazOdczytuPamieci || kod == kRozkazIdentyfikacji;
    // Order 4 answers the board's status, or the output value it set.
    return kod == kRozkazSygnalu || kod == kRozkazWyniku || kod == kRozkazStanu || kod == kRozkazOdczytuEE
           || kod == kRozkazIdentyfikacji;
}
// A module's commands, which write nothing a read-back could check: the
// empty order, zeroing, calibration, the output test, removal. Done only when
// their own answer is proven; sending one again on a line in step changes
// nothing more than the first would have (the same zero, reference, output
// or reload).
bool JestPoleceniem(quint8 adres, quint8 kod)
{
    return adres != 0
           && (kod == kRozkazPusty || kod == kRozkazZerowania || kod == kRozkazKalibracji || kod == kRozkazKalibracji7
               || kod == kRozkazKalibracji8 || kod == kRozkazTestuWyjscia || kod == kRozkazUsunieciaKalibracji);
}
constexpr double kMaksNumerSeryjny = 99999999;

// Module replies: 7 bytes from a module spoken to directly, 9 through the CPU.

// A module order with all six parameter bytes to the selected module.
bool RozkazModulu(quint8 kod, std::initializer_list<int> parametry, bool czekaj = true)
{
    const quint8 adres = AdresModulu();
    if (!czekaj) {
        auto p = parametry.begin();
        stan.wymianaUdana = WyslijRozkaz(adres, kod, quint8(p[0]), quint8(p[1]), quint8(p[2]), p[3], p[4], p[5]);
        return stan.wymianaUdana;
    }
    return WymianaRozkazu(adres, kod, parametry, DlugoscOdpowiedziModulu(adres));
}

struct NumerKomorki {
    quint8 lo;
    quint8 hi;
};

// The cell number split as the frames carry it.
NumerKomorki Komorka(int komorka)
{
    double k = komorka;
    const quint8 lo = core::Bajt0(k);
    const quint8 hi = core::Bajt1(k);
    return {lo, hi};
}

// Reference value of the calibration orders, sent as value + 32768.
void RozkazKalibracji(quint8 kod, quint8 kanal, qint32 wartosc)
{
    double w = double(wartosc) + core::kOffset16;
    const quint8 lo = core::Bajt0(w);
    const quint8 hi = core::Bajt1(w);
    RozkazModulu(kod, {kanal, lo, hi, 0, 0, 0});
}

QString TekstNumeruSeryjnego()
{
    const auto& s = stan.gSlowoEE;
    const quint32 n = quint32(s[1]) | (quint32(s[2]) << 8) | (quint32(s[3]) << 16) | (quint32(s[4]) << 24);
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// Reads the cell back. A read-back that disagrees (`zgodne` false) may have
// taken a copy of an earlier answer, its own coming behind it: the line is
// watched quiet, and when that withdrew the read's answer the cell is read
// again on a line in step.
template <typename Porownanie>
void CzytajZwrotnie(int komorka, Porownanie zgodne)
{
    CzytajEE(komorka);
    if (!stan.wymianaUdana || zgodne())
        return;
    const quint64 numer = NumerOdpowiedzi();
    SprawdzCisze();
    if (numer != 0 && OdpowiedzWycofana(numer))
        CzytajEE(komorka);
}

// The read-back half of a verified write; `zgodne` compares gSlowoEE with
// what was written.
template <typename Porownanie>
bool Zweryfikuj(int komorka, bool rozkazPusty, Porownanie zgodne)
{
    const auto porazka = [] {
        for (int i = 1; i <= 4; ++i)
            stan.gSlowoEE[i] = 255;
        return false;
    };
    if (!stan.wymianaUdana)
        return porazka();
    if (rozkazPusty) {
        WyslijRozkaz0();
        if (!stan.wymianaUdana)
            return porazka();
    }
    CzytajZwrotnie(komorka, zgodne);
    if (!stan.wymianaUdana)
        return porazka();
    return zgodne();
}

} // namespace

namespace {
// Tries of a read until a reply is proven its own, each on a line that owes
// nothing any more.
constexpr int kProbyDowodu = 4;
// Times an answer that may be a copy is asked again at once.
constexpr int kPytaniaOKopie = 2;

// The exchanges of one order with the proof of a read (see WymianaRozkazu).
// `odlozona`: only the first try; an answer not proven is left to the
// caller to ask again (see PierwszaProbaOdczytu).
bool WymianaZDowodem(quint8 adres, quint8 kod, const int (&p)[6], int dlugosc, bool cichy, const QString& opis,
                     bool* odlozona = nullptr)
{
    QByteArray dane; // what a whole-cell write's reply echoes
    for (int k = 2; k < 6; ++k)
        if (p[k] >= 0)
            dane.append(static_cast<char>(p[k] & 0xFF));
    const WzorOdpowiedzi wzor =
        WzorOdpowiedziModulu(adres, kod, quint8(p[0]), quint8(p[1]), dlugosc, dane, quint8(p[2]));
    const auto wymiana = [&] {
        const bool wyslano =
            WyslijRozkaz(adres, kod, quint8(p[0]), quint8(p[1]), quint8(p[2]), p[3], p[4], p[5]);
        // Callers always wait after a send, also a refused one: the wait then ends
        // in the time-out path and the link goes offline, as for a silent line;
        // refused because another exchange waits, it ends at once, link untouched.
        const QByteArray odpowiedz = OdbierzOdpowiedz(dlugosc, opis, cichy, wzor);
        stan.wymianaUdana = wyslano && !odpowiedz.isEmpty();
        return stan.wymianaUdana;
    };
    // Nothing read, whatever came.
    const auto bezWartosci = [] {
        stan.gOdp.fill(255);
        std::fill(stan.gBuforRX.begin(), stan.gBuforRX.begin() + 256, quint8(255));
        stan.wymianaUdana = false;
        return false;
    };
    const bool polecenie = JestPoleceniem(adres, kod);
    // The CPU's memory and results reads (a module alone on the line takes
    // orders at the CPU's address too, and answers them in 7 bytes). Where
    // the CPU still owes answers (a write's, or a frame's whose copy was
    // taken), it is brought in step first, so the first answer can be proven.
    const bool odczytCPU =
        adres == 0 && dlugosc != DlugoscOdpowiedziRamki(0, kRozkazIdentyfikacji, 0) && JestOdczytem(adres, kod);
    if (odczytCPU)
        BiezaceLacze().ZrownajZCPU();
    if (!wymiana() || !(JestOdczytem(adres, kod) || polecenie))
        return stan.wymianaUdana;
    // An answer that may be a copy of the one before it, its own lost or
    // still to come, is asked again: its frame's next answer decides (the
    // same bytes agree; others are the frame's own). That one may be a copy
    // of it in turn (it may have been another frame's answer): once more.
    bool bezOdpowiedzi = false;
    const auto bezKopii = [&] {
        for (int k = 0; k < kPytaniaOKopie && OdpowiedzMozeBycKopia(); ++k)
            if (!wymiana()) {
                bezOdpowiedzi = true;
                return false;
            }
        return stan.odpowiedzPewna && !OdpowiedzMozeBycKopia();
    };
    if (bezKopii())
        return true;
    if (bezOdpowiedzi)
        return false;
    if (odlozona && !polecenie) {
        *odlozona = true;
        return bezWartosci();
    }

    // A read or a command whose reply is not proven its own (another order's
    // late answer may be all that came): the line is brought in step with
    // the module by its identification, or else every answer still owed
    // comes in or its life ends, and it is sent again on a line that owes
    // nothing else. Asking again changes nothing in the analyzer, nor does a
    // command given again.
    // An identification not known yet (the scan's own) brings the line in
    // step by agreeing answers where only the module owes answers and
    // waiting would cost more.
    const auto wRytmie = [adres, kod, odczytCPU] {
        Lacze& lacze = BiezaceLacze();
        if (lacze.ZrownajZModulem(adres))
            return true;
        if (odczytCPU && lacze.ZrownajZCPU())
            return true;
        if (kod == kRozkazIdentyfikacji && lacze.IdentyfikacjaZgodna(adres))
            return true;
        return lacze.CzekajNaCzystaLinie();
    };
    for (int proba = 1; proba < kProbyDowodu; ++proba) {
        if (!wRytmie())
            break;
        if (!wymiana())
            return false;
        if (bezKopii())
            return true;
        if (bezOdpowiedzi)
            return false;
    }
    // No reply proven: nothing read; a command may not have been carried out.
    bezWartosci();
    QString tekst;
    if (polecenie)
        tekst = core::Tekst("TxtLink_021").arg(kod);
    else if (kod == kRozkazOdczytuEE && adres != 0)
        tekst = core::Tekst("TxtLink_006").arg(p[0] | (p[1] << 8));
    else if (kod == kRozkazIdentyfikacji)
        tekst = core::Tekst("TxtLink_007");
    else
        tekst = core::Tekst("TxtLink_008").arg(kod);
    ZglosBladLacza(tekst, cichy);
    return false;
}

// One order's exchanges in a quiet scope of their own: the tries of a read
// speak only when they all failed, and an answer put off not at all.
bool WymianaWCiszy(quint8 adres, quint8 kod, std::initializer_list<int> parametry, int dlugosc, bool cichy,
                   const QString& opis, bool* odlozona)
{
    int p[6] = {0, 0, 0, kBrakParametru, kBrakParametru, kBrakParametru};
    int i = 0;
    for (const int wartosc : parametry) {
        if (i < 6)
            p[i++] = wartosc;
    }
    ZebraneBledy bledy;
    bool udana = false;
    {
        const CichaPraca cicha;
        udana = WymianaZDowodem(adres, kod, p, dlugosc, cichy, opis, odlozona);
        bledy = cicha.bledy();
    }
    if (!udana && !(odlozona && *odlozona))
        PokazPudelko(bledy);
    return udana;
}
} // namespace

bool WymianaRozkazu(quint8 adres, quint8 kod, std::initializer_list<int> parametry, int dlugosc, bool cichy,
                    const QString& opis)
{
    return WymianaWCiszy(adres, kod, parametry, dlugosc, cichy, opis, nullptr);
}

bool PierwszaProbaOdczytu(quint8 adres, quint8 kod, std::initializer_list<int> parametry, int dlugosc, bool cichy,
                          bool* odlozona)
{
    *odlozona = false;
    return WymianaWCiszy(adres, kod, parametry, dlugosc, cichy, {}, odlozona);
}

bool OstatniaWymianaUdana() { return stan.wymianaUdana; }

void Rozkaz0(bool bezCzekania) { RozkazModulu(kRozkazPusty, {0, 0, 0, 0, 0, 0}, !bezCzekania); }

void WyslijRozkaz0() { RozkazModulu(kRozkazPusty, {0, 0, 0, 0, 0, 0}); }

// Outside a busy sequence the reply is left in the input; the next send drops it.
void Rozkaz1(quint8 kanal) { RozkazModulu(kRozkazSygnalu, {kanal, 0, 0, 0, 0, 0}, core::stan.gZajety); }

void Rozkaz2(quint8 kanal) { RozkazModulu(kRozkazWyniku, {kanal, 0, 0, 0, 0, 0}, core::stan.gZajety); }

void Rozkaz5(quint8 kanal, qint32 wartosc)
{
    RozkazModulu(kRozkazZerowania, {kanal, wartosc & 0xFF, (wartosc >> 8) & 0xFF, 0, 0, 0});
}

void Rozkaz6(quint8 kanal, qint32 wartosc) { RozkazKalibracji(kRozkazKalibracji, kanal, wartosc); }
void Rozkaz7(quint8 kanal, qint32 wartosc) { RozkazKalibracji(kRozkazKalibracji7, kanal, wartosc); }
void Rozkaz8(quint8 kanal, qint32 wartosc) { RozkazKalibracji(kRozkazKalibracji8, kanal, wartosc); }

void Rozkaz20(quint8 kanal) { RozkazModulu(kRozkazUsunieciaKalibracji, {kanal, 0, 0, 0, 0, 0}); }

void CzytajIdentyfikacje() { RozkazModulu(kRozkazIdentyfikacji, {0, 0, 0, 0, 0, 0}); }

void CzytajEE(int komorka)
{
    const auto k = Komorka(komorka);
    const bool udany = RozkazModulu(kRozkazOdczytuEE, {k.lo, k.hi, 0, 0, 0, 0});
    for (int i = 1; i <= 4; ++i)
        stan.gSlowoEE[i] = udany ? stan.gOdp[i] : quint8(255);
}

void ZapiszBajtEE(int komorka, quint8 indeks, quint8 wartosc)
{
    const auto k = Komorka(komorka);
    RozkazModulu(kRozkazZapisuBajtuEE, {k.lo, k.hi, indeks, wartosc, 0, 0});
}

void ZapiszPolSlowaEE(int komorka, quint8 indeks, quint8 pierwszy, quint8 drugi)
{
    const auto k = Komorka(komorka);
    RozkazModulu(kRozkazZapisuDwochBajtowEE, {k.lo, k.hi, indeks, pierwszy, drugi, 0});
}

void ZapiszSlowoEE(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    const auto k = Komorka(komorka);
    RozkazModulu(kRozkazZapisuKomorkiEE, {k.lo, k.hi, b0, b1, b2, b3});
}

bool ZapiszIZweryfikujBajtEE(int komorka, quint8 indeks, quint8 wartosc, bool rozkazPusty)
{
    const PrzypietyAdres przypiety; // write and read-back to the same module
    ZapiszBajtEE(komorka, indeks, wartosc);
    return Zweryfikuj(komorka, rozkazPusty, [&] { return indeks < 4 && stan.gSlowoEE[indeks + 1] == wartosc; });
}

bool ZapiszIZweryfikujPolSlowaEE(int komorka, quint8 indeks, quint8 pierwszy, quint8 drugi, bool rozkazPusty)
{
    const PrzypietyAdres przypiety;
    ZapiszPolSlowaEE(komorka, indeks, pierwszy, drugi);
    return Zweryfikuj(komorka, rozkazPusty, [&] {
        return indeks < 3 && stan.gSlowoEE[indeks + 1] == pierwszy && stan.gSlowoEE[indeks + 2] == drugi;
    });
}

bool ZapiszIZweryfikujSlowoEE(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3, bool rozkazPusty)
{
    const PrzypietyAdres przypiety;
    ZapiszSlowoEE(komorka, b0, b1, b2, b3);
    return Zweryfikuj(komorka, rozkazPusty, [&] {
        const auto& s = stan.gSlowoEE;
        return s[1] == b0 && s[2] == b1 && s[3] == b2 && s[4] == b3;
    });
}

bool ZapiszSlowoEEZEchem(int komorka, quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    const PrzypietyAdres przypiety;
    ZapiszSlowoEE(komorka, b0, b1, b2, b3);
    if (!stan.wymianaUdana)
        return false;
    const auto& o = stan.gOdp;
    const bool echo = o[3] == b0 && o[4] == b1 && o[5] == b2 && o[6] == b3;
    const auto zgodnaZawartosc = [&] {
        const auto& s = stan.gSlowoEE;
        return stan.wymianaUdana && s[1] == b0 && s[2] == b1 && s[3] == b2 && s[4] == b3;
    };
    // An echo that repeats the answer before it may be that one's copy.
    const bool pewna = stan.odpowiedzPewna && !OdpowiedzMozeBycKopia();
    // The module's own echo of other bytes: the cell did not take these,
    // unless bytes came after that echo before the read-back's answer (it was
    // a copy of an earlier answer, and the write's own came behind it): the
    // read-back then decides.
    if (pewna && !echo) {
        const quint64 numerEcha = NumerOdpowiedzi();
        // A copy of an earlier answer leaves the write's own behind it, and
        // the read-back may take that; what comes after withdraws both.
        CzytajZwrotnie(komorka, zgodnaZawartosc);
        return OdpowiedzWycofana(numerEcha) && zgodnaZawartosc();
    }
    // The echo cannot tell a refused write where b1 is 0xA2; an echo that may
    // be another frame's answer proves nothing either way.
    if (pewna && b1 != kZnacznikNieprzyjetegoZapisu)
        return true;
    CzytajZwrotnie(komorka, zgodnaZawartosc);
    return zgodnaZawartosc();
}

WynikZapisuKomorki ZapiszKomorkeZOdczytem(int komorka, const std::array<quint8, 4>& b, bool rozkazPusty)
{
    const PrzypietyAdres przypiety;
    ZapiszSlowoEE(komorka, b[0], b[1], b[2], b[3]);
    // The write's reply may be lost while the write took: the read-back
    // decides, whatever the write's exchange did.
    if (rozkazPusty)
        WyslijRozkaz0();
    WynikZapisuKomorki wynik;
    const auto odczytane = [] {
        const auto& s = stan.gSlowoEE;
        return std::array<quint8, 4>{s[1], s[2], s[3], s[4]};
    };
    for (int proba = 0; proba < 2; ++proba) {
        CzytajZwrotnie(komorka, [&] { return odczytane() == b; });
        if (!stan.wymianaUdana)
            continue;
        wynik.odczytane = odczytane();
        wynik.stan = wynik.odczytane == b ? StanZapisuKomorki::Zweryfikowany : StanZapisuKomorki::NieZapisany;
        return wynik;
    }
    return wynik;
}

QString CzytajNumerSeryjny()
{
    CzytajEE(kKomorkaNumeruSeryjnego);
    return TekstNumeruSeryjnego();
}

bool ZapiszNumerSeryjny(const QString& numer)
{
    const std::optional<double> wartosc = core::LiczbaZTekstu(numer);
    if (!wartosc || !std::isfinite(*wartosc) || *wartosc < 0 || *wartosc > kMaksNumerSeryjny) {
        core::MsgBox(core::Tekst("TxtMsg_134"), core::Przyciski::OK, core::Ikona::Wykrzyknik,
                     core::Tekst("TxtMsg_135") + numer);
        return false;
    }
    // A fraction is rounded as the 8-digit text would show it.
    const auto n = static_cast<quint32>(core::ZaokraglijDoParzystej(*wartosc));
    const QString oczekiwany = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));

    // Byte by byte, each write waiting for its reply; a write that got none
    // ends it: the board's number is then unknown, not verified. All four
    // bytes and the read-back go to the module selected now.
    const PrzypietyAdres przypiety;
    for (quint8 indeks = 0; indeks < 4; ++indeks) {
        ZapiszBajtEE(kKomorkaNumeruSeryjnego, indeks, static_cast<quint8>(n >> (8 * indeks)));
        if (!stan.wymianaUdana)
            return false;
    }
    CzytajEE(kKomorkaNumeruSeryjnego);
    if (!stan.wymianaUdana)
        return false;
    stan.gNumerSeryjny = TekstNumeruSeryjnego();
    return stan.gNumerSeryjny == oczekiwany;
}

quint8 CzytajOpcjeCPU(bool cichy)
{
    if (stan.gOffLine)
        return 0;
    // One 16-byte block of bank 18 from 0x023E, shown only once the bytes
    // after its answer agree (a stray byte ahead of it would shift it).
    bool odczytano = true;
    const std::optional<QByteArray> bajt = OdczytPotwierdzony([cichy, &odczytano](QByteArray& b) {
        odczytano = WymianaRozkazu(0, kRozkazOdczytuPamieci, {18, 1, 0x3E, 0x02}, 16, cichy);
        if (odczytano)
            b = QByteArray(1, static_cast<char>(stan.gOdp[0]));
        return odczytano;
    });
    // Callers take the option only from a read that stood.
    stan.wymianaUdana = bajt.has_value();
    if (!bajt) {
        if (odczytano)
            ZglosBladLacza(core::Tekst("TxtLink_008").arg(kRozkazOdczytuPamieci), cichy);
        return 0; // 255 from a silent CPU would read as the option set
    }
    return (static_cast<quint8>(bajt->at(0)) & 0x04) ? 1 : 0;
}

int DlugoscOdpowiedziModulu(quint8 adres) { return (adres == 0 || adres == 16) ? 7 : 9; }

PrzypietyAdres::PrzypietyAdres(quint8 adres) : m_poprzedni(stan.gWymuszonyAdres) { stan.gWymuszonyAdres = adres; }

PrzypietyAdres::PrzypietyAdres() : PrzypietyAdres(AdresModulu()) {}

PrzypietyAdres::~PrzypietyAdres() { stan.gWymuszonyAdres = m_poprzedni; }

TrzymanySlot::TrzymanySlot()
{
    const quint8 adres = AdresModulu();
    if (stan.gSlotOkna != kBrakAdresu || adres == kBrakAdresu)
        return;
    stan.gSlotOkna = adres;
    m_wziety = true;
    OdswiezGlowne();
}

TrzymanySlot::~TrzymanySlot()
{
    if (!m_wziety || stan.gSlotOkna == kBrakAdresu)
        return;
    stan.gSlotOkna = kBrakAdresu;
    OdswiezGlowne();
}

} // namespace vx::link
