/*
 * Reads blocks of CPU memory and writes bytes into a bank, then proves the write by reading it
 * back. A write list is first checked as a whole, then sent in the caller's order, with the line
 * brought in step after each successful write, and only a write that ran to its end is compared
 * with memory. The result's lists tell what became of the bytes, and the text functions turn them
 * into messages. An exchange counts only if the shared link state is not offline afterwards.
 */
#include "config/cpumemory.h"

#include "config/banks.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/readconfirm.h"
#include "link/ordercodes.h"
#include "link/state.h"
#include "link/transport.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace vx::config {

namespace {

constexpr quint8 kAdresCPU = 0;
constexpr int kDlugoscPotwierdzenia = 1;

quint8 Lo(int adres) { return static_cast<quint8>(adres & 0xFF); }
quint8 Hi(int adres) { return static_cast<quint8>((adres >> 8) & 0xFF); }

// An exchange with the CPU counts when its reply came and the link is up.
bool Wymiana(quint8 kod, std::initializer_list<int> parametry, int dlugosc)
{
    return link::WymianaRozkazu(kAdresCPU, kod, parametry, dlugosc) && !link::stan.gOffLine;
}

// zapisWyslany tells the caller whether the byte may have changed. It stays false when the order
// before the write fails, and turns true before the write is sent, because a lost answer does not
// show whether the CPU took it.
bool ZapiszBajt(int bank, const BajtCPU& b, bool po7, bool& zapisWyslany)
{
    zapisWyslany = false;
    if (po7 && !Wymiana(link::kRozkazPrzedZapisem, {0, 0, 0, 0}, kDlugoscPotwierdzenia))
        return false;
    zapisWyslany = true;
    return Wymiana(link::kRozkazZapisuBajtu, {bank, Lo(b.adres), Hi(b.adres), b.wartosc}, kDlugoscPotwierdzenia);
}

// Order 5 with 16 data bytes, sent as they are.
bool ZapiszBlok(int bank, const QList<BajtCPU>& bajty, qsizetype od)
{
    QByteArray dane;
    for (int k = 0; k < kDlugoscBlokuCPU; ++k)
        dane.append(static_cast<char>(bajty[od + k].wartosc));
    // Only the first address is sent, and the loop above indexes 16 entries unchecked; both rest
    // on Odmowa having refused broken or short runs.
    const int adres = bajty[od].adres;
    const bool wyslano = link::WyslijRozkaz(kAdresCPU, link::kRozkazZapisuBloku, quint8(bank), Lo(adres), Hi(adres), dane);
    const QByteArray odpowiedz = link::OdbierzOdpowiedz(kDlugoscPotwierdzenia);
    return wyslano && !odpowiedz.isEmpty() && !link::stan.gOffLine;
}

// The whole list is checked before anything is sent, so a bad last entry cannot leave a
// half-written bank. An empty result means the write may go ahead.
QString Odmowa(int bank, const QList<BajtCPU>& bajty, ZapisBanku zapis)
{
    if (zapis == ZapisBanku::Nigdy)
        return core::Tekst("TxtCpuMem_006") + QLatin1Char(' ') + QString::number(bank);
    for (const BajtCPU& b : bajty)
        if (b.adres < 0 || b.adres > kMaksAdresCPU)
            return core::Tekst("TxtCpuMem_007") + QLatin1Char(' ') + QString::number(b.adres);
    if (zapis == ZapisBanku::Blokami16) {
        for (qsizetype i = 0; i < bajty.size(); i += kDlugoscBlokuCPU) {
            // A short tail breaks the rule too: of 20 bytes the second run starts at 16 and would
            // need 32.
            bool ciagly = i + kDlugoscBlokuCPU <= bajty.size();
            for (int k = 1; ciagly && k < kDlugoscBlokuCPU; ++k)
                ciagly = bajty[i + k].adres == bajty[i].adres + k;
            if (!ciagly)
                return core::Tekst("TxtCpuMem_008") + QLatin1Char(' ') + TekstAdresuCPU(bajty[i].adres);
        }
    }
    return {};
}

// The read-back: every address once, expecting the last value written there,
// read in runs of up to six blocks, each run final only once the line was
// seen quiet after it (CzytajObszaryCPU). From a run not read on, nothing is checked.
void Zweryfikuj(int bank, const QList<BajtCPU>& bajty, WynikZapisuCPU& wynik)
{
    // The map sorts the addresses and lets a later write to the same address replace the earlier
    // one, mask included.
    std::map<int, BajtCPU> oczekiwane;
    for (const BajtCPU& b : bajty)
        oczekiwane[b.adres] = b;
    const int bankOdczytu = BankOdczytuZwrotnego(bank);
    QList<ObszarCPU> obszary;
    QList<QList<BajtCPU>> grupy;
    for (auto it = oczekiwane.begin(); it != oczekiwane.end();) {
        const int poczatek = it->first;
        QList<BajtCPU> grupa;
        // Gaps are read along and ignored. From 0x196 a run of six blocks reaches 0x1F5, so 0x1A5
        // joins it and 0x2B4 opens the next; the span of 15 then needs 15 / 16 + 1 = 1 block.
        for (; it != oczekiwane.end() && it->first < poczatek + kMaksBlokowOdczytu * kDlugoscBlokuCPU; ++it)
            grupa.append(it->second);
        const int bloki = (grupa.last().adres - poczatek) / kDlugoscBlokuCPU + 1;
        obszary.append({bankOdczytu, poczatek, bloki});
        grupy.append(grupa);
    }
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    for (qsizetype g = 0; g < grupy.size(); ++g)
        for (const BajtCPU& b : grupy.at(g)) {
            // Blocks come back as a leading part, so groups beyond it are unchecked. Otherwise the
            // XOR leaves the differing bits and the mask picks those that matter: 0x0F written and
            // 0x8F read agree under mask 0x7F.
            if (g >= odczyt.bloki.size())
                wynik.niesprawdzone.append(b);
            else if ((static_cast<quint8>(odczyt.bloki.at(g).at(b.adres - obszary.at(g).adres)) ^ b.wartosc) & b.maska)
                wynik.rozne.append(b);
        }
}

// Addresses and field names for a message: runs of one field shortened to
// "0x2B4-0x2B5 name".
QString ListaBajtow(const QList<BajtCPU>& bajty)
{
    QStringList czesci;
    for (qsizetype i = 0; i < bajty.size();) {
        qsizetype j = i;
        while (j + 1 < bajty.size() && bajty[j + 1].adres == bajty[j].adres + 1 && bajty[j + 1].pole == bajty[i].pole)
            ++j;
        QString czesc = TekstAdresuCPU(bajty[i].adres);
        if (j > i)
            czesc += QLatin1Char('-') + TekstAdresuCPU(bajty[j].adres);
        if (!bajty[i].pole.isEmpty())
            czesc += QLatin1Char(' ') + bajty[i].pole;
        czesci.append(czesc);
        i = j + 1;
    }
    return czesci.join(QStringLiteral(", "));
}

void DodajLinie(QString& tekst, const QString& etykieta, const QList<BajtCPU>& bajty)
{
    if (!bajty.isEmpty())
        tekst += QLatin1Char('\n') + etykieta + QLatin1Char(' ') + ListaBajtow(bajty);
}

} // namespace

