/*
 * Keeps the analyzer's screen layouts and graph switches in the shared stanEkranow and moves them
 * between the CPU, files and the editor's lists. Reading and sending treat the screen table first
 * and the graph flags, packed eight to a byte in another bank, second; when the screens fail, the
 * flags are neither taken over nor sent. Files hold the screen table alone. Screens and fields are
 * numbered from 1, while lists, list positions and graphs count from 0, so the small conversion
 * functions must be used to cross between them.
 */
#include "config/screens.h"

#include "config/banks.h"
#include "config/quantities.h"
#include "core/datafolder.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace vx::config {

namespace {

// The default graph: O2, CO2, CO, NO, NOx, SO2, H2Srel, U1, U2, U3, SCo, ETA,
// ETA1, Lam and Flow.
constexpr std::array<int, 15> kDomyslneWykresy = {0, 1, 3, 4, 6, 7, 32, 45, 46, 47, 50, 51, 52, 53, 54};

constexpr int kPozycjaStatus = 1;

QString TekstPola(int ekran, int pole)
{
    return core::Tekst("frmScr_002") + QLatin1Char(' ') + QString::number(ekran) + QStringLiteral(", ")
           + core::Tekst("TxtScr_002") + QLatin1Char(' ') + QString::number(pole);
}

// "Screen 2: fields 5-30; Screen 3: fields 1-30" for bytes of bank 7.
QString ListaPol(const QList<BajtCPU>& bajty)
{
    // Undoes AdresPola: with 30 fields to a screen, address 34 is screen 34 / 30 + 1 = 2, field 34
    // % 30 + 1 = 5. The map puts the screens in ascending order whatever the order of the bytes.
    std::map<int, QList<int>> poEkranach;
    for (const BajtCPU& b : bajty)
        poEkranach[b.adres / kPolNaEkranie + 1].append(b.adres % kPolNaEkranie + 1);
    QStringList czesci;
    for (const auto& [ekran, pola] : poEkranach) {
        czesci.append(core::Tekst("frmScr_002") + QLatin1Char(' ') + QString::number(ekran) + QStringLiteral(": ")
                      + core::Tekst("TxtScr_003") + QLatin1Char(' ') + TekstZakresow(pola));
    }
    return czesci.join(QStringLiteral("; "));
}

QString ListaFlag(const QList<BajtCPU>& bajty)
{
    QStringList adresy;
    for (const BajtCPU& b : bajty)
        adresy.append(TekstAdresuCPU(b.adres));
    return core::Tekst("TxtScr_004") + QLatin1Char(' ') + adresy.join(QStringLiteral(", "));
}

void DodajWynik(QString& tekst, const WynikZapisuCPU& w, bool flagi)
{
    tekst += OpisNieudanegoZapisuCPU(w, flagi ? ListaFlag : ListaPol);
}

// Serves both the send itself and the failure text, which lists these addresses when the flag
// write never started.
QList<BajtCPU> BajtyFlag()
{
    const auto flagi = FlagiWykresow(stanEkranow.WykresWlaczony);
    QList<BajtCPU> bajty;
    for (int k = 0; k < kBajtowFlagWykresow; ++k)
        bajty.append({kAdresFlagWykresow + k, flagi[k], core::Tekst("TxtScr_004")});
    return bajty;
}

} // namespace

void ResetujEkrany() { stanEkranow = StanEkranow{}; }

int AdresPola(int ekran, int pole) { return kPolNaEkranie * (ekran - 1) + (pole - 1); }

bool PoleNieuzywane(int ekran, int pole)
{
    return ekran == kEkranWykresu && ((pole >= 7 && pole <= 14) || (pole >= 22 && pole <= 30));
}

void WyczyscNieuzywanePola(TabelaEkranow& ekrany)
{
    for (int f = 1; f <= kPolNaEkranie; ++f)
        if (PoleNieuzywane(kEkranWykresu, f))
            ekrany[kEkranWykresu - 1][f - 1] = kWielkoscPusta;
}

