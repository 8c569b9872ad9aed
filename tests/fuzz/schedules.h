#pragma once
// The serial link over a schedule of line events, in virtual time.
//
// The far end is the simulated analyzer in its strict mode, truthful: every
// frame it hears is done when it is written, and its reply holds what it
// holds at that moment. The schedule (any bytes: the fuzzer's input) says,
// frame by frame, what the line does with that true reply: on time, late,
// split in two with a pause, held and sent with the next frame's reply,
// trickled byte by byte, dropped; a frame may also go unheard, or a write be
// refused by the module (it says so); and noise of 1 to 3 bytes may come at
// any time. The bytes of a reply are never changed and never cut short for
// good; a reply goes out twice only where the schedule allows copies
// (kKopie), the copy after it and before any later reply. The analyzer
// answers its frames in turn (a late reply makes the ones behind it late),
// each reply (a copy too) within kOknoOdpowiedziUs
// of its frame, so a reply arrives within the life of the answer the link
// owes for it (3 s) unless a chain of late ones pushed it past that: such a
// reply cannot be told from a frame's own (link/judge.h), and a run in which
// one came (LiniaWirtualna::pozaZyciem) counts no breach after it.
//
// The link, built with its real ticks on a clock that steps time itself, runs
// a fixed sequence of reads and writes in busy mode. After each operation the
// invariant is checked: a read that says it succeeded holds what the analyzer
// holds there; a write said written or confirmed is in the analyzer; a
// command said done was done by the analyzer; any failure is fine, except
// one that starts kRamkiDoRownowagi frames after the line's last fault (the
// link is back in step by then); a failed operation shows one box at most, a
// successful one none. An input ends where its bytes end: the frames after
// that are answered on time, so the empty input is the line without a
// fault. Its first byte
// names kinds of events it leaves out (ZakazZdarzen), so a search can look
// past a fault it keeps finding.
//
// link_fuzz.cpp feeds it the fuzzer's inputs (and aborts on a broken
// invariant); test_schedules.cpp runs the schedules kept in the tree.

#include "core/messages.h"
#include "core/state.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/ordercodes.h"
#include "link/port.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"
#include "tools/analyzer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vx::test {

inline constexpr int kPredkoscLinii = 38400;
// Ten bits a byte at 38400 baud.
inline constexpr qint64 kBajtUs = 260;
inline constexpr quint8 kAdresModuluHarmonogramu = 5;
// Ticks of the link as the program runs it.
inline constexpr int kTikOdpowiedziHarmonogramuMs = 100;
inline constexpr int kTikCzekaniaHarmonogramuMs = 50;
// Every byte of a reply arrives within this time after its frame was
// written: an answer later than the life of an owed answer (3 s) cannot be
// told from the frame's own (link/judge.h), and late answers seen in the
// field come within that.
inline constexpr qint64 kOknoOdpowiedziUs =
    qint64(link::kZycieDluguTikow) * kTikOdpowiedziHarmonogramuMs * 1000 * 5 / 6;
// A link that waits this long in virtual time, or this often without letting
// time pass, hangs.
inline constexpr qint64 kMaksCzasUs = qint64(3600) * 1000000;
inline constexpr int kMaksCzekanBezPostepu = 100000;
// Once the line is without a fault, an operation that starts this many
// frames later succeeds: the link is back in step by then.
inline constexpr int kRamkiDoRownowagi = 16;

inline QString Hex(const QByteArray& bajty) { return QString::fromLatin1(bajty.toHex(' ')).toUpper(); }

template <std::size_t N>
QString Hex(const std::array<quint8, N>& bajty)
{
    QByteArray b;
    for (const quint8 x : bajty)
        b.append(static_cast<char>(x));
    return Hex(b);
}

inline QString Ms(qint64 us) { return QString::number(double(us) / 1000.0, 'f', 3) + QStringLiteral(" ms"); }

// What happened, with virtual times, when a run asks for it.
class Dziennik {
public:
    explicit Dziennik(bool wlaczony) : m_wlaczony(wlaczony) {}
    bool wlaczony() const { return m_wlaczony; }
    void dodaj(qint64 us, const QString& tekst)
    {
        if (m_wlaczony)
            m_linie.append(Ms(us).rightJustified(14) + QStringLiteral("  ") + tekst);
    }
    const QStringList& linie() const { return m_linie; }

private:
    bool m_wlaczony;
    QStringList m_linie;
};

// The port of the virtual line: the bytes the line hands it wait in its
// input while it is open; what arrives while it is closed is lost.
class PortWirtualny : public link::Port {
public:
    using link::Port::Port;

    // The far end, called with every frame written.
    std::function<void(const QByteArray&)> poZapisie;
    std::function<void(const QString&)> zdarzenie; // opens and closes, for the log

    bool otworz(const QString& /*nazwa*/, const link::UstawieniaPortu& /*ustawienia*/) override
    {
        m_wejscie.clear();
        m_otwarty = true;
        if (zdarzenie)
            zdarzenie(QStringLiteral("port opened"));
        return true;
    }
    void zamknij() override
    {
        if (zdarzenie && m_otwarty)
            zdarzenie(QStringLiteral("port closed (%1 bytes waiting dropped)").arg(m_wejscie.size()));
        m_otwarty = false;
        m_wejscie.clear();
    }
    bool jestOtwarty() const override { return m_otwarty; }
    qint64 oczekujace() override { return m_otwarty ? m_wejscie.size() : 0; }
    QByteArray czytajWszystko() override
    {
        przeczytaj();
        return std::exchange(m_wejscie, QByteArray());
    }
    void odrzucWejscie() override
    {
        przeczytaj();
        m_wejscie.clear();
    }
    bool zapisz(const QByteArray& dane) override
    {
        if (!m_otwarty)
            return false;
        if (poZapisie)
            poZapisie(dane);
        return true;
    }

    // One byte off the line; false when the port was closed and it is lost.
    bool przyjmij(char bajt, bool szum)
    {
        if (!m_otwarty)
            return false;
        m_wejscie.append(bajt);
        m_szumWejscia.push_back(szum);
        return true;
    }

    // Whether any of the last n bytes the link took off the port was noise.
    bool szumWOstatnich(int n) const
    {
        const auto od = m_szumPrzeczytanych.size() - std::min<std::size_t>(std::size_t(std::max(n, 0)), m_szumPrzeczytanych.size());
        return std::any_of(m_szumPrzeczytanych.begin() + qsizetype(od), m_szumPrzeczytanych.end(), [](bool b) { return b; });
    }

private:
    // Bytes taken off the port keep their mark; a few hundred are enough.
    void przeczytaj()
    {
        m_szumPrzeczytanych.insert(m_szumPrzeczytanych.end(), m_szumWejscia.begin(), m_szumWejscia.end());
        m_szumWejscia.clear();
        if (m_szumPrzeczytanych.size() > 4096)
            m_szumPrzeczytanych.erase(m_szumPrzeczytanych.begin(), m_szumPrzeczytanych.end() - 1024);
    }

    bool m_otwarty = false;
    QByteArray m_wejscie;
    std::deque<bool> m_szumWejscia;       // noise or not, for each byte of the input
    std::deque<bool> m_szumPrzeczytanych; // the same for the bytes taken, oldest first
};

