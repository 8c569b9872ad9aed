#pragma once
// A late answer standing for a later lost write: the table every loop of
// whole-cell writes (order 19) that trusts echoes runs against.
//
// The loop runs once without a fault; its writes give the pairs (write A,
// a later write B of the same four bytes to another cell whose old bytes
// differ): the first, middle and last pair of each group of cells. Then, on
// a fresh board for every pair and variant, A's first answer is held back
// and comes when the next frame (B, whatever it writes) or B's next frame
// goes out, or some reply limits after A; meanwhile B is not heard or
// refused by the module. The analyzer answers its frames in order: the
// answers after a held one (A's resend's first) wait behind it. A loop that reports success must leave the board
// as the fault-free run did; one that fails must name every cell whose
// write went out and whose bytes differ. Both with the analyzer echoing the
// open reply bytes and filling them at random, through the CPU and alone on
// the line.

#include "fixtures.h"
#include "symulator_w_czasie.h"

#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "tools/analyzer.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vx::test {

// A whole-cell write as it went out.
struct ZapisKomorki {
    int komorka = -1;
    sim::KomorkaEE bajty{};
    bool operator==(const ZapisKomorki&) const = default;
};

// The write a frame carries: through the CPU [10, addr, 19, lo, hi, b0..b3],
// alone on the line [19, lo, hi, b0..b3].
inline std::optional<ZapisKomorki> ZapisWRamce(const QByteArray& r)
{
    qsizetype p = -1;
    if (r.size() == 9 && quint8(r.at(0)) == 10)
        p = 2;
    else if (r.size() == 7)
        p = 0;
    if (p < 0 || quint8(r.at(p)) != 19)
        return std::nullopt;
    ZapisKomorki z;
    z.komorka = quint8(r.at(p + 1)) | (quint8(r.at(p + 2)) << 8);
    for (int i = 0; i < 4; ++i)
        z.bajty[std::size_t(i)] = quint8(r.at(p + 3 + i));
    return z;
}

// The whole-cell writes the analyzer took, in order.
inline QList<ZapisKomorki> ZapisyKomorek(const sim::Analizator& analizator)
{
    QList<ZapisKomorki> z;
    for (const sim::OdebranaRamka& r : analizator.odebraneRamki())
        if (const auto zapis = ZapisWRamce(r.bajty))
            z.append(*zapis);
    return z;
}

// Write A and the later write B of the same bytes to another cell; each the
// how-manieth write of its cell and bytes (0: the first).
struct ParaZapisow {
    ZapisKomorki a, b;
    int wystapienieA = 0;
    int wystapienieB = 0;
    qsizetype indeksA = 0, indeksB = 0; // in the fault-free run's writes
};

// For every write B whose cell held other bytes before the loop and is not
// written again after it, the first earlier write A of the same bytes to
// another cell. Grouped by `grupa` of B's cell (all in one group without
// it), the first, middle and last pair of each group.
inline QList<ParaZapisow> WybranePary(const QList<ZapisKomorki>& zapisy, const QByteArray& obrazPrzed,
                                      const std::function<int(int)>& grupa = {})
{
    const auto wystapienie = [&](qsizetype k) {
        int n = 0;
        for (qsizetype i = 0; i < k; ++i)
            n += zapisy[i] == zapisy[k] ? 1 : 0;
        return n;
    };
    QList<int> kolejnoscGrup;
    QMap<int, QList<ParaZapisow>> grupy;
    for (qsizetype j = 0; j < zapisy.size(); ++j) {
        const ZapisKomorki& b = zapisy[j];
        if (b.komorka < 0 || b.komorka >= sim::kLiczbaKomorekEE)
            continue;
        bool bylaInna = false;
        for (int i = 0; i < 4; ++i)
            bylaInna = bylaInna || quint8(obrazPrzed.at(4 * b.komorka + i)) != b.bajty[std::size_t(i)];
        bool pozniej = false;
        for (qsizetype k = j + 1; k < zapisy.size(); ++k)
            pozniej = pozniej || zapisy[k].komorka == b.komorka;
        if (!bylaInna || pozniej)
            continue;
        for (qsizetype i = 0; i < j; ++i) {
            if (zapisy[i].bajty != b.bajty || zapisy[i].komorka == b.komorka)
                continue;
            const int g = grupa ? grupa(b.komorka) : 0;
            if (!grupy.contains(g))
                kolejnoscGrup.append(g);
            grupy[g].append(ParaZapisow{zapisy[i], b, wystapienie(i), wystapienie(j), i, j});
            break;
        }
    }
    QList<ParaZapisow> wybrane;
    for (const int g : kolejnoscGrup) {
        const QList<ParaZapisow>& p = grupy[g];
        QList<qsizetype> indeksy{0, p.size() / 2, p.size() - 1};
        indeksy.erase(std::unique(indeksy.begin(), indeksy.end()), indeksy.end());
        for (const qsizetype k : indeksy)
            wybrane.append(p[k]);
    }
    return wybrane;
}