std::optional<QByteArray> CzytajPamiecCPU(int bank, int adres, int bloki, bool cichy)
{
    if (bank < 0 || bank > 255 || adres < 0 || adres > kMaksAdresCPU || bloki < 1 || bloki > kMaksBlokowOdczytu) {
        qWarning("config: CPU read of bank %d, address %d, %d blocks refused", bank, adres, bloki);
        return std::nullopt;
    }
    const int n = kDlugoscBlokuCPU * bloki;
    if (!link::WymianaRozkazu(kAdresCPU, link::kRozkazOdczytuPamieci, {bank, bloki, Lo(adres), Hi(adres)}, n, cichy)
        || link::stan.gOffLine)
        return std::nullopt;
    // Bytes of another exchange or a cut reply must never be decoded as this area.
    if (link::stan.gWejscie.size() < n)
        return std::nullopt;
    return link::stan.gWejscie.left(n);
}

OdczytObszarowCPU CzytajObszaryCPU(const QList<ObszarCPU>& obszary, bool cichy)
{
    bool nieodczytany = false; // a read failed, and said so
    const auto czytaj = [&](int i, QByteArray& blok) {
        const ObszarCPU& o = obszary.at(i);
        const std::optional<QByteArray> b = CzytajPamiecCPU(o.bank, o.adres, o.bloki, cichy);
        // Once set, the flag stays set: it blocks further re-reads and holds back the second
        // message below.
        nieodczytany = nieodczytany || !b;
        if (b)
            blok = *b;
        return b.has_value();
    };
    link::PotwierdzenieOdczytow potwierdzenie;
    for (qsizetype i = 0; i < obszary.size(); ++i) {
        QByteArray blok;
        if (!czytaj(int(i), blok))
            break;
        potwierdzenie.Odczytano(int(i), blok);
    }
    // Nothing is read again once a read failed or the link is down.
    potwierdzenie.Potwierdz(
        [&](int i, QByteArray& blok) { return !nieodczytany && !link::stan.gOffLine && czytaj(i, blok); });
    const QList<int> niepewne = potwierdzenie.niepotwierdzone();
    OdczytObszarowCPU wynik;
    // The result ends at the first area in doubt: with area 2 of 0..3 unconfirmed, two blocks are
    // returned although area 3 may have been read. A null value ends it too.
    for (qsizetype i = 0; i < obszary.size() && !niepewne.contains(int(i)); ++i) {
        const QByteArray blok = potwierdzenie.wartosc(int(i));
        if (blok.isNull())
            break;
        wynik.bloki.append(blok);
    }
    wynik.kompletny = wynik.bloki.size() == obszary.size();
    if (!nieodczytany && !wynik.kompletny)
        link::ZglosBladLacza(core::Tekst("TxtLink_008").arg(link::kRozkazOdczytuPamieci), cichy);
    return wynik;
}