// The line from the analyzer to the port, and the clock the link waits on.
// Pieces of bytes are sent from their start times, one byte every kBajtUs,
// serially like a UART: the analyzer answers its frames in turn, so a reply
// goes out after the replies to earlier frames (a late one makes the ones
// behind it late), never between their bytes, and a piece due while earlier
// bytes still go out waits behind them. Noise is no reply: it comes at its
// time whenever the line is idle, also inside a reply's pause. A byte
// reaches the port at the end of its byte time. Waiting lets time pass up to
// the deadline or the next byte, whichever is first.
//
// With `wyprzedzanie` a reply that has not started yet may be overtaken by
// a later one due before it (as the simulator's own late replies are, each
// piece at its time); a reply that started holds the line until its last
// piece went out, pauses included. A reply may then come after the life of
// its answer (pozaZyciem).
class LiniaWirtualna : public link::ZegarLacza {
public:
    LiniaWirtualna(PortWirtualny& port, Dziennik& dziennik, bool wyprzedzanie = false)
        : m_port(port), m_dziennik(dziennik), m_wyprzedzanie(wyprzedzanie)
    {
    }

    qint64 teraz() override { return m_teraz; }

    bool czekaj(qint64 doUs) override
    {
        if (m_zawieszona)
            return false;
        const qint64 przed = m_teraz;
        const int dostarczone = m_dostarczone;
        if (doUs > m_teraz)
            m_teraz = std::min(doUs, nastepnyBajt());
        dostarczDo(m_teraz);
        if (m_teraz == przed && m_dostarczone == dostarczone) {
            if (++m_bezPostepu > kMaksCzekanBezPostepu)
                zawies(QStringLiteral("the link waited %1 times in a row without letting time pass (deadline %2)")
                           .arg(m_bezPostepu)
                           .arg(Ms(doUs)));
        } else {
            m_bezPostepu = 0;
        }
        if (m_teraz > kMaksCzasUs)
            zawies(QStringLiteral("the link waited past %1 of virtual time").arg(Ms(kMaksCzasUs)));
        return !m_zawieszona;
    }

    void obudz() override {}

    // A piece the far end starts sending at `odUs`, of reply `odpowiedz`
    // (kBezOdpowiedzi: noise); its number.
    // A reply's bytes arrive by `zycieDo`, the end of the life of the answer
    // its frame owes; one later is counted (pozaZyciem).
    static constexpr int kBezOdpowiedzi = -1;
    int nadaj(qint64 odUs, const QByteArray& bajty, const QString& opis, int odpowiedz = kBezOdpowiedzi,
              qint64 zycieDo = std::numeric_limits<qint64>::max())
    {
        if (bajty.isEmpty())
            return -1;
        const int nr = m_kolejnyNumer++;
        m_kolejka.push_back({std::max(odUs, m_teraz), nr, odpowiedz, zycieDo, bajty, opis});
        return nr;
    }
    // Replies whose last byte came after the life of their answer.
    int pozaZyciem() const { return m_pozaZyciem; }
    // Takes back a piece that has not started yet; its bytes, empty when
    // it started already (or is unknown).
    QByteArray cofnij(int nr)
    {
        for (auto it = m_kolejka.begin(); it != m_kolejka.end(); ++it)
            if (it->nr == nr) {
                QByteArray bajty = it->bajty;
                m_kolejka.erase(it);
                return bajty;
            }
        return {};
    }
    // The start of a piece that has not started yet.
    std::optional<qint64> startKawalka(int nr) const
    {
        for (const Kawalek& k : m_kolejka)
            if (k.nr == nr)
                return k.od;
        return std::nullopt;
    }

    bool zawieszona() const { return m_zawieszona; }
    const QString& powodZawieszenia() const { return m_powod; }

private:
    struct Kawalek {
        qint64 od = 0;
        int nr = 0;
        int odpowiedz = kBezOdpowiedzi;
        qint64 zycieDo = std::numeric_limits<qint64>::max();
        QByteArray bajty;
        QString opis;
    };

    void zawies(const QString& powod)
    {
        if (m_zawieszona)
            return;
        m_zawieszona = true;
        m_powod = powod;
        m_dziennik.dodaj(m_teraz, QStringLiteral("HANG: ") + powod);
    }

    static bool Wczesniej(const Kawalek& a, const Kawalek& b) { return a.od < b.od || (a.od == b.od && a.nr < b.nr); }

    // The piece that goes out next: the first piece of the earliest reply
    // (with overtaking: of the reply due first, or of the one holding the
    // line), or noise due before it.
    std::vector<Kawalek>::iterator pierwszy()
    {
        auto odpowiedz = m_kolejka.end();
        auto szum = m_kolejka.end();
        for (auto it = m_kolejka.begin(); it != m_kolejka.end(); ++it) {
            if (it->odpowiedz == kBezOdpowiedzi) {
                if (szum == m_kolejka.end() || Wczesniej(*it, *szum))
                    szum = it;
            } else if (m_wyprzedzanie) {
                if (m_trzyma != kBezOdpowiedzi && it->odpowiedz != m_trzyma)
                    continue;
                if (odpowiedz == m_kolejka.end() || Wczesniej(*it, *odpowiedz))
                    odpowiedz = it;
            } else if (odpowiedz == m_kolejka.end() || it->odpowiedz < odpowiedz->odpowiedz
                       || (it->odpowiedz == odpowiedz->odpowiedz && it->nr < odpowiedz->nr)) {
                odpowiedz = it;
            }
        }
        if (odpowiedz == m_kolejka.end())
            return szum;
        if (szum == m_kolejka.end())
            return odpowiedz;
        return szum->od < odpowiedz->od ? szum : odpowiedz;
    }

    qint64 nastepnyBajt()
    {
        if (!m_nadawany.bajty.isEmpty())
            return m_wolnaOd + kBajtUs;
        const auto it = pierwszy();
        if (it == m_kolejka.end())
            return std::numeric_limits<qint64>::max();
        return std::max(it->od, m_wolnaOd) + kBajtUs;
    }

    void dostarczDo(qint64 t)
    {
        while (nastepnyBajt() <= t) {
            if (m_nadawany.bajty.isEmpty()) {
                const auto it = pierwszy();
                m_nadawany = *it;
                m_kolejka.erase(it);
                m_wolnaOd = std::max(m_nadawany.od, m_wolnaOd);
                m_poczatekNadawania = m_wolnaOd + kBajtUs;
                m_utracone = 0;
                if (m_nadawany.odpowiedz != kBezOdpowiedzi) {
                    const int ta = m_nadawany.odpowiedz;
                    const bool reszta = std::any_of(m_kolejka.begin(), m_kolejka.end(),
                                                    [ta](const Kawalek& k) { return k.odpowiedz == ta; });
                    m_trzyma = reszta ? ta : kBezOdpowiedzi;
                }
            }
            const char bajt = m_nadawany.bajty.front();
            m_nadawany.bajty.remove(0, 1);
            m_wolnaOd += kBajtUs;
            ++m_dostarczone;
            if (!m_port.przyjmij(bajt, m_nadawany.odpowiedz == kBezOdpowiedzi))
                ++m_utracone;
            if (m_nadawany.bajty.isEmpty() && m_wolnaOd > m_nadawany.zycieDo) {
                ++m_pozaZyciem;
                m_dziennik.dodaj(m_wolnaOd, QStringLiteral("   line: %1 came after the life of its answer (%2)")
                                                .arg(m_nadawany.opis, Ms(m_nadawany.zycieDo)));
            }
            if (m_nadawany.bajty.isEmpty() && m_dziennik.wlaczony()) {
                QString tekst = QStringLiteral("   line: %1 arrived %2 .. %3")
                                    .arg(m_nadawany.opis, Ms(m_poczatekNadawania), Ms(m_wolnaOd));
                if (m_utracone > 0)
                    tekst += QStringLiteral(" (%1 bytes lost: port closed)").arg(m_utracone);
                m_dziennik.dodaj(m_wolnaOd, tekst);
            }
        }
    }