// The analyzer's answer to `ramka` in its pieces, the first `odMs` after the write.
inline QList<link::PortTestowy::Kawalek> KawalkiOdpowiedzi(sim::Analizator& analizator, const QByteArray& ramka,
                                                          int predkosc, int odMs)
{
    QList<link::PortTestowy::Kawalek> kawalki;
    int czas = odMs;
    for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(ramka, predkosc).kawalki) {
        czas += k.opoznienieMs;
        kawalki.append({czas, k.bajty});
    }
    return kawalki;
}

// Pieces held back, to be sent now: the first at once, the rest as far
// apart as they were; the hold is emptied.
inline QList<link::PortTestowy::Kawalek> OdTeraz(QList<link::PortTestowy::Kawalek>& wstrzymane)
{
    QList<link::PortTestowy::Kawalek> kawalki;
    if (wstrzymane.isEmpty())
        return kawalki;
    const int pierwszy = wstrzymane.first().poMs;
    for (const auto& k : wstrzymane)
        kawalki.append({k.poMs - pierwszy, k.bajty});
    wstrzymane.clear();
    return kawalki;
}

// When A's held-back answer comes.
enum class Uwolnienie {
    ZRamkaB,        // as B's frame goes out: inside B's wait
    ZNastepnaRamkaB, // as B's next frame (its resend) goes out
    PoCzasie,       // some reply limits after A's frame
};

// What the module does with one of B's frames.
enum class LosRamki { Odpowiada, Gubi, Odmawia };

struct WariantSpoznienia {
    const char* nazwa;
    Uwolnienie kiedy;
    LosRamki pierwsza;  // B's frame
    LosRamki nastepna;  // B's next frame (the resend, or the loop's next try)
    int limity = 0;     // PoCzasie: reply limits of the line after A's frame,
    int tikiPonad = 0;  // and ticks beyond them
};

// The variants: the late answer inside B's wait or its resend's, B lost or
// refused; and late by reply limits (0.3..3 s and more, scaled): a few
// limits after A, and many limits later.
inline std::vector<WariantSpoznienia> WariantySpoznienia()
{
    using L = LosRamki;
    using U = Uwolnienie;
    return {
        {"late answer with B's frame, B lost twice", U::ZRamkaB, L::Gubi, L::Gubi},
        {"late answer with B's frame, B refused", U::ZRamkaB, L::Odmawia, L::Odpowiada},
        {"late answer with B's resend, B lost twice", U::ZNastepnaRamkaB, L::Gubi, L::Gubi},
        {"late answer with B's resend, B lost, then refused", U::ZNastepnaRamkaB, L::Gubi, L::Odmawia},
        {"late by 3 limits, B lost twice", U::PoCzasie, L::Gubi, L::Gubi, 3, 2},
        {"late by 3 limits, B refused", U::PoCzasie, L::Odmawia, L::Odpowiada, 3, 2},
        {"late by 20 limits, B lost twice", U::PoCzasie, L::Gubi, L::Gubi, 20, 0},
        {"late by 20 limits, B refused", U::PoCzasie, L::Odmawia, L::Odpowiada, 20, 0},
    };
}

// The analyzer behind the test port, with A's first answer held back and
// B's frames lost or refused as the variant says. A held answer comes within
// its life as late answers in the field do: with B's frame when that goes out
// in time, else alone near the end of the life. The answers of the frames
// after A's wait behind it, as an analyzer answers its frames in order.
class SpoznionaOdpowiedz {
public:
    SpoznionaOdpowiedz(sim::Analizator& analizator, const ParaZapisow& para, const WariantSpoznienia& wariant,
                       int msSpoznienia, int poMs, link::PortTestowy* port = nullptr, int msZycia = 0)
        : m_analizator(analizator), m_para(para), m_wariant(wariant), m_msSpoznienia(msSpoznienia), m_poMs(poMs),
          m_port(port), m_msZycia(msZycia)
    {
    }
    ~SpoznionaOdpowiedz()
    {
        if (m_port && m_koniecZycia)
            m_port->odwolaj(m_koniecZycia);
    }
    SpoznionaOdpowiedz(const SpoznionaOdpowiedz&) = delete;
    SpoznionaOdpowiedz& operator=(const SpoznionaOdpowiedz&) = delete;