std::optional<QByteArray> CzytajObszarCPU(int bank, int adres, int bloki, bool cichy)
{
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU({{bank, adres, bloki}}, cichy);
    if (!odczyt.kompletny)
        return std::nullopt;
    return odczyt.bloki.first();
}

// On each early return every byte lands in one of the result's lists, so the caller can tell what
// memory may hold now. An empty list for a writable bank sends nothing and ends as verified.
WynikZapisuCPU ZapiszPamiecCPU(int bank, const QList<BajtCPU>& bajty)
{
    WynikZapisuCPU wynik;
    wynik.bank = bank;
    const ZapisBanku zapis = ZapisDoBanku(bank);
    wynik.odmowa = Odmowa(bank, bajty, zapis);
    if (!wynik.odmowa.isEmpty()) {
        wynik.nieosiagniete = bajty;
        return wynik;
    }

    // It has to exist before the first exchange and last through the read-back, so that bledy
    // covers both.
    link::CichaPraca cicha;
    const qsizetype krok = zapis == ZapisBanku::Blokami16 ? kDlugoscBlokuCPU : 1;
    for (qsizetype i = 0; i < bajty.size(); i += krok) {
        bool udany = false;
        // Stays true for blocks, as ZapiszBlok does not report whether its order left; a failed
        // block therefore counts as unknown.
        bool zapisWyslany = true;
        if (zapis == ZapisBanku::Blokami16)
            udany = ZapiszBlok(bank, bajty, i);
        else
            udany = ZapiszBajt(bank, bajty[i], zapis == ZapisBanku::BajtamiPo7, zapisWyslany);
        // A write whose answer was not proven leaves answers owed that every
        // later one-byte answer could be: the CPU is brought in step now, not
        // at the read-back after their lives. Lost there, the line is down:
        // what was sent is not checked, the rest not reached.
        if (udany && !link::ZrownajZCPU() && link::stan.gOffLine) {
            // The current step was acknowledged and counts as sent: for 48 bytes in blocks, at i =
            // 16, wyslane is 32, bytes 0..31 go unchecked and 32..47 unreached.
            wynik.wyslane = static_cast<int>(i + krok);
            wynik.nieosiagniete = bajty.mid(i + krok);
            wynik.niesprawdzone = bajty.mid(0, i + krok);
            wynik.bledy = cicha.bledy();
            return wynik;
        }
        if (!udany) {
            // Without its order 4 the byte kept its old value; after a lost
            // order 4 or 5 nobody knows.
            const QList<BajtCPU> tu = bajty.mid(i, krok);
            // When the third of five single bytes fails, the first two are unchecked and the last
            // two unreached. The third joins the unreached if the order before its write failed;
            // otherwise it goes to nieudane.
            if (zapisWyslany)
                wynik.nieudane = tu;
            else
                wynik.nieosiagniete = tu;
            wynik.nieosiagniete += bajty.mid(i + krok);
            wynik.niesprawdzone = bajty.mid(0, i);
            wynik.bledy = cicha.bledy();
            return wynik;
        }
        wynik.wyslane = static_cast<int>(i + krok);
    }
    // Reading back waits for the last byte, since an address listed twice would otherwise be
    // compared before it has its final value.
    Zweryfikuj(bank, bajty, wynik);
    wynik.bledy = cicha.bledy();
    return wynik;
}