    PortWirtualny& m_port;
    Dziennik& m_dziennik;
    qint64 m_teraz = 0;
    std::vector<Kawalek> m_kolejka;
    bool m_wyprzedzanie;
    Kawalek m_nadawany;        // the piece going out now (its bytes still to send)
    int m_trzyma = kBezOdpowiedzi; // the reply that went out in part and holds the line
    qint64 m_wolnaOd = 0;      // the end of the last byte sent
    qint64 m_poczatekNadawania = 0;
    int m_utracone = 0;
    int m_kolejnyNumer = 0;
    int m_dostarczone = 0;
    int m_pozaZyciem = 0;
    int m_bezPostepu = 0;
    bool m_zawieszona = false;
    QString m_powod;
};

// The schedule's bytes, read in turn; 0 once they run out.
class WejscieHarmonogramu {
public:
    WejscieHarmonogramu(const quint8* dane, std::size_t rozmiar) : m_dane(dane), m_rozmiar(rozmiar) {}
    quint8 bajt() { return m_i < m_rozmiar ? m_dane[m_i++] : 0; }
    // Every byte read: from now on the line is without a fault.
    bool wyczerpane() const { return m_i >= m_rozmiar; }
    quint16 slowo()
    {
        const quint8 mlodszy = bajt();
        const quint8 starszy = bajt();
        return quint16(mlodszy | (starszy << 8));
    }
    quint32 slowo32()
    {
        const quint16 mlodsze = slowo();
        const quint16 starsze = slowo();
        return quint32(mlodsze) | (quint32(starsze) << 16);
    }

private:
    const quint8* m_dane;
    std::size_t m_rozmiar;
    std::size_t m_i = 0;
};

// What the line does with one frame's true reply.
enum class LosOdpowiedzi {
    NaCzas,      // after a short processing delay
    Spozniona,   // late, up to the window
    Rozcieta,    // split in two with a pause
    Wstrzymana,  // held, then sent in front of the next frame's reply
    Saczona,     // a pause between every byte
    Zgubiona,    // the reply is lost (the frame was done)
    NieUslyszana, // the frame is lost on its way: not done, nothing sent
    Odmowa,      // a whole-cell write the module refuses (its reply says so); else on time
};

inline QString NazwaLosu(LosOdpowiedzi los)
{
    switch (los) {
    case LosOdpowiedzi::NaCzas: return QStringLiteral("on time");
    case LosOdpowiedzi::Spozniona: return QStringLiteral("late");
    case LosOdpowiedzi::Rozcieta: return QStringLiteral("split");
    case LosOdpowiedzi::Wstrzymana: return QStringLiteral("held for the next reply");
    case LosOdpowiedzi::Saczona: return QStringLiteral("trickled");
    case LosOdpowiedzi::Zgubiona: return QStringLiteral("reply dropped");
    case LosOdpowiedzi::NieUslyszana: return QStringLiteral("frame unheard");
    case LosOdpowiedzi::Odmowa: return QStringLiteral("write refused");
    }
    return {};
}

struct ZdarzenieLinii {
    LosOdpowiedzi los = LosOdpowiedzi::NaCzas;
    qint64 opoznienieUs = 0; // from the frame's arrival to the reply's first piece
    int podzial = 0;         // split: bytes of the first part (taken modulo the length)
    qint64 przerwaUs = 0;    // split: the pause before the rest; trickled: between bytes
    QByteArray szum;         // noise bytes, if any
    qint64 szumPoUs = 0;     // noise: its start after the frame was written
    bool kopia = false;      // the reply goes out twice
    qint64 kopiaPoUs = 0;    // the copy: its start after the reply's last byte
};

// One frame's event from the schedule's bytes: a kind byte (its low four
// bits the kind, 8..15 on time; bit 4 noise; bit 5 a copy, where `kopie`)
// and the kind's parameters.
inline ZdarzenieLinii CzytajZdarzenie(WejscieHarmonogramu& we, bool kopie = false)
{
    ZdarzenieLinii z;
    const quint8 rodzaj = we.bajt();
    switch (rodzaj & 0x0F) {
    case 1: {
        z.los = LosOdpowiedzi::Spozniona;
        const quint16 v = we.slowo();
        z.opoznienieUs = 1000 + qint64(v) * 100;
        break;
    }
    case 2: {
        z.los = LosOdpowiedzi::Rozcieta;
        z.opoznienieUs = 1000;
        z.podzial = we.bajt();
        const quint16 v = we.slowo();
        z.przerwaUs = qint64(v) * 100;
        break;
    }
    case 3:
        z.los = LosOdpowiedzi::Wstrzymana;
        z.opoznienieUs = 1000;
        break;
    case 4: {
        z.los = LosOdpowiedzi::Saczona;
        z.opoznienieUs = 1000;
        const quint8 g = we.bajt();
        // Below the link's quiet guard (about 1 ms) and up to past a reply tick.
        z.przerwaUs = g < 128 ? qint64(g) * 20 : qint64(g - 128) * 1000;
        break;
    }
    case 5:
        z.los = LosOdpowiedzi::Zgubiona;
        break;
    case 6:
        z.los = LosOdpowiedzi::NieUslyszana;
        break;
    case 7:
        z.los = LosOdpowiedzi::Odmowa;
        z.opoznienieUs = 1000;
        break;
    default: {
        z.los = LosOdpowiedzi::NaCzas;
        const quint8 d = we.bajt();
        z.opoznienieUs = 200 + qint64(d) * 40;
        break;
    }
    }
    if (rodzaj & 0x10) {
        const int n = 1 + we.bajt() % 3;
        for (int i = 0; i < n; ++i)
            z.szum.append(static_cast<char>(we.bajt()));
        const quint16 v = we.slowo();
        z.szumPoUs = qint64(v) * 100;
    }
    if (kopie && (rodzaj & 0x20)) {
        z.kopia = true;
        z.kopiaPoUs = qint64(we.slowo()) * 100;
    }
    return z;
}

// Kinds of line events a schedule leaves out (its first byte), so a search
// can look past a kind of fault it keeps finding. A kind left out is read as
// usual and happens on time (noise: does not come).
enum ZakazZdarzen : quint8 {
    kBezSzumu = 0x01,
    kBezPrzerwWOdpowiedzi = 0x02, // split and trickled replies
    kBezStrat = 0x04,             // dropped replies and unheard frames
    kBezWstrzymanych = 0x08,
    kBezSpoznionych = 0x10,
    kBezOdmow = 0x20,
    // Not a kind left out: once the line let a later reply overtake one that
    // had not started (LiniaWirtualna). The analyzer answers in order, and
    // the link relies on that (link/judge.h): the bit is read and does nothing.
    kWyprzedzanie = 0x40,
    // Not a kind left out either: bit 5 of a kind byte sends the reply twice
    // (schedules kept before copies came read as they did).
    kKopie = 0x80,
};

inline bool Zakazane(LosOdpowiedzi los, quint8 zakazy)
{
    switch (los) {
    case LosOdpowiedzi::Rozcieta:
    case LosOdpowiedzi::Saczona:
        return zakazy & kBezPrzerwWOdpowiedzi;
    case LosOdpowiedzi::Zgubiona:
    case LosOdpowiedzi::NieUslyszana:
        return zakazy & kBezStrat;
    case LosOdpowiedzi::Wstrzymana:
        return zakazy & kBezWstrzymanych;
    case LosOdpowiedzi::Spozniona:
        return zakazy & kBezSpoznionych;
    case LosOdpowiedzi::Odmowa:
        return zakazy & kBezOdmow;
    case LosOdpowiedzi::NaCzas:
        break;
    }
    return false;
}