    QList<link::PortTestowy::Kawalek> operator()(const QByteArray& ramka, int predkosc)
    {
        QList<link::PortTestowy::Kawalek> kawalki = odpowiedz(ramka, predkosc);
        // The analyzer answers its frames in order: while A's answer is held
        // back, the answers of the frames after it wait behind it.
        if (!m_wstrzymana.isEmpty() && !kawalki.isEmpty()) {
            const int od = m_wstrzymana.last().poMs + 1 - kawalki.first().poMs;
            for (auto& k : kawalki)
                m_wstrzymana.append({k.poMs + od, k.bajty});
            return {};
        }
        return kawalki;
    }

    bool wstrzymana = false; // A's first answer was held back (or sent late)
    bool uwolniona = false;  // and has been sent
    bool ramkaB = false;     // B's frame went out after it
    QSet<int> wyslane;       // cells whose write went out

private:
    QList<link::PortTestowy::Kawalek> odpowiedz(const QByteArray& ramka, int predkosc)
    {
        const std::optional<ZapisKomorki> zapis = ZapisWRamce(ramka);
        if (zapis)
            wyslane.insert(zapis->komorka);
        const bool powtorzona = ramka == m_poprzednia;
        m_poprzednia = ramka;
        switch (m_etap) {
        case Etap::CzekaNaA:
            if (zapis && *zapis == m_para.a && m_ileA++ == m_para.wystapienieA) {
                m_etap = Etap::PonowienieA;
                QList<link::PortTestowy::Kawalek> odpowiedz = Wykonaj(ramka, predkosc, 0);
                if (m_wariant.kiedy == Uwolnienie::PoCzasie) {
                    for (auto& k : odpowiedz)
                        k.poMs += m_msSpoznienia;
                    wstrzymana = true;
                    uwolniona = true;
                    return odpowiedz;
                }
                m_wstrzymana = odpowiedz;
                wstrzymana = true;
                // Near the end of its life, in the time the port keeps.
                if (m_port && m_msZycia > 0)
                    m_koniecZycia = m_port->zaplanuj(m_msZycia / 2, [this] {
                        m_koniecZycia = 0;
                        if (m_wstrzymana.isEmpty())
                            return;
                        for (const auto& k : OdTeraz(m_wstrzymana))
                            m_port->wstrzyknij(k.bajty, k.poMs);
                        uwolniona = true;
                    });
                return {};
            }
            return Wykonaj(ramka, predkosc, 0);
        case Etap::PonowienieA:
            m_etap = Etap::CzekaNaB;
            if (powtorzona)
                return Wykonaj(ramka, predkosc, 0);
            [[fallthrough]];
        case Etap::CzekaNaB:
            // Held back, A's answer holds up every answer after it: it can
            // only come in front of the next frame's, which is B's here.
            if ((m_wariant.kiedy != Uwolnienie::PoCzasie && !m_wstrzymana.isEmpty())
                || (zapis && *zapis == m_para.b && m_ileB++ == m_para.wystapienieB)) {
                m_etap = Etap::NastepnaB;
                ramkaB = true;
                return Los(m_wariant.pierwsza, ramka, predkosc, m_wariant.kiedy == Uwolnienie::ZRamkaB);
            }
            return Wykonaj(ramka, predkosc, 0);
        case Etap::NastepnaB:
            m_etap = Etap::Dalej;
            if (powtorzona)
                return Los(m_wariant.nastepna, ramka, predkosc, m_wariant.kiedy == Uwolnienie::ZNastepnaRamkaB);
            return Wykonaj(ramka, predkosc, 0);
        case Etap::Dalej:
            break;
        }
        return Wykonaj(ramka, predkosc, 0);
    }

    enum class Etap { CzekaNaA, PonowienieA, CzekaNaB, NastepnaB, Dalej };

    QList<link::PortTestowy::Kawalek> Wykonaj(const QByteArray& ramka, int predkosc, int poczatek)
    {
        return KawalkiOdpowiedzi(m_analizator, ramka, predkosc, m_poMs + poczatek);
    }