QByteArray BajtyEkranow(const TabelaEkranow& ekrany)
{
    QByteArray bajty;
    bajty.reserve(kBajtowEkranow);
    for (const auto& ekran : ekrany)
        for (quint8 kod : ekran)
            bajty.append(static_cast<char>(kod));
    return bajty;
}

TabelaEkranow EkranyZBajtow(const QByteArray& bajty)
{
    // Fields past the end of a short input stay 0, which is the code of O2 and not the empty field
    // (255), so callers should pass a full table. Bytes beyond the table are ignored.
    TabelaEkranow e{};
    for (int n = 0; n < kBajtowEkranow && n < bajty.size(); ++n)
        e[n / kPolNaEkranie][n % kPolNaEkranie] = static_cast<quint8>(bajty.at(n));
    return e;
}

std::array<quint8, kBajtowFlagWykresow> FlagiWykresow(const WykresyWlaczone& wykresy)
{
    std::array<quint8, kBajtowFlagWykresow> flagi{};
    // Graph k is bit k % 8 of byte k / 8, lowest bit first: graphs 0, 1, 3, 4, 6 and 7 make byte 0
    // equal 0xDB, and graph 32 is bit 0 of byte 4. WykresyZFlag relies on the same order.
    for (int k = 0; k < kLiczbaWykresow; ++k)
        if (wykresy[k])
            flagi[k / 8] = static_cast<quint8>(flagi[k / 8] | (1u << (k % 8)));
    return flagi;
}

WykresyWlaczone WykresyZFlag(const QByteArray& flagi)
{
    WykresyWlaczone w{};
    // Graphs whose flag byte is absent from a short input stay off.
    for (int k = 0; k < kLiczbaWykresow && k / 8 < flagi.size(); ++k)
        w[k] = (static_cast<quint8>(flagi.at(k / 8)) >> (k % 8)) & 1u;
    return w;
}

void UstawDomyslneWykresy(WykresyWlaczone& wykresy)
{
    // Only the entries offered in the list are cleared; flags at higher indices, if there are any,
    // keep their state.
    for (int k = 0; k < kWykresowNaLiscie; ++k)
        wykresy[k] = 0;
    for (int k : kDomyslneWykresy)
        wykresy[k] = 1;
}

bool ListaPierwszegoWiersza(int lista) { return lista == 0 || lista == kWierszyKolumny; }

// The second column's lists skip one field number, hence + 2 instead of + 1. ListaPola goes the
// other way: field 16 gives list 14, and a field without a list, such as 30, gives -1.
int PoleListy(int lista) { return lista < kWierszyKolumny ? lista + 1 : lista + 2; }

int ListaPola(int pole)
{
    if (pole >= 1 && pole <= kWierszyKolumny)
        return pole - 1;
    if (pole >= 16 && pole <= 29)
        return pole - 2;
    return -1;
}

QStringList PozycjeListy(bool pierwszyWiersz, bool ppmr)
{
    // Position 0 is the empty entry and Status takes position 1 in first-row lists only, so
    // quantity n sits at n + 2 there and at n + 1 elsewhere. PozycjaKodu and KodPozycji depend on
    // this order.
    QStringList pozycje{QString()};
    if (pierwszyWiersz)
        pozycje.append(*PozycjaListyWielkosci(kWielkoscStatus, ppmr));
    for (int n = 0; n < kLiczbaWielkosci; ++n)
        pozycje.append(*PozycjaListyWielkosci(n, ppmr));
    return pozycje;
}

int PozycjaKodu(bool pierwszyWiersz, int kod)
{
    if (pierwszyWiersz && kod == kWielkoscStatus)
        return kPozycjaStatus;
    if (JestWielkoscia(kod))
        return kod + (pierwszyWiersz ? 2 : 1);
    // Codes the list cannot show, including Status outside a first row, select the empty entry.
    return 0;
}