QString TekstNieudanegoZapisuCPU(const WynikZapisuCPU& w)
{
    QString tekst = core::Tekst("TxtCpuMem_001") + QLatin1Char(' ') + QString::number(w.bank);
    // After a refusal all bytes sit in nieosiagniete; returning here keeps them out of the text.
    if (!w.odmowa.isEmpty())
        return tekst + QLatin1Char('\n') + w.odmowa;
    DodajLinie(tekst, core::Tekst("TxtCpuMem_002"), w.rozne);
    DodajLinie(tekst, core::Tekst("TxtCpuMem_003"), w.nieudane);
    DodajLinie(tekst, core::Tekst("TxtCpuMem_004"), w.nieosiagniete);
    DodajLinie(tekst, core::Tekst("TxtCpuMem_005"), w.niesprawdzone);
    link::DodajBledyLacza(tekst, w.bledy);
    return tekst;
}

QString TekstAdresuCPU(int adres)
{
    // The prefix stays outside toUpper(), which would turn it into 0X. Shorter addresses are
    // padded, so 0x60 shows as 0x060.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(adres, 3, 16, QLatin1Char('0')).toUpper();
}

// Expects ascending numbers without repeats: 5, 6, 7, 9 give "5-7, 9", but 5, 5, 6 give "5, 5-6".
QString TekstZakresow(const QList<int>& liczby)
{
    QStringList zakresy;
    for (qsizetype i = 0; i < liczby.size();) {
        qsizetype j = i;
        while (j + 1 < liczby.size() && liczby[j + 1] == liczby[j] + 1)
            ++j;
        zakresy.append(j > i ? QString::number(liczby[i]) + QLatin1Char('-') + QString::number(liczby[j])
                             : QString::number(liczby[i]));
        i = j + 1;
    }
    return zakresy.join(QStringLiteral(", "));
}

// Unlike TekstNieudanegoZapisuCPU this goes on after a refusal, so the unreached bytes are named
// too, and the link errors are left out. A text that is not empty starts with a line break, ready
// to follow a title.
QString OpisNieudanegoZapisuCPU(const WynikZapisuCPU& w, const std::function<QString(const QList<BajtCPU>&)>& nazwij)
{
    QString tekst;
    if (!w.odmowa.isEmpty())
        tekst += QLatin1Char('\n') + w.odmowa;
    const std::pair<const char*, const QList<BajtCPU>*> listy[] = {{"TxtCpuMem_002", &w.rozne},
                                                                    {"TxtCpuMem_003", &w.nieudane},
                                                                    {"TxtCpuMem_004", &w.nieosiagniete},
                                                                    {"TxtCpuMem_005", &w.niesprawdzone}};
    // lang-keys: TxtCpuMem_002 TxtCpuMem_003 TxtCpuMem_004 TxtCpuMem_005
    for (const auto& [klucz, bajty] : listy)
        if (!bajty->isEmpty())
            tekst += QLatin1Char('\n') + core::Tekst(QString::fromLatin1(klucz)) + QLatin1Char(' ') + nazwij(*bajty);
    return tekst;
}

QList<BajtCPU> BajtySlowa(int adres, quint16 wartosc, const QString& pole)
{
    // Both bytes carry the same field name, so ListaBajtow can show them as one range: 0x1234 at
    // 0x2B4 gives 0x34 there and 0x12 at 0x2B5.
    return {{adres, Lo(wartosc), pole}, {adres + 1, Hi(wartosc), pole}};
}

} // namespace vx::config