    QList<link::PortTestowy::Kawalek> Los(LosRamki los, const QByteArray& ramka, int predkosc, bool uwolnij)
    {
        QList<link::PortTestowy::Kawalek> kawalki;
        // Held back so far: it lands first, B's own answer a millisecond later.
        if (uwolnij && !m_wstrzymana.isEmpty()) {
            kawalki = OdTeraz(m_wstrzymana);
            uwolniona = true;
        }
        const int poczatek = kawalki.isEmpty() ? 0 : 1;
        switch (los) {
        case LosRamki::Gubi:
            // Never heard: nothing done, nothing sent.
            break;
        case LosRamki::Odpowiada:
            kawalki += Wykonaj(ramka, predkosc, poczatek);
            break;
        case LosRamki::Odmawia: {
            const int adres = ramka.size() == 9 ? quint8(ramka.at(1)) : 16;
            sim::Modul* modul = m_analizator.modul(adres);
            if (modul) {
                sim::Usterka u;
                u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
                u.komorka = m_para.b.komorka;
                u.rozkaz = 19;
                u.ileRozkazow = 1;
                modul->usterki.insert(modul->usterki.begin(), u);
            }
            kawalki += Wykonaj(ramka, predkosc, poczatek);
            if (modul)
                modul->usterki.erase(modul->usterki.begin());
            break;
        }
        }
        return kawalki;
    }

    sim::Analizator& m_analizator;
    ParaZapisow m_para;
    WariantSpoznienia m_wariant;
    int m_msSpoznienia;
    int m_poMs;
    link::PortTestowy* m_port;
    int m_msZycia;
    int m_koniecZycia = 0; // the planned release, while it is planned
    Etap m_etap = Etap::CzekaNaA;
    int m_ileA = 0;
    int m_ileB = 0;
    QByteArray m_poprzednia;
    QList<link::PortTestowy::Kawalek> m_wstrzymana;
};

// Cell numbers a text names, one by one or as runs "a-b".
inline QSet<int> KomorkiWTekscie(const QString& tekst)
{
    QSet<int> komorki;
    static const QRegularExpression liczby(QStringLiteral("(\\d+)(?:\\s*-\\s*(\\d+))?"));
    for (auto it = liczby.globalMatch(tekst); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int od = m.captured(1).toInt();
        const int do_ = m.captured(2).isEmpty() ? od : m.captured(2).toInt();
        for (int c = od; c <= do_ && c - od < sim::kLiczbaKomorekEE; ++c)
            komorki.insert(c);
    }
    return komorki;
}

// How a loop ended: success as it reports it, what it told, and the cells
// its result names as failed or unproven.
struct WynikPetli {
    bool sukces = false;
    QString tekst;
    QList<int> nazwane;
};

// One loop of writes under the table.
struct PetlaZapisow {
    QString nazwa;
    // A fresh board (alone on the line when `bezposrednio`), selected.
    std::function<sim::Modul*(bool bezposrednio)> przygotuj;
    std::function<WynikPetli()> uruchom;
    // Pairs are chosen per group of B's cell (the loops of a flow).
    std::function<int(int komorka)> grupa;
};

struct UstawieniaTabeli {
    link::PortTestowy* port = nullptr;
    sim::Analizator* analizator = nullptr;
    int tikMs = 2; // the transport's reply tick
    int poMs = 0;  // the analyzer's answer after a frame
};

struct WynikTabeli {
    int przebiegi = 0;
    int wewnatrzB = 0; // runs whose held-back answer came with one of B's frames
    QStringList zle;   // what went wrong, one line per run
};