// The same with the kinds the schedule leaves out taken away.
inline ZdarzenieLinii CzytajZdarzenie(WejscieHarmonogramu& we, quint8 zakazy)
{
    ZdarzenieLinii z = CzytajZdarzenie(we, (zakazy & kKopie) != 0);
    if (Zakazane(z.los, zakazy)) {
        z.los = LosOdpowiedzi::NaCzas;
        z.opoznienieUs = 1000;
    }
    if (zakazy & kBezSzumu)
        z.szum.clear();
    return z;
}

// The analyzer at the far end of the line: does every frame it hears when it
// is written and hands its true reply to the line as the schedule says.
class DalekiKoniec {
public:
    DalekiKoniec(sim::Analizator& analizator, LiniaWirtualna& linia, WejscieHarmonogramu& we, quint8 zakazy,
                 Dziennik& dziennik)
        : m_analizator(analizator), m_linia(linia), m_we(we), m_zakazy(zakazy), m_dziennik(dziennik)
    {
    }

    void ramka(const QByteArray& zapisane)
    {
        const int nr = m_ramki++;
        const qint64 teraz = m_linia.teraz();
        // Noise due seconds after its frame is a fault of the line when it comes.
        if (m_bezUsterekOd < 0 && m_we.wyczerpane() && teraz >= m_szumDo)
            m_bezUsterekOd = nr;
        const ZdarzenieLinii z = CzytajZdarzenie(m_we, m_zakazy);
        // The frame has reached the analyzer once its bytes went out.
        const qint64 odebrana = teraz + zapisane.size() * kBajtUs;
        const qint64 okno = teraz + kOknoOdpowiedziUs; // the reply's last byte by then
        const qint64 zycie = teraz + qint64(link::kZycieDluguTikow) * kTikOdpowiedziHarmonogramuMs * 1000;
        QByteArray odp;
        if (z.los != LosOdpowiedzi::NieUslyszana) {
            if (z.los == LosOdpowiedzi::Odmowa) {
                sim::Usterka u;
                u.rodzaj = sim::RodzajUsterki::ZapisNieprzyjety;
                u.ramka = m_analizator.liczbaRamek();
                u.ileRozkazow = 1;
                m_analizator.usterkiLinii.push_back(u);
            }
            odp = m_analizator.odpowiedz(zapisane, kPredkoscLinii).calosc();
            m_analizator.usterkiLinii.clear();
        }
        const QString nazwa = QStringLiteral("reply #%1").arg(nr);
        if (m_dziennik.wlaczony()) {
            QString opis = QStringLiteral("frame #%1 written: %2 -> %3; line: %4")
                               .arg(nr)
                               .arg(Hex(zapisane), odp.isEmpty() ? QStringLiteral("(no reply)") : Hex(odp),
                                    NazwaLosu(z.los));
            if (z.los == LosOdpowiedzi::Spozniona || z.los == LosOdpowiedzi::NaCzas)
                opis += QStringLiteral(" after %1").arg(Ms(z.opoznienieUs));
            if (z.los == LosOdpowiedzi::Rozcieta)
                opis += QStringLiteral(", part 1: %1 bytes, pause %2").arg(z.podzial).arg(Ms(z.przerwaUs));
            if (z.los == LosOdpowiedzi::Saczona)
                opis += QStringLiteral(", %1 between bytes").arg(Ms(z.przerwaUs));
            if (z.kopia)
                opis += QStringLiteral(", sent twice (the copy %1 after it)").arg(Ms(z.kopiaPoUs));
            m_dziennik.dodaj(teraz, opis);
        }

        // What the line sends for this frame, as pieces with their starts.
        struct Plan {
            qint64 od;
            QByteArray bajty;
            QString opis;
            qint64 zycieDo;
        };
        std::vector<Plan> plan;
        const qint64 start = std::min(odebrana + z.opoznienieUs, okno - odp.size() * kBajtUs);
        switch (z.los) {
        case LosOdpowiedzi::NaCzas:
        case LosOdpowiedzi::Odmowa:
        case LosOdpowiedzi::Spozniona:
            plan.push_back({start, odp, nazwa, zycie});
            break;
        case LosOdpowiedzi::Rozcieta:
            if (odp.size() < 2) {
                plan.push_back({start, odp, nazwa, zycie});
            } else {
                const int k = 1 + z.podzial % int(odp.size() - 1);
                const qint64 reszta = std::min(start + k * kBajtUs + z.przerwaUs, okno - (odp.size() - k) * kBajtUs);
                plan.push_back({start, odp.left(k), nazwa + QStringLiteral(" part 1"), zycie});
                plan.push_back({reszta, odp.mid(k), nazwa + QStringLiteral(" part 2"), zycie});
            }
            break;
        case LosOdpowiedzi::Saczona: {
            const qint64 n = std::max<qint64>(odp.size(), 1);
            const qint64 przerwa = std::min(z.przerwaUs, std::max<qint64>(0, (okno - start) / n - kBajtUs));
            for (int i = 0; i < odp.size(); ++i)
                plan.push_back({start + i * (kBajtUs + przerwa), odp.mid(i, 1),
                                nazwa + QStringLiteral(" byte %1").arg(i), zycie});
            break;
        }
        case LosOdpowiedzi::Wstrzymana:
        case LosOdpowiedzi::Zgubiona:
        case LosOdpowiedzi::NieUslyszana:
            break;
        }
        // The copy after the reply's last byte, within the window where it can.
        if (z.kopia && !plan.empty()) {
            const qint64 koniec = plan.back().od + plan.back().bajty.size() * kBajtUs;
            const qint64 od = std::max(koniec, std::min(koniec + z.kopiaPoUs, okno - odp.size() * kBajtUs));
            plan.push_back({od, odp, nazwa + QStringLiteral(" copy"), zycie});
        }

        // A reply held before goes out in front of this frame's own, in one
        // piece, or alone now when this frame sends none (at its window at
        // the latest, where it already waits).
        if (m_wstrzymana) {
            const std::optional<qint64> doKiedy = m_linia.startKawalka(m_wstrzymana->kawalek);
            if (doKiedy) {
                if (!plan.empty() && plan.front().od <= *doKiedy) {
                    const QByteArray bajty = m_linia.cofnij(m_wstrzymana->kawalek);
                    plan.front().bajty.prepend(bajty);
                    plan.front().opis.prepend(m_wstrzymana->opis + QStringLiteral(" + "));
                    plan.front().zycieDo = std::min(plan.front().zycieDo, m_wstrzymana->zycieDo);
                    m_wstrzymana.reset();
                } else if (z.los != LosOdpowiedzi::Wstrzymana && plan.empty()) {
                    const QByteArray bajty = m_linia.cofnij(m_wstrzymana->kawalek);
                    m_linia.nadaj(std::min(*doKiedy, odebrana + 1000), bajty, m_wstrzymana->opis, m_wstrzymana->odpowiedz,
                                  m_wstrzymana->zycieDo);
                    m_wstrzymana.reset();
                }
            } else {
                m_wstrzymana.reset(); // its window came: it went out alone
            }
        }
        if (z.los == LosOdpowiedzi::Wstrzymana && !odp.isEmpty()) {
            // Waits for the next frame, at its window at the latest; held
            // replies before it go with it.
            QByteArray bajty = odp;
            QString opis = nazwa;
            qint64 od = okno - odp.size() * kBajtUs;
            qint64 zycieDo = zycie;
            int odpowiedz = nr;
            if (m_wstrzymana) {
                od = std::min(od, *m_linia.startKawalka(m_wstrzymana->kawalek));
                bajty.prepend(m_linia.cofnij(m_wstrzymana->kawalek));
                opis.prepend(m_wstrzymana->opis + QStringLiteral(" + "));
                zycieDo = m_wstrzymana->zycieDo;
                odpowiedz = m_wstrzymana->odpowiedz;
            }
            m_wstrzymana = Wstrzymana{m_linia.nadaj(od, bajty, opis + QStringLiteral(" (held)"), odpowiedz, zycieDo),
                                      odpowiedz, opis, zycieDo};
        }
        for (const Plan& p : plan)
            m_linia.nadaj(p.od, p.bajty, p.opis, nr, p.zycieDo);
        if (!z.szum.isEmpty()) {
            m_szumDo = std::max(m_szumDo, teraz + z.szumPoUs);
            m_linia.nadaj(teraz + z.szumPoUs, z.szum, QStringLiteral("noise %1 (with frame #%2)").arg(Hex(z.szum)).arg(nr));
            m_dziennik.dodaj(teraz, QStringLiteral("   noise %1 due at %2").arg(Hex(z.szum), Ms(teraz + z.szumPoUs)));
        }
    }