int KodPozycji(bool pierwszyWiersz, int pozycja)
{
    if (pierwszyWiersz && pozycja == kPozycjaStatus)
        return kWielkoscStatus;
    // The empty entry, position 0, gives -2 or -1 here, which is no quantity and so becomes 255.
    const int n = pozycja - (pierwszyWiersz ? 2 : 1);
    return JestWielkoscia(n) ? n : kWielkoscPusta;
}

QString TekstWykresu(int k, bool wlaczony, bool ppmr)
{
    return (wlaczony ? QStringLiteral(" [+] ") : QStringLiteral(" [-] ")) + PozycjaListyWielkosci(k, ppmr).value_or(QString());
}

SkutekWyboru WybierzWLiscie(TabelaEkranow& ekrany, int ekran, int lista, int kod)
{
    SkutekWyboru s;
    s.pole = PoleListy(lista);
    // Status can stand in one first row at a time. Choosing it in list 0 disables list
    // kWierszyKolumny and empties its field, and the reverse; the result tells the caller which
    // list and field were affected.
    if (ListaPierwszegoWiersza(lista) && kod == kWielkoscStatus) {
        s.wylaczonaLista = lista == 0 ? kWierszyKolumny : 0;
        s.wyczyszczonePole = PoleListy(s.wylaczonaLista);
        // The other first row shows empty: its field must not keep a code the
        // user no longer sees, or it would be sent and saved unseen.
        ekrany[ekran - 1][s.wyczyszczonePole - 1] = kWielkoscPusta;
    }
    ekrany[ekran - 1][s.pole - 1] = static_cast<quint8>(kod);
    return s;
}

bool CzytajEkranyZAnalizatora()
{
    QList<ObszarCPU> obszary;
    // The order of the areas fixes the meaning of the blocks: one per screen, then the flags. The
    // copy loop below uses the block index as the screen index and stops before the flag block.
    for (int s = 1; s <= kLiczbaEkranow; ++s)
        obszary.append({kBankEkranow, AdresPola(s, 1), 2});
    obszary.append({kBankNastaw, kAdresFlagWykresow, 1});
    // The screens read before a failure are the analyzer's; the rest stay.
    const OdczytObszarowCPU odczyt = CzytajObszaryCPU(obszary);
    for (qsizetype s = 0; s < odczyt.bloki.size() && s < kLiczbaEkranow; ++s)
        for (int f = 0; f < kPolNaEkranie; ++f)
            stanEkranow.Ekrany[s][f] = static_cast<quint8>(odczyt.bloki.at(s).at(f));
    // Only a complete read guarantees that the last block is the flag block; after a partial one
    // the graphs and the ppmr option are left as they were.
    if (!odczyt.kompletny)
        return false;
    stanEkranow.WykresWlaczony = WykresyZFlag(odczyt.bloki.last().left(kBajtowFlagWykresow));
    CzytajOpcjePpmr(false);
    // CzytajOpcjePpmr returns nothing, so its outcome is taken from the link state. A false result
    // here still leaves the new screens and graphs in place.
    return link::OstatniaWymianaUdana() && !link::stan.gOffLine;
}

WynikWysylkiEkranow WyslijEkrany()
{
    // Changes the shared table itself, not a copy, so the unused graph-screen fields stay emptied
    // even when the send fails.
    WyczyscNieuzywanePola(stanEkranow.Ekrany);
    QList<BajtCPU> pola;
    for (int s = 1; s <= kLiczbaEkranow; ++s)
        for (int f = 1; f <= kPolNaEkranie; ++f)
            pola.append({AdresPola(s, f), stanEkranow.Ekrany[s - 1][f - 1], TekstPola(s, f)});
    WynikWysylkiEkranow wynik;
    wynik.ekrany = ZapiszPamiecCPU(kBankEkranow, pola);
    // A broken screen write (or a read-back that lost the link) ends the send:
    // no graph byte goes after it.
    if (!wynik.ekrany.odmowa.isEmpty() || !wynik.ekrany.nieudane.isEmpty() || !wynik.ekrany.nieosiagniete.isEmpty()
        || link::stan.gOffLine)
        return wynik;
    wynik.wykresy = ZapiszPamiecCPU(kBankNastaw, BajtyFlag());
    return wynik;
}