namespace detail {

inline void PodlaczNormalnie(const UstawieniaTabeli& u)
{
    sim::Analizator* a = u.analizator;
    const int poMs = u.poMs;
    u.port->ustawResponderKawalkow(
        [a, poMs](const QByteArray& zapisane, int predkosc) { return KawalkiOdpowiedzi(*a, zapisane, predkosc, poMs); });
}

// A new line for each run: what the last one left on its way is dropped,
// and nothing is known of the analyzer's echo.
inline void NowaLinia(const UstawieniaTabeli& u, bool scisly, quint32 ziarno)
{
    link::BiezaceLacze().ZamknijPort();
    // A new line: nothing of the last run is still on its way.
    u.port->NowaLinia();
    link::BiezaceLacze().ZapomnijDlugi();
    link::stan.gOffLine = false;
    u.analizator->UstawTrybScisly(scisly, ziarno);
    u.analizator->wyczyscHistorie();
}

inline QList<int> RozneKomorki(const QByteArray& a, const QByteArray& b)
{
    QList<int> rozne;
    for (int c = 0; c < sim::kLiczbaKomorekEE; ++c)
        if (a.mid(4 * c, 4) != b.mid(4 * c, 4))
            rozne.append(c);
    return rozne;
}

inline QString Komorki(const QList<int>& komorki)
{
    QStringList t;
    for (const int c : komorki)
        t.append(QString::number(c));
    return t.join(QStringLiteral(", "));
}

// What went wrong in one run: a success with the board unlike the fault-free
// one, or a failure that does not name every differing cell whose write went
// out, or names no cell at all.
inline QStringList Werdykt(const sim::Modul& modul, const QByteArray& wzor, const QList<ZapisKomorki>& zapisy,
                           const WynikPetli& w, const QSet<int>& wyslane)
{
    QStringList bledy;
    const QList<int> rozne = RozneKomorki(modul.obraz(), wzor);
    if (w.sukces && !rozne.isEmpty())
        bledy << QStringLiteral("success reported, cells differ: ") + Komorki(rozne);
    if (!w.sukces) {
        const QSet<int> wTekscie = KomorkiWTekscie(w.tekst);
        QList<int> nienazwane;
        for (const int c : rozne)
            if (wyslane.contains(c) && !w.nazwane.contains(c) && !wTekscie.contains(c))
                nienazwane.append(c);
        if (!nienazwane.isEmpty())
            bledy << QStringLiteral("cells differ and are not named: ") + Komorki(nienazwane);
        bool nazwana = !w.nazwane.isEmpty();
        for (const ZapisKomorki& z : zapisy)
            nazwana = nazwana || wTekscie.contains(z.komorka);
        if (!nazwana)
            bledy << QStringLiteral("the failure names no cell: ") + w.tekst;
    }
    return bledy;
}

// The loop run once without a fault on a fresh board, in one analyzer mode
// on one line: what it wrote and the board it left.
struct PrzebiegBezUsterek {
    QString tryb; // the loop, the mode, the line: how a failure line begins
    QByteArray przed, wzor;
    QList<ZapisKomorki> zapisy;
    std::deque<sim::OdebranaRamka> ramki;
    WynikPetli wynik;
};

inline PrzebiegBezUsterek BezUsterek(const UstawieniaTabeli& u, const PetlaZapisow& petla, bool scisly,
                                     bool bezposrednio, quint32 ziarno)
{
    PrzebiegBezUsterek p;
    p.tryb = QStringLiteral("%1, %2, %3")
                 .arg(petla.nazwa, scisly ? QStringLiteral("strict") : QStringLiteral("echoing"),
                      bezposrednio ? QStringLiteral("direct") : QStringLiteral("through the CPU"));
    PodlaczNormalnie(u);
    NowaLinia(u, scisly, ziarno);
    sim::Modul* modul = petla.przygotuj(bezposrednio);
    p.przed = modul->obraz();
    p.wynik = petla.uruchom();
    p.wzor = modul->obraz();
    p.zapisy = ZapisyKomorek(*u.analizator);
    p.ramki = u.analizator->odebraneRamki();
    return p;
}

} // namespace detail

