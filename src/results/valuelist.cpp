/*
 * Works out which of 58 quantities the window can offer and how each is named and scaled. Zbuduj
 * first walks the module table and collects the boards' channels, then offers a quantity when page
 * 0 holds a value for it or a channel bears its name. The channel pass has to come first, since
 * decimals codes and TOX labels are looked up in its result. Afterwards UstawDP may change the
 * codes, and TekstPozycji composes the shown text from the table.
 */
#include "results/valuelist.h"

#include "core/codes.h"
#include "link/orders.h"
#include "results/resultpage.h"

namespace vx::results {

namespace {

constexpr int kKomorkaKanalu0 = 256;
constexpr int kKomorekNaKanal = 16;
constexpr int kTypMultiZNazwamiTox = 112;

// Channel 6 starts at cell 256 + 16 × 6 = 352.
int KomorkaKanalu(int kanal) { return kKomorkaKanalu0 + kKomorekNaKanal * kanal; }

ircal::BajtyKomorki Odczytaj(CzytnikKanalow& czytnik, int slot, int kanal)
{
    // No reply leaves the reply bytes at 255.
    return czytnik.CzytajKomorke(slot, KomorkaKanalu(kanal)).value_or(ircal::BajtyKomorki{255, 255, 255, 255});
}

} // namespace

std::optional<ircal::BajtyKomorki> CzytnikKanalowLacza::CzytajKomorke(int slot, int komorka)
{
    link::stan.gWymuszonyAdres = quint8(slot);
    link::CzytajEE(komorka);
    // Put back before the reply is judged, so that a failed read does not leave later orders aimed
    // at this slot.
    link::stan.gWymuszonyAdres = link::kBrakAdresu;
    if (!link::OstatniaWymianaUdana())
        return std::nullopt;
    // The four bytes sit in elements 1 to 4, so b[0] in the board methods is element 1.
    const auto& s = link::stan.gSlowoEE;
    return ircal::BajtyKomorki{s[1], s[2], s[3], s[4]};
}

QString RodzajCzujnika(int kanal)
{
    static const char* const kNazwy[] = {"Tgas", "Tcomp", "Tamb", "Press", "PresAbs",
                                         "O2",   "Tox1",  "Tox2", "Ubat",  "Tint"};
    if (kanal < 0 || kanal > 9)
        return QStringLiteral("???");
    return QString::fromLatin1(kNazwy[kanal]);
}

int DzielnikiPlytkiMulti(int kanal)
{
    static const int kKody[] = {1, 1, 1, 1, 1, 2, 0, 0, 0, 2};
    if (kanal < 0 || kanal > 9)
        return 255;
    return kKody[kanal];
}

int WyznaczJednostke(int q, int dp, bool ppmr)
{
    if (q == 0 || q == 1)
        return 1;
    if (q == 2)
        return dp == 0 ? 0 : 1;
    if (q >= 3 && q <= 14)
        return 0;
    if (q >= 15 && q <= 26)
        return 4;
    // 27 to 38 repeat 3 to 14 shifted by 24; under ppmr they take the code of the plain
    // quantities, 0, instead of 4.
    if (q >= 27 && q <= 38)
        return ppmr ? 0 : 4;
    if (q == 39 || q == 40)
        return dp > 1 ? 6 : 7;
    if (q == 41 || q == 42 || q == 56)
        return 2;
    if (q >= 45 && q <= 48)
        return 12;
    if ((q >= 49 && q <= 52) || q == 55)
        return 1;
    if (q == 53)
        return 15;
    if (q == 54)
        return 10;
    if (q >= 58 && q <= 61)
        return 13;
    return 255;
}

void ListaWielkosci::UstalListeWielkosci(CzytnikKanalow& czytnik)
{
    link::stan.gPpmrZamiastRel = link::CzytajOpcjeCPU(false);
    const QByteArray strona0 = CzytajStroneWynikow(kStronaWartosci, false);
    // An empty page still builds a list, from the quantities whose names match a channel.
    Zbuduj(strona0, link::stan.gModuly, link::stan.gPpmrZamiastRel != 0, czytnik);
}

void ListaWielkosci::Zbuduj(const QByteArray& strona0, const ModulyAnalizatora& moduly, bool ppmr,
                            CzytnikKanalow& czytnik)
{
    m_kanaly.clear();
    m_tabela = {};
    m_moduly = moduly;
    m_ppmr = ppmr;

    for (int s = 1; s <= 16; ++s) {
        const int typ = moduly[std::size_t(s)][0];
        if (typ == 255)
            continue;
        if (typ >= 17 && typ <= 31)
            OpiszKanalIR(s, czytnik);
        else if (typ >= 32 && typ <= 47)
            OpiszKanalyElch(s, czytnik);
        else if (typ >= 112 && typ <= 127)
            OpiszKanalyMulti(s, czytnik);
    }

    // A channel's name is enough, so a quantity is offered even while the CPU has no value for it.
    // The code is looked up under the window's own name, before NazwaToxWgKanalu replaces it for
    // display.
    const auto rozwaz = [&](int q) {
        const QString nazwa = NazwaWielkosciWynikow(q, ppmr);
        bool nazwana = false;
        for (const auto& k : m_kanaly)
            nazwana = nazwana || k.nazwa == nazwa;
        if (!MaWartosc(strona0, q) && !nazwana)
            return;
        Oferuj(q, DzielnikWgNazwy(nazwa), NazwaToxWgKanalu(nazwa));
        if (q >= 3 && q <= 14)
            DodajWariantyJednostek(q);
    };
    for (int q = 0; q <= 14; ++q)
        rozwaz(q);
    // 15 to 38 are passed over because they come in with their base quantity, 3 to 14.
    for (int q = 39; q <= 57; ++q)
        rozwaz(q);

    // Waits for the loops, since it depends on whether they offered quantity 0 or already offered
    // Lambda itself.
    if (Oferowana(0) && !Oferowana(kLambda))
        Oferuj(kLambda, 2, QStringLiteral("Lambda"));
}

bool ListaWielkosci::DodajKanal(int slot, int kanal, const QString& nazwa, int dp)
{
    if (int(m_kanaly.size()) >= kMaksKanalow)
        return false;
    m_kanaly.push_back({slot, kanal, nazwa, dp});
    return true;
}

void ListaWielkosci::OpiszKanalIR(int slot, CzytnikKanalow& czytnik)
{
    // Tested before the read so that a full list costs no exchange.
    if (int(m_kanaly.size()) >= kMaksKanalow)
        return;
    const auto b = Odczytaj(czytnik, slot, 0);
    if (b[0] != 0)
        DodajKanal(slot, 0, core::NazwaGazu(b[0]), b[3]);
}

void ListaWielkosci::OpiszKanalyElch(int slot, CzytnikKanalow& czytnik)
{
    for (int kanal = 0; kanal <= 5 && int(m_kanaly.size()) < kMaksKanalow; ++kanal) {
        const auto b = Odczytaj(czytnik, slot, kanal);
        if (b[0] != 0)
            DodajKanal(slot, kanal, core::NazwaBloku(b[0]), b[3]);
    }
}

void ListaWielkosci::OpiszKanalyMulti(int slot, CzytnikKanalow& czytnik)
{
    for (int kanal = 0; kanal <= 9 && int(m_kanaly.size()) < kMaksKanalow; ++kanal) {
        const auto b = Odczytaj(czytnik, slot, kanal);
        // 255 is what a missing reply leaves, so a channel that did not answer is skipped here as
        // well.
        if (b[0] == 0 || b[0] == 255)
            continue;
        const QString nazwa = (kanal == 6 || kanal == 7) ? core::NazwaBloku(b[0]) : RodzajCzujnika(kanal);
        DodajKanal(slot, kanal, nazwa, DzielnikiPlytkiMulti(kanal));
    }
}

// Channels are held in slot order and the first match decides; a name found on two boards takes
// the code of the lower slot.
int ListaWielkosci::DzielnikWgNazwy(const QString& nazwa) const
{
    for (const auto& k : m_kanaly)
        if (k.nazwa == nazwa)
            return k.dp;
    return 0;
}

QString ListaWielkosci::NazwaToxWgKanalu(const QString& nazwa) const
{
    int kanal = -1;
    if (nazwa == QLatin1String("TOX1"))
        kanal = 6;
    else if (nazwa == QLatin1String("TOX2"))
        kanal = 7;
    else
        return nazwa;
    for (int s = 1; s <= 16; ++s) {
        // Of types 112 to 127 only 112 lends its channel's name; with the others TOX1 and TOX2
        // stay.
        if (m_moduly[std::size_t(s)][0] != kTypMultiZNazwamiTox)
            continue;
        for (const auto& k : m_kanaly)
            if (k.adres == s && k.kanal == kanal)
                return k.nazwa;
    }
    return nazwa;
}

// The row of q must be filled already, as its name and code are copied: quantity 5 adds 17 and 29.
void ListaWielkosci::DodajWariantyJednostek(int q)
{
    if (q < 3 || q > 14)
        return;
    const auto& w = m_tabela[std::size_t(q)];
    const int dp = w.dp;
    const QString nazwa = w.nazwa;
    Oferuj(q + 12, dp, nazwa + QStringLiteral("mg"));
    Oferuj(q + 24, dp, nazwa + (m_ppmr ? QStringLiteral("ppmr") : QStringLiteral("rel")));
}

void ListaWielkosci::Oferuj(int q, int dp, const QString& nazwa)
{
    auto& w = m_tabela[std::size_t(q)];
    w.oferowana = true;
    w.dp = dp;
    w.nazwa = nazwa;
}

void ListaWielkosci::UstawDP(int q, int dp)
{
    if (q >= 0 && q < 58)
        m_tabela[std::size_t(q)].dp = dp;
}

// The unit follows the code held at the moment of the call, so UstawDP can change it: quantity 2
// has unit code 0 with decimals code 0, otherwise 1.
QString ListaWielkosci::TekstPozycji(int q) const
{
    if (!Oferowana(q))
        return QString();
    const auto& w = m_tabela[std::size_t(q)];
    return w.nazwa + QStringLiteral(" [") + core::NazwaJednostki(WyznaczJednostke(q, w.dp)) + QStringLiteral("]");
}

} // namespace vx::results