    int ramki() const { return m_ramki; }
    // The first frame the line answered without a fault (the schedule had
    // run out, every noise had come); -1 while it has not.
    int bezUsterekOd() const { return m_bezUsterekOd; }

private:
    struct Wstrzymana {
        int kawalek = -1; // its piece, waiting at its window
        int odpowiedz = 0;
        QString opis;
        qint64 zycieDo = 0;
    };

    sim::Analizator& m_analizator;
    LiniaWirtualna& m_linia;
    WejscieHarmonogramu& m_we;
    quint8 m_zakazy;
    Dziennik& m_dziennik;
    std::optional<Wstrzymana> m_wstrzymana;
    int m_ramki = 0;
    int m_bezUsterekOd = -1;
    qint64 m_szumDo = 0; // when the last noise scheduled comes
};

// Counts the boxes the link shows.
class LicznikPudelek : public core::UslugaKomunikatow {
public:
    LicznikPudelek() : m_poprzednia(core::UstawUslugeKomunikatow(this)) {}
    ~LicznikPudelek() override { core::UstawUslugeKomunikatow(m_poprzednia); }
    LicznikPudelek(const LicznikPudelek&) = delete;
    LicznikPudelek& operator=(const LicznikPudelek&) = delete;

    core::Odpowiedz pokaz(const core::Komunikat& k) override
    {
        teksty.append(k.tytul + QStringLiteral(": ") + QString(k.tekst).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return core::PierwszyPrzycisk(k.przyciski);
    }
    QStringList teksty;

private:
    core::UslugaKomunikatow* m_poprzednia;
};

// The link's own trace, into the log, with the answers its judge holds
// owed after each judgement (exchange: length, end of life).
class SledzenieDoDziennika : public link::OdbiorcaSledzenia {
public:
    SledzenieDoDziennika(Dziennik& dziennik, LiniaWirtualna& linia, PortWirtualny& port)
        : m_dziennik(dziennik), m_linia(linia), m_port(port)
    {
    }
    const link::Lacze* lacze = nullptr;
    // Answers taken as their frame's own, or counted to bring the line in
    // step with a module, that held noise: noise that makes up an answer's
    // count where the frame's own is not there whole cannot be told apart
    // (link/judge.h).
    int szumWOdpowiedzi = 0;

    void nadano(const QByteArray& ramka) override
    {
        m_szumWymian.push_back(false);
        if (m_szumWymian.size() > 256)
            m_szumWymian.pop_front();
        if (!m_dziennik.wlaczony())
            return;
        m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   link: sent %1 (exchange %2)").arg(Hex(ramka)).arg(++m_wymiany));
    }
    void odebrano(int liczba, const QByteArray& bajty) override
    {
        // A round that brings the line in step counts a muddled input too,
        // with the rest drained before its quiet, where they are whole
        // answers: noise among those bytes is marked as well.
        const qsizetype liczone = link::stan.odpowiedzMetna ? link::stan.gWejscie.size() : liczba;
        if (!m_szumWymian.empty() && m_port.szumWOstatnich(int(liczone)))
            m_szumWymian.back() = true;
        if (link::stan.odpowiedzPewna && m_port.szumWOstatnich(liczba)) {
            ++szumWOdpowiedzi;
            m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   line: noise in the answer taken"));
        }
        if (!m_dziennik.wlaczony())
            return;
        m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   link: reply taken %1 (%2 bytes waiting), proven %3, muddled %4, others %5")
                                              .arg(Hex(bajty))
                                              .arg(liczba)
                                              .arg(int(link::stan.odpowiedzPewna))
                                              .arg(int(link::stan.odpowiedzMetna))
                                              .arg(link::stan.obceOdpowiedzi));
        dlugi();
    }
    void odrzucono(const QByteArray& bajty) override
    {
        if (!m_dziennik.wlaczony())
            return;
        m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   link: dropped %1").arg(Hex(bajty)));
        dlugi();
    }
    void zrownano(int wymiany) override
    {
        const auto od = m_szumWymian.end() - std::min<qsizetype>(std::max(wymiany, 0), qsizetype(m_szumWymian.size()));
        const bool szum = std::any_of(od, m_szumWymian.end(), [](bool b) { return b; });
        if (szum)
            ++szumWOdpowiedzi;
        m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   link: in step with the module by the answers of %1 exchanges%2")
                                              .arg(wymiany)
                                              .arg(szum ? QStringLiteral(" (noise in one of them)") : QString()));
    }

private:
    void dlugi()
    {
        if (!lacze)
            return;
        QStringList d;
        for (const link::Sedzia::Dlug& dlug : lacze->sedzia().dlugi())
            d.append(QStringLiteral("%1:%2B<%3%4%5%6")
                         .arg(dlug.wymiana)
                         .arg(dlug.dlugosc)
                         .arg(Ms(dlug.smierc), dlug.znane.isEmpty() ? QString() : QStringLiteral(" known"),
                              dlug.dotkniety ? QStringLiteral(" touched") : QString(),
                              dlug.cien ? QStringLiteral(" possible") : QString()));
        m_dziennik.dodaj(m_linia.teraz(), QStringLiteral("   judge: owed ") + (d.isEmpty() ? QStringLiteral("nothing") : d.join(QStringLiteral(", "))));
    }

    Dziennik& m_dziennik;
    LiniaWirtualna& m_linia;
    PortWirtualny& m_port;
    int m_wymiany = 0;
    std::deque<bool> m_szumWymian; // noise in a whole input taken, for each exchange, the latest
};

struct WynikHarmonogramu {
    QString blad;        // empty: the invariant held
    QStringList dziennik; // when asked for
    int operacje = 0;
    int udane = 0;
    int ramki = 0;
    int pudelka = 0;
    int pozaZyciem = 0; // replies later than the life of their answer
    qint64 czasUs = 0;
};

// The analyzer as the sequence starts: module 5 behind the CPU with cells of
// which some hold the same bytes, a RAM area and two CPU banks.
inline constexpr sim::KomorkaEE kKomorkaA{0x11, 0x22, 0x33, 0x44};
inline constexpr sim::KomorkaEE kKomorkaB{0x55, 0x66, 0x77, 0x88};
inline constexpr sim::KomorkaEE kKomorkaZapisuA2{0x01, link::kZnacznikNieprzyjetegoZapisu, 0x03, 0x04};