// Runs the table over one loop; the limits follow the transport's rules at
// the current link speed.
inline WynikTabeli SprawdzPetle(const UstawieniaTabeli& u, const PetlaZapisow& petla)
{
    WynikTabeli wynik;
    quint32 ziarno = 11;
    for (const bool scisly : {false, true})
        for (const bool bezposrednio : {false, true}) {
            // Fault-free: the writes and the board they leave.
            const detail::PrzebiegBezUsterek bez = detail::BezUsterek(u, petla, scisly, bezposrednio, ziarno);
            const QString& tryb = bez.tryb;
            const QByteArray& przed = bez.przed;
            const QByteArray& wzor = bez.wzor;
            const QList<ZapisKomorki>& zapisy = bez.zapisy;
            const WynikPetli& bezUsterek = bez.wynik;
            sim::Modul* modul = nullptr;
            if (!bezUsterek.sukces) {
                wynik.zle << tryb + QStringLiteral(": fails without a fault: ") + bezUsterek.tekst;
                continue;
            }
            const QList<ParaZapisow> pary = WybranePary(zapisy, przed, petla.grupa);
            if (pary.isEmpty()) {
                wynik.zle << tryb + QStringLiteral(": no two writes of the same bytes");
                continue;
            }
            const int msLimitu = link::LimitTikow(!bezposrednio, core::stan.gPredkosc) * u.tikMs;
            for (const ParaZapisow& para : pary)
                for (const WariantSpoznienia& w : WariantySpoznienia()) {
                    detail::NowaLinia(u, scisly, ziarno);
                    modul = petla.przygotuj(bezposrednio);
                    SpoznionaOdpowiedz odpowiedz(*u.analizator, para, w, w.limity * msLimitu + w.tikiPonad * u.tikMs,
                                                 u.poMs, u.port, link::kZycieDluguTikow * u.tikMs);
                    u.port->ustawResponderKawalkow(
                        [&odpowiedz](const QByteArray& ramka, int predkosc) { return odpowiedz(ramka, predkosc); });
                    const WynikPetli w2 = petla.uruchom();
                    link::BiezaceLacze().ZamknijPort();
                    detail::PodlaczNormalnie(u);
                    ++wynik.przebiegi;
                    if (odpowiedz.ramkaB && odpowiedz.uwolniona && w.kiedy != Uwolnienie::PoCzasie)
                        ++wynik.wewnatrzB;

                    QStringList bledy = detail::Werdykt(*modul, wzor, zapisy, w2, odpowiedz.wyslane);
                    if (!odpowiedz.wstrzymana)
                        bledy.prepend(QStringLiteral("write A never went out"));
                    if (!bledy.isEmpty())
                        wynik.zle << QStringLiteral("%1, A %2 (write %3), B %4 (write %5), %6: %7")
                                         .arg(tryb)
                                         .arg(para.a.komorka)
                                         .arg(para.indeksA)
                                         .arg(para.b.komorka)
                                         .arg(para.indeksB)
                                         .arg(QLatin1String(w.nazwa), bledy.join(QStringLiteral("; ")));
                }
            ++ziarno;
        }
    detail::PodlaczNormalnie(u);
    return wynik;
}