QString TekstNieudanejWysylki(const WynikWysylkiEkranow& w)
{
    QString tekst = core::Tekst("TxtScr_001");
    DodajWynik(tekst, w.ekrany, false);
    // An empty wykresy means the flag write was never started, so all its addresses are listed
    // instead of a result.
    if (w.wykresy)
        DodajWynik(tekst, *w.wykresy, true);
    else
        tekst += QLatin1Char('\n') + core::Tekst("TxtCpuMem_004") + QLatin1Char(' ') + ListaFlag(BajtyFlag());
    // Link errors of both writes are merged so that they are added once, after the lists of bytes.
    link::ZebraneBledy bledy = w.ekrany.bledy;
    if (w.wykresy)
        bledy.dodaj(w.wykresy->bledy);
    link::DodajBledyLacza(tekst, bledy);
    return tekst;
}

OdczytPlikuEkranow CzytajPlikEkranow(const QString& sciezka)
{
    OdczytPlikuEkranow wynik;
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        wynik.powod = sciezka + QStringLiteral(": ") + plik.errorString();
        return wynik;
    }
    const QByteArray bajty = plik.read(kBajtowEkranow);
    // Tested before the length, so that a read error is reported as such and not as a short file.
    // A longer file is accepted and its remainder ignored.
    if (plik.error() != QFileDevice::NoError) {
        wynik.powod = sciezka + QStringLiteral(": ") + plik.errorString();
        return wynik;
    }
    if (bajty.size() < kBajtowEkranow) {
        wynik.powod = sciezka + QStringLiteral(": ") + core::Tekst("TxtScr_005") + QLatin1Char(' ')
                      + QString::number(bajty.size()) + QLatin1Char('/') + QString::number(kBajtowEkranow);
        return wynik;
    }
    wynik.bajty = bajty;
    return wynik;
}

std::optional<QString> OtworzPlikEkranow(const QString& sciezka)
{
    const OdczytPlikuEkranow odczyt = CzytajPlikEkranow(sciezka);
    if (!odczyt.bajty)
        return odczyt.powod;
    // Built in a local table and assigned at the end; a file that cannot be used has already
    // returned, leaving the current screens untouched.
    TabelaEkranow e = EkranyZBajtow(*odczyt.bajty);
    WyczyscNieuzywanePola(e);
    stanEkranow.Ekrany = e;
    return std::nullopt;
}

std::optional<QString> ZapiszPlikEkranow(const QString& sciezka)
{
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return sciezka + QStringLiteral(": ") + plik.errorString();
    const QByteArray bajty = BajtyEkranow(stanEkranow.Ekrany);
    // QSaveFile replaces the target only on commit, so a short write returns with the earlier file
    // intact.
    if (plik.write(bajty) != bajty.size() || !plik.commit())
        return sciezka + QStringLiteral(": ") + plik.errorString();
    return std::nullopt;
}

QString SciezkaDomyslnychEkranow() { return core::PlikDanychLubWydany(kPlikDomyslnychEkranow); }

std::optional<QString> WczytajDomyslneEkrany()
{
    if (std::optional<QString> blad = OtworzPlikEkranow(SciezkaDomyslnychEkranow()))
        return blad;
    // The file carries no graph switches, so they come from the built-in list, and only once the
    // screens have loaded.
    UstawDomyslneWykresy(stanEkranow.WykresWlaczony);
    return std::nullopt;
}

QString DomyslnaNazwaPlikuEkranow() { return QStringLiteral("ResScreens ") + link::stan.gNumerSeryjny; }

} // namespace vx::config