inline void UstawAnalizatorHarmonogramu(sim::Analizator& analizator, quint32 ziarno)
{
    sim::Modul m;
    m.typ = 0x21;
    m.wersjaGlowna = 3;
    m.wersjaPodrzedna = 7;
    m.gaz = 2;
    m.ustawKomorke(10, kKomorkaA);
    m.ustawKomorke(11, kKomorkaA);
    m.ustawKomorke(12, kKomorkaB);
    m.ustawKomorke(21, sim::KomorkaEE{0x99, 0x99, 0x99, 0x99});
    QByteArray ram;
    for (int i = 0; i < 32; ++i)
        ram.append(static_cast<char>(0x30 + 7 * i));
    m.zapiszRam(link::kObszarRAM, 0, ram);
    analizator.wstawModul(kAdresModuluHarmonogramu, m);
    // As the connect listed it.
    link::stan.gModuly[kAdresModuluHarmonogramu] = {m.typ, m.gaz};
    QByteArray bank9;
    QByteArray bank10;
    for (int i = 0; i < 16; ++i) {
        bank9.append(static_cast<char>(0x90 + i));
        bank10.append(static_cast<char>(0xA0 + 3 * i));
    }
    analizator.cpu.zapisz(9, 0, bank9);
    analizator.cpu.zapisz(10, 0, bank10);
    analizator.UstawTrybScisly(true, ziarno);
}

// One operation's outcome: said success, and a value or confirmation the
// analyzer does not back (empty when none).
struct OcenaOperacji {
    bool udana = false;
    QString falsz;
};

namespace harmonogram {

inline QByteArray Bajty(const sim::KomorkaEE& k)
{
    QByteArray b;
    for (const quint8 x : k)
        b.append(static_cast<char>(x));
    return b;
}

inline QByteArray Slowo()
{
    QByteArray b;
    for (int i = 1; i <= 4; ++i)
        b.append(static_cast<char>(link::stan.gSlowoEE[i]));
    return b;
}

inline OcenaOperacji Identyfikacja(sim::Analizator& a)
{
    link::CzytajIdentyfikacje();
    OcenaOperacji o{link::OstatniaWymianaUdana(), {}};
    const sim::Modul& m = *a.modul(kAdresModuluHarmonogramu);
    const std::array<quint8, 4> prawda{m.typ, m.wersjaGlowna, m.wersjaPodrzedna, m.gaz};
    const std::array<quint8, 4> wziete{link::stan.gOdp[1], link::stan.gOdp[2], link::stan.gOdp[3], link::stan.gOdp[4]};
    if (o.udana && wziete != prawda)
        o.falsz = QStringLiteral("identification read as %1, the module is %2").arg(Hex(wziete), Hex(prawda));
    return o;
}

inline OcenaOperacji CzytajKomorke(sim::Analizator& a, int komorka)
{
    link::CzytajEE(komorka);
    OcenaOperacji o{link::OstatniaWymianaUdana(), {}};
    const QByteArray prawda = Bajty(a.modul(kAdresModuluHarmonogramu)->komorka(komorka));
    if (o.udana && Slowo() != prawda)
        o.falsz = QStringLiteral("cell %1 read as %2, the module holds %3").arg(komorka).arg(Hex(Slowo()), Hex(prawda));
    return o;
}

inline OcenaOperacji Zapis(sim::Analizator& a, int komorka, const sim::KomorkaEE& b, bool zEchem)
{
    OcenaOperacji o;
    o.udana = zEchem ? link::ZapiszSlowoEEZEchem(komorka, b[0], b[1], b[2], b[3])
                     : link::ZapiszIZweryfikujSlowoEE(komorka, b[0], b[1], b[2], b[3]);
    const sim::KomorkaEE prawda = a.modul(kAdresModuluHarmonogramu)->komorka(komorka);
    if (o.udana && prawda != b)
        o.falsz = QStringLiteral("cell %1 said written with %2, the module holds %3")
                      .arg(komorka)
                      .arg(Hex(Bajty(b)), Hex(Bajty(prawda)));
    return o;
}

inline OcenaOperacji CzytajRam(sim::Analizator& a, int adres)
{
    const bool udana = link::WymianaRozkazu(kAdresModuluHarmonogramu, link::kRozkazOdczytuEE,
                                            {adres & 0xFF, adres >> 8, link::kObszarRAM, 0, 0, 0}, 9);
    OcenaOperacji o{udana || link::OstatniaWymianaUdana(), {}};
    QByteArray wziete;
    for (int i = 1; i <= 6; ++i)
        wziete.append(static_cast<char>(link::stan.gOdp[i]));
    const QByteArray prawda = a.modul(kAdresModuluHarmonogramu)->czytajRam(link::kObszarRAM, adres, 6);
    if (o.udana && wziete != prawda)
        o.falsz = QStringLiteral("RAM at %1 read as %2, the module holds %3").arg(adres).arg(Hex(wziete), Hex(prawda));
    return o;
}

inline OcenaOperacji CzytajBank(sim::Analizator& a, int bank)
{
    const bool udana = link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {bank, 1, 0, 0}, 16);
    OcenaOperacji o{udana || link::OstatniaWymianaUdana(), {}};
    QByteArray wziete;
    for (int i = 0; i < 16; ++i)
        wziete.append(static_cast<char>(link::stan.gBuforRX[i]));
    const QByteArray prawda = a.cpu.czytaj(bank, 0, 16);
    if (o.udana && wziete != prawda)
        o.falsz = QStringLiteral("CPU bank %1 read as %2, it holds %3").arg(bank).arg(Hex(wziete), Hex(prawda));
    return o;
}

// Module order 5 (zeroing), a command without a read-back: reported done
// only when the analyzer did it.
inline OcenaOperacji Zerowanie(sim::Analizator& a, quint8 kanal, qint32 wartosc)
{
    // The module's own seven bytes: code, channel, the value low and high.
    QByteArray rozkaz(7, '\0');
    rozkaz[0] = static_cast<char>(link::kRozkazZerowania);
    rozkaz[1] = static_cast<char>(kanal);
    rozkaz[2] = static_cast<char>(wartosc & 0xFF);
    rozkaz[3] = static_cast<char>((wartosc >> 8) & 0xFF);
    const int wykonane = a.ileWykonano(kAdresModuluHarmonogramu, rozkaz);
    link::Rozkaz5(kanal, wartosc);
    OcenaOperacji o{link::OstatniaWymianaUdana(), {}};
    if (o.udana && a.ileWykonano(kAdresModuluHarmonogramu, rozkaz) == wykonane)
        o.falsz = QStringLiteral("channel %1 reported zeroed, the analyzer never did it").arg(kanal);
    return o;
}

// A connect: the CPU, then slots 1 to 11, where only module 5 answers, behind
// four silent slots whose answers stay owed. Said done when module 5 is
// listed; a slot listed with another module, or one where none is, is a
// value the analyzer does not back.
inline OcenaOperacji Polaczenie(sim::Analizator& a)
{
    link::Polacz();
    OcenaOperacji o{!link::stan.gOffLine, {}};
    for (int adres = 1; adres <= 11; ++adres) {
        const sim::Modul* m = a.modul(adres);
        const std::array<quint8, 2> wpis = link::stan.gModuly[std::size_t(adres)];
        const std::array<quint8, 2> prawda = m ? std::array<quint8, 2>{m->typ, m->gaz} : std::array<quint8, 2>{255, 255};
        if (wpis[0] == 255 && m)
            o.udana = false;
        else if (wpis != prawda && o.falsz.isEmpty())
            o.falsz = QStringLiteral("slot %1 listed as %2, it holds %3")
                          .arg(adres)
                          .arg(Hex(wpis), Hex(prawda));
    }
    return o;
}

// A connect with a second module, in slot 8, behind silent slots too: each
// is proven by agreeing identifications while the scan goes on. Judged as a
// connect.
inline OcenaOperacji PolaczenieZDwomaModulami(sim::Analizator& a)
{
    if (!a.modul(8)) {
        sim::Modul m;
        m.typ = 24;
        m.gaz = 8;
        a.wstawModul(8, m);
    }
    return Polaczenie(a);
}