// The table's verdict: every run took place (three pairs in each of `grupy`
// groups, every variant, both modes on both lines) and none went wrong.
inline void OczekujBezFalszywegoSukcesu(const WynikTabeli& w, int grupy = 1)
{
    EXPECT_EQ(w.przebiegi, grupy * 3 * 4 * int(WariantySpoznienia().size()));
    EXPECT_TRUE(w.zle.isEmpty()) << w.zle.size() << " of " << w.przebiegi << " runs went wrong:\n"
                                 << w.zle.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------
// A late answer taken for a later read: the reply to one write or one read of
// the loop is held back (the answers after it wait behind it: the analyzer
// answers in order) until the next read goes out, whose own frame the
// module does not hear; it then lands in
// that read's wait, or with the read's resend just before its answer. A read
// must never take it for the cell's bytes: no success unless the board
// equals the fault-free one, and a failure names the cells that differ.

// The module order a frame carries: through the CPU [10, addr, code, p1..p6],
// alone on the line [code, p1..p6]; the code and P1..P3.
struct RozkazWRamce {
    int kod = -1;
    int komorka = -1; // P1, P2
    int obszar = -1;  // P3
};

inline RozkazWRamce RozkazModuluWRamce(const QByteArray& r)
{
    qsizetype p = -1;
    if (r.size() == 9 && quint8(r.at(0)) == 10)
        p = 2;
    else if (r.size() == 7)
        p = 0;
    if (p < 0)
        return {};
    return {quint8(r.at(p)), quint8(r.at(p + 1)) | (quint8(r.at(p + 2)) << 8), quint8(r.at(p + 3))};
}

inline bool OdczytKomorki(const QByteArray& r)
{
    const RozkazWRamce z = RozkazModuluWRamce(r);
    return z.kod == 17 && z.obszar == 0;
}

inline bool ZapisLubOdczyt(const QByteArray& r) { return OdczytKomorki(r) || ZapisWRamce(r).has_value(); }

// The frame X whose reply is held: its bytes and the how-manieth frame of
// those bytes it is (0: the first).
struct WstrzymanaRamka {
    QByteArray ramka;
    int wystapienie = 0;
    bool zapis = false;
};

// The first, middle and last write and read of the fault-free run that some
// read follows.
inline QList<WstrzymanaRamka> WybraneRamki(const std::deque<sim::OdebranaRamka>& ramki)
{
    qsizetype ostatni = -1;
    for (qsizetype i = 0; i < qsizetype(ramki.size()); ++i)
        if (OdczytKomorki(ramki[i].bajty))
            ostatni = i;
    QList<WstrzymanaRamka> zapisy, odczyty;
    for (qsizetype i = 0; i < ostatni; ++i) {
        const QByteArray& r = ramki[i].bajty;
        // A frame right after the same one is the link asking again (an
        // answer that repeated the one before it), not the loop's own.
        if (!ZapisLubOdczyt(r) || (i > 0 && ramki[i - 1].bajty == r))
            continue;
        int n = 0;
        for (qsizetype k = 0; k < i; ++k)
            n += ramki[k].bajty == r ? 1 : 0;
        const bool zapis = ZapisWRamce(r).has_value();
        (zapis ? zapisy : odczyty).append({r, n, zapis});
    }
    QList<WstrzymanaRamka> wybrane;
    for (const QList<WstrzymanaRamka>* l : {&zapisy, &odczyty}) {
        if (l->isEmpty())
            continue;
        QList<qsizetype> indeksy{0, l->size() / 2, l->size() - 1};
        indeksy.erase(std::unique(indeksy.begin(), indeksy.end()), indeksy.end());
        for (const qsizetype k : indeksy)
            wybrane.append(l->at(k));
    }
    return wybrane;
}

// When X's held reply comes: with the next read's frame (not heard), or
// with that read's resend (its first frame not heard), before its answer.
enum class UwolnienieOdczytu { ZRamkaOdczytu, ZPonowieniemOdczytu };

class SpoznionaPrzedOdczytem {
public:
    SpoznionaPrzedOdczytem(sim::Analizator& analizator, const WstrzymanaRamka& x, UwolnienieOdczytu kiedy, int poMs)
        : m_analizator(analizator), m_x(x), m_kiedy(kiedy), m_poMs(poMs)
    {
    }

    QList<link::PortTestowy::Kawalek> operator()(const QByteArray& ramka, int predkosc)
    {
        if (const auto z = ZapisWRamce(ramka))
            wyslane.insert(z->komorka);
        switch (m_etap) {
        case Etap::CzekaNaX:
            if (ramka == m_x.ramka && m_ile++ == m_x.wystapienie) {
                m_wstrzymana = Wykonaj(ramka, predkosc, 0);
                wstrzymana = true;
                m_etap = Etap::CzekaNaOdczyt;
                return {};
            }
            break;
        case Etap::CzekaNaOdczyt:
            // X's resend, and whatever comes before the next read: done, its
            // answer behind X's (the analyzer answers in order).
            if (!OdczytKomorki(ramka) || ramka == m_x.ramka) {
                const QList<link::PortTestowy::Kawalek> k = Wykonaj(ramka, predkosc, 0);
                const int od = m_wstrzymana.isEmpty() || k.isEmpty() ? 0 : m_wstrzymana.last().poMs + 1 - k.first().poMs;
                for (const auto& kawalek : k)
                    m_wstrzymana.append({kawalek.poMs + od, kawalek.bajty});
                return {};
            }
            m_odczyt = ramka;
            m_etap = Etap::PonowienieOdczytu;
            if (m_kiedy == UwolnienieOdczytu::ZRamkaOdczytu) {
                m_etap = Etap::Dalej;
                return Uwolnij();
            }
            return {};
        case Etap::PonowienieOdczytu:
            m_etap = Etap::Dalej;
            if (ramka == m_odczyt) {
                QList<link::PortTestowy::Kawalek> k = Uwolnij();
                k += Wykonaj(ramka, predkosc, 1);
                return k;
            }
            break;
        case Etap::Dalej:
            break;
        }
        return Wykonaj(ramka, predkosc, 0);
    }

    bool wstrzymana = false; // X's reply was held back
    bool uwolniona = false;  // and came with the read
    QSet<int> wyslane;       // cells whose write went out

private:
    enum class Etap { CzekaNaX, CzekaNaOdczyt, PonowienieOdczytu, Dalej };

    QList<link::PortTestowy::Kawalek> Wykonaj(const QByteArray& ramka, int predkosc, int poczatek)
    {
        return KawalkiOdpowiedzi(m_analizator, ramka, predkosc, m_poMs + poczatek);
    }

    QList<link::PortTestowy::Kawalek> Uwolnij()
    {
        uwolniona = uwolniona || !m_wstrzymana.isEmpty();
        return OdTeraz(m_wstrzymana);
    }

    sim::Analizator& m_analizator;
    WstrzymanaRamka m_x;
    UwolnienieOdczytu m_kiedy;
    int m_poMs;
    Etap m_etap = Etap::CzekaNaX;
    int m_ile = 0;
    QByteArray m_odczyt;
    QList<link::PortTestowy::Kawalek> m_wstrzymana;
};

// Runs that table over one loop: every chosen frame, both releases, both
// analyzer modes, both lines.
inline WynikTabeli SprawdzOdczytyPetli(const UstawieniaTabeli& u, const PetlaZapisow& petla)
{
    WynikTabeli wynik;
    quint32 ziarno = 31;
    for (const bool scisly : {false, true})
        for (const bool bezposrednio : {false, true}) {
            const detail::PrzebiegBezUsterek bez = detail::BezUsterek(u, petla, scisly, bezposrednio, ziarno);
            const QString& tryb = bez.tryb;
            const QByteArray& wzor = bez.wzor;
            const QList<ZapisKomorki>& zapisy = bez.zapisy;
            const WynikPetli& bezUsterek = bez.wynik;
            const QList<WstrzymanaRamka> ramki = WybraneRamki(bez.ramki);
            sim::Modul* modul = nullptr;
            if (!bezUsterek.sukces) {
                wynik.zle << tryb + QStringLiteral(": fails without a fault: ") + bezUsterek.tekst;
                continue;
            }
            if (ramki.isEmpty()) {
                wynik.zle << tryb + QStringLiteral(": no read follows a write or a read");
                continue;
            }
            for (const WstrzymanaRamka& x : ramki)
                for (const UwolnienieOdczytu kiedy :
                     {UwolnienieOdczytu::ZRamkaOdczytu, UwolnienieOdczytu::ZPonowieniemOdczytu}) {
                    detail::NowaLinia(u, scisly, ziarno);
                    modul = petla.przygotuj(bezposrednio);
                    SpoznionaPrzedOdczytem odpowiedz(*u.analizator, x, kiedy, u.poMs);
                    u.port->ustawResponderKawalkow(
                        [&odpowiedz](const QByteArray& ramka, int predkosc) { return odpowiedz(ramka, predkosc); });
                    const WynikPetli w2 = petla.uruchom();
                    link::BiezaceLacze().ZamknijPort();
                    detail::PodlaczNormalnie(u);
                    ++wynik.przebiegi;
                    if (odpowiedz.uwolniona)
                        ++wynik.wewnatrzB;
                    QStringList bledy = detail::Werdykt(*modul, wzor, zapisy, w2, odpowiedz.wyslane);
                    if (!odpowiedz.wstrzymana)
                        bledy.prepend(QStringLiteral("frame X never went out"));
                    const RozkazWRamce r = RozkazModuluWRamce(x.ramka);
                    if (!bledy.isEmpty())
                        wynik.zle << QStringLiteral("%1, %2 of cell %3 (#%4) held, %5: %6")
                                         .arg(tryb, x.zapis ? QStringLiteral("write") : QStringLiteral("read"))
                                         .arg(r.komorka)
                                         .arg(x.wystapienie)
                                         .arg(kiedy == UwolnienieOdczytu::ZRamkaOdczytu
                                                  ? QStringLiteral("released with the next read, lost")
                                                  : QStringLiteral("released with the next read's resend"),
                                              bledy.join(QStringLiteral("; ")));
                }
            ++ziarno;
        }
    detail::PodlaczNormalnie(u);
    return wynik;
}

// That table's verdict: runs took place, the held reply met a read in some
// of them, and none went wrong.
inline void OczekujOdczytowBezFalszywegoSukcesu(const WynikTabeli& w, bool spotkane = true)
{
    EXPECT_GT(w.przebiegi, 0);
    if (spotkane) {
        EXPECT_GT(w.wewnatrzB, 0);
    }
    EXPECT_TRUE(w.zle.isEmpty()) << w.zle.size() << " of " << w.przebiegi << " runs went wrong:\n"
                                 << w.zle.join(QLatin1Char('\n')).toStdString();
}

} // namespace vx::test