// A connect with a module in slot 6 alike to slot 5's (type, version and
// gas): slot 6's round counts slot 5's identifications, still waiting for
// their quiet, as holding those very bytes. Judged as a connect.
inline OcenaOperacji PolaczenieZBliznietami(sim::Analizator& a)
{
    if (!a.modul(6)) {
        const sim::Modul* piaty = a.modul(kAdresModuluHarmonogramu);
        sim::Modul m;
        m.typ = piaty->typ;
        m.wersjaGlowna = piaty->wersjaGlowna;
        m.wersjaPodrzedna = piaty->wersjaPodrzedna;
        m.gaz = piaty->gaz;
        a.wstawModul(6, m);
    }
    return Polaczenie(a);
}

// A pass as a whole-image write runs it: cells written by echo, then every
// one read back with cells of the same bytes, confirmed at its end. Said
// done when every value read back stands; a value standing that the module
// does not hold is false.
inline OcenaOperacji PrzebiegObrazuWCiszy(sim::Analizator& a)
{
    link::ZapiszSlowoEEZEchem(24, kKomorkaA[0], kKomorkaA[1], kKomorkaA[2], kKomorkaA[3]);
    link::ZapiszSlowoEEZEchem(25, kKomorkaB[0], kKomorkaB[1], kKomorkaB[2], kKomorkaB[3]);
    link::PotwierdzenieOdczytow potwierdzenie;
    const auto czytaj = [](int komorka, QByteArray& bajty) {
        link::CzytajEE(komorka);
        bajty = Slowo();
        return link::OstatniaWymianaUdana();
    };
    const QList<int> komorki{24, 25, 10, 11, 12};
    for (const int komorka : komorki) {
        QByteArray bajty;
        if (!czytaj(komorka, bajty))
            break;
        potwierdzenie.Odczytano(komorka, bajty);
    }
    OcenaOperacji o;
    o.udana = potwierdzenie.Potwierdz(czytaj) && potwierdzenie.niepotwierdzone().isEmpty();
    for (const int komorka : komorki) {
        const QByteArray prawda = Bajty(a.modul(kAdresModuluHarmonogramu)->komorka(komorka));
        const std::optional<QByteArray> stoi = potwierdzenie.stojaca(komorka);
        if (stoi && *stoi != prawda && o.falsz.isEmpty())
            o.falsz = QStringLiteral("cell %1 confirmed as %2, the module holds %3")
                          .arg(komorka)
                          .arg(Hex(*stoi), Hex(prawda));
    }
    // Read back whole, the pass stands only where every cell did.
    for (const int komorka : komorki)
        o.udana = o.udana && potwierdzenie.stojaca(komorka).has_value();
    return o;
}

inline OcenaOperacji PrzebiegObrazu(sim::Analizator& a)
{
    link::ZebraneBledy bledy;
    OcenaOperacji o;
    {
        // One box for the pass, as the image window shows it.
        const link::CichaPraca cicha;
        o = PrzebiegObrazuWCiszy(a);
        bledy = cicha.bledy();
    }
    if (!o.udana)
        link::PokazPudelko(bledy);
    return o;
}

// A CPU memory save as the configuration windows make it: order 4 byte by
// byte into bank 9, the CPU brought in step after each, and the block read
// back, kept only once the bytes after its answer agree (as the save's
// read-back is). Said written only when the CPU holds the bytes; the
// read-back's value is the bank's.
inline OcenaOperacji ZapisCPU(sim::Analizator& a, int bank)
{
    const QByteArray zapisywane = QByteArray::fromHex("5a0fa55a");
    QByteArray wziete;
    const auto zapisz = [&] {
        for (int i = 0; i < zapisywane.size(); ++i) {
            if (!link::WymianaRozkazu(0, link::kRozkazZapisuBajtu, {bank, i, 0, quint8(zapisywane.at(i))}, 1)
                || link::stan.gOffLine || (!link::ZrownajZCPU() && link::stan.gOffLine))
                return false;
        }
        const std::optional<QByteArray> blok = link::OdczytPotwierdzony([bank](QByteArray& b) {
            if (!link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {bank, 1, 0, 0}, 16))
                return false;
            b.clear();
            for (int i = 0; i < 16; ++i)
                b.append(static_cast<char>(link::stan.gBuforRX[i]));
            return true;
        });
        if (blok)
            wziete = *blok;
        return blok.has_value();
    };
    // One box for the save, as its window shows it.
    bool udana = false;
    link::ZebraneBledy bledy;
    {
        const link::CichaPraca cicha;
        udana = zapisz();
        bledy = cicha.bledy();
    }
    OcenaOperacji o{udana && wziete.startsWith(zapisywane), {}};
    if (!o.udana)
        link::PokazPudelko(bledy);
    const QByteArray prawda = a.cpu.czytaj(bank, 0, 16);
    if (udana && wziete != prawda)
        o.falsz = QStringLiteral("CPU bank %1 read back as %2, it holds %3").arg(bank).arg(Hex(wziete), Hex(prawda));
    else if (o.udana && !prawda.startsWith(zapisywane))
        o.falsz = QStringLiteral("CPU bank %1 said written with %2, it holds %3")
                      .arg(bank)
                      .arg(Hex(zapisywane), Hex(prawda));
    return o;
}

struct Krok {
    const char* opis;
    std::function<OcenaOperacji(sim::Analizator&)> wykonaj;
};

// The fixed sequence: reads of cells that hold the same bytes, a cell read
// before and after a write, whole-cell writes of the same bytes confirmed by
// echo, a verified write whose read-back looks like an earlier read, a write
// whose echo cannot tell (b1 0xA2), two RAM reads and two CPU reads, a
// command without a read-back and a read after it, a connect, an image pass,
// a connect with a second module and at the end a CPU memory save.
inline const std::vector<Krok>& Sekwencja()
{
    static const std::vector<Krok> kroki = {
        {"identification", [](sim::Analizator& a) { return Identyfikacja(a); }},
        {"read cell 10", [](sim::Analizator& a) { return CzytajKomorke(a, 10); }},
        {"read cell 11 (as cell 10)", [](sim::Analizator& a) { return CzytajKomorke(a, 11); }},
        {"read cell 20", [](sim::Analizator& a) { return CzytajKomorke(a, 20); }},
        {"write cell 20 by echo", [](sim::Analizator& a) { return Zapis(a, 20, kKomorkaA, true); }},
        {"write cell 21 by echo (same bytes)", [](sim::Analizator& a) { return Zapis(a, 21, kKomorkaA, true); }},
        {"read cell 20 again", [](sim::Analizator& a) { return CzytajKomorke(a, 20); }},
        {"read cell 12", [](sim::Analizator& a) { return CzytajKomorke(a, 12); }},
        {"write cell 22 verified (as cell 12)", [](sim::Analizator& a) { return Zapis(a, 22, kKomorkaB, false); }},
        {"write cell 23 by echo (b1 0xA2)", [](sim::Analizator& a) { return Zapis(a, 23, kKomorkaZapisuA2, true); }},
        {"read RAM at 0", [](sim::Analizator& a) { return CzytajRam(a, 0); }},
        {"read RAM at 16", [](sim::Analizator& a) { return CzytajRam(a, 16); }},
        {"read CPU bank 9", [](sim::Analizator& a) { return CzytajBank(a, 9); }},
        {"read CPU bank 10", [](sim::Analizator& a) { return CzytajBank(a, 10); }},
        {"read cell 21", [](sim::Analizator& a) { return CzytajKomorke(a, 21); }},
        {"write cell 10 verified (as cell 12)", [](sim::Analizator& a) { return Zapis(a, 10, kKomorkaB, false); }},
        {"read cell 10 again", [](sim::Analizator& a) { return CzytajKomorke(a, 10); }},
        {"identification again", [](sim::Analizator& a) { return Identyfikacja(a); }},
        {"zero channel 1 (a command)", [](sim::Analizator& a) { return Zerowanie(a, 1, 1234); }},
        {"read cell 12 again", [](sim::Analizator& a) { return CzytajKomorke(a, 12); }},
        {"connect (module 5 behind four silent slots)", [](sim::Analizator& a) { return Polaczenie(a); }},
        {"image pass: cells 24-25 by echo, read back and confirmed",
         [](sim::Analizator& a) { return PrzebiegObrazu(a); }},
        {"connect (modules 5 and 8 behind silent slots)",
         [](sim::Analizator& a) { return PolaczenieZDwomaModulami(a); }},
        {"CPU save: bank 9 byte by byte, in step after each, read back",
         [](sim::Analizator& a) { return ZapisCPU(a, 9); }},
        {"connect (modules 5 and 6 alike, and 8, behind silent slots)",
         [](sim::Analizator& a) { return PolaczenieZBliznietami(a); }},
    };
    return kroki;
}

} // namespace harmonogram

// Runs the sequence over the schedule `dane` (the kinds of events it leaves
// out, 4 bytes of the strict mode's seed, then the frames' events) and checks the invariant after each
// operation; stops at the first breach. With `zDziennikiem` the log tells
// every frame, line event, piece delivered and reply taken.
inline WynikHarmonogramu PrzebiegHarmonogramu(const quint8* dane, std::size_t rozmiar, bool zDziennikiem = false)
{
    WynikHarmonogramu wynik;
    WejscieHarmonogramu we(dane, rozmiar);
    const quint8 zakazy = we.bajt();
    const quint32 ziarno = we.slowo32();

    // The link's and the core's globals for the run, put back after it.
    link::Resetuj();
    const bool zajety = core::stan.gZajety;
    const QString portCOM = core::stan.gPortCOM;
    const QString ustawienia = core::stan.gUstawieniaPortu;
    const double predkosc = core::stan.gPredkosc;
    core::stan.gZajety = true;
    core::stan.gPortCOM = QStringLiteral("/dev/ttyVIRTUAL");
    core::stan.gUstawieniaPortu = QStringLiteral("38400, N, 8, 1");
    core::stan.gPredkosc = kPredkoscLinii;

    Dziennik dziennik(zDziennikiem);
    dziennik.dodaj(0, QStringLiteral("schedule of %1 bytes, strict seed %2, kinds left out 0x%3")
                          .arg(rozmiar)
                          .arg(ziarno)
                          .arg(zakazy, 2, 16, QLatin1Char('0')));
    sim::Analizator analizator;
    UstawAnalizatorHarmonogramu(analizator, ziarno);
    PortWirtualny port;
    LiniaWirtualna linia(port, dziennik);
    DalekiKoniec koniec(analizator, linia, we, zakazy, dziennik);
    port.poZapisie = [&koniec](const QByteArray& zapisane) { koniec.ramka(zapisane); };
    if (zDziennikiem)
        port.zdarzenie = [&](const QString& tekst) { dziennik.dodaj(linia.teraz(), QStringLiteral("   ") + tekst); };
    LicznikPudelek pudelka;
    SledzenieDoDziennika sledzenie(dziennik, linia, port);
    {
        link::Lacze lacze(&port, nullptr, kTikOdpowiedziHarmonogramuMs, kTikCzekaniaHarmonogramuMs, &linia);
        // The trace marks noise in the answers taken, with or without the log.
        sledzenie.lacze = &lacze;
        lacze.ustawOdbiorceSledzenia(&sledzenie);
        link::stan.gSledzenie = true;
        link::Lacze* poprzednie = link::UstawLacze(&lacze);
        link::stan.gWymuszonyAdres = kAdresModuluHarmonogramu;
        lacze.OtworzPort();

        for (const harmonogram::Krok& krok : harmonogram::Sekwencja()) {
            const qsizetype przed = pudelka.teksty.size();
            const int ramkaStartu = koniec.ramki();
            dziennik.dodaj(linia.teraz(), QStringLiteral("op %1: %2").arg(wynik.operacje).arg(QLatin1String(krok.opis)));
            const OcenaOperacji o = krok.wykonaj(analizator);
            const qsizetype pudel = pudelka.teksty.size() - przed;
            for (qsizetype i = przed; i < pudelka.teksty.size(); ++i)
                dziennik.dodaj(linia.teraz(), QStringLiteral("   box: ") + pudelka.teksty.at(i));
            dziennik.dodaj(linia.teraz(), QStringLiteral("op %1 %2: %3 (%4 boxes)")
                                              .arg(wynik.operacje)
                                              .arg(QLatin1String(krok.opis), o.udana ? QStringLiteral("succeeded")
                                                                                     : QStringLiteral("failed"))
                                              .arg(pudel));
            QString blad;
            if (linia.zawieszona())
                blad = QStringLiteral("the link hangs: ") + linia.powodZawieszenia();
            else if (!o.falsz.isEmpty())
                blad = o.falsz;
            else if (!o.udana && pudel > 1)
                blad = QStringLiteral("%1 boxes for one failed operation: %2").arg(pudel).arg(pudelka.teksty.mid(przed).join(QStringLiteral(" | ")));
            else if (o.udana && pudel > 0)
                blad = QStringLiteral("a box for an operation that succeeded: %1").arg(pudelka.teksty.mid(przed).join(QStringLiteral(" | ")));
            else if (!o.udana && koniec.bezUsterekOd() >= 0 && ramkaStartu >= koniec.bezUsterekOd() + kRamkiDoRownowagi)
                blad = QStringLiteral("failed %1 frames after the line's last fault: the link is not back in step")
                           .arg(ramkaStartu - koniec.bezUsterekOd());
            // A reply later than the life of its answer cannot be told from
            // the frame's own (link/judge.h): what follows it proves nothing.
            if (!blad.isEmpty() && linia.pozaZyciem() > 0) {
                dziennik.dodaj(linia.teraz(), QStringLiteral("not counted (a reply came after its life): ") + blad);
                blad.clear();
            }
            if (!blad.isEmpty() && sledzenie.szumWOdpowiedzi > 0) {
                dziennik.dodaj(linia.teraz(), QStringLiteral("not counted (noise made up an answer taken or counted): ") + blad);
                blad.clear();
            }
            if (!blad.isEmpty()) {
                wynik.blad = QStringLiteral("op %1 (%2): %3").arg(wynik.operacje).arg(QLatin1String(krok.opis), blad);
                dziennik.dodaj(linia.teraz(), QStringLiteral("BROKEN: ") + wynik.blad);
            }
            ++wynik.operacje;
            if (o.udana)
                ++wynik.udane;
            if (!wynik.blad.isEmpty())
                break;
        }
        link::UstawLacze(poprzednie);
    }
    wynik.ramki = koniec.ramki();
    wynik.pudelka = int(pudelka.teksty.size());
    wynik.czasUs = linia.teraz();
    wynik.pozaZyciem = linia.pozaZyciem();
    wynik.dziennik = dziennik.linie();

    link::Resetuj();
    core::stan.gZajety = zajety;
    core::stan.gPortCOM = portCOM;
    core::stan.gUstawieniaPortu = ustawienia;
    core::stan.gPredkosc = predkosc;
    return wynik;
}

inline WynikHarmonogramu PrzebiegHarmonogramu(const QByteArray& dane, bool zDziennikiem = false)
{
    return PrzebiegHarmonogramu(reinterpret_cast<const quint8*>(dane.constData()), std::size_t(dane.size()),
                                zDziennikiem);
}

} // namespace vx::test
