// The fault sweep: every operation that writes into the analyzer or uses
// what it reads, against the strict simulator in its three open-byte modes
// (echoed, zero, random), each run with one fault of a real line at a random
// frame, or two together. The line is in process with short ticks: the
// transport's 2-ms reply tick stands for the real 100 ms, and every fault
// time is scaled with it. By default the line hands the replies over a byte
// at a time at the scaled speed of 38400 baud, as a UART does (so n bytes are
// waiting when the n-th arrives, whatever stands in front of them); --line
// pieces hands each piece over whole, as the older test line did. A run is
// judged against the fault-free run of the same operation and mode (the
// board after it) and every value it took or showed against what the
// analyzer held. Classes: clean, honest failure, false success, wrong value
// taken or shown, a failure shown in more than one box. One line per
// operation, fault and mode.
//
// vexlor_bench faultsweep [--seed S] [--runs N] [--line bytes|pieces]
//                         [--only TEXT] [--report-only]
// Non-zero exit on any false success, wrong value or failure with more than
// one box, and on a failure from one fault of the line (the analyzer pulled
// aside) of an operation that runs busy and so resends; --report-only prints
// the same table and says so, but exits 0.

#include "bench.h"
#include "operacje/operacje.h"

#include "core/state.h"
#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "mainwindow/memorytools/state.h"
#include "boards/state.h"
#include "tests/common/komunikaty_rejestrator.h"
#include "tests/common/symulator_w_czasie.h"
#include "tools/analyzer.h"

#include <QElapsedTimer>
#include <QList>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>

namespace {

using namespace vx;

constexpr int kTikMs = 2;                        // the transport's reply tick in the sweep
constexpr double kSkala = kTikMs / 100.0;        // against the real 100-ms tick
constexpr int kOdpowiedzPoMs = 0;                // the analyzer answers as soon as the frame is out

class OknoBezEkranu : public link::UslugiOknaGlownego {
public:
    void OdswiezOknoGlowne() override {}
    void UstawTekstStatusu(const QString&) override {}
    bool SlotZaznaczony(int indeks) const override { return indeks == operacje::kAdres; }
    void Beep() override {}
};

enum class Tryb { Echo, Zera, Losowe };
const char* NazwaTrybu(Tryb t) { return t == Tryb::Echo ? "echo" : t == Tryb::Zera ? "zero" : "random"; }

void UstawTryb(sim::Analizator& a, Tryb t, quint32 ziarno)
{
    if (t == Tryb::Echo)
        a.UstawTrybScisly(false);
    else if (t == Tryb::Zera)
        a.UstawOtwarteZerami();
    else
        a.UstawTrybScisly(true, ziarno);
}

// The kinds of the sweep; the last one is two faults together (any two of
// those before the analyzer pulled).
enum class Rodzaj {
    Zgubiona, BezOdpowiedzi, Wstrzymana, WstrzymanaDalej, Pozna, Rozcieta, Nadmiarowy, Zablakany, Szum,
    Odlaczony, Dwie
};
constexpr int kRodzaje = 11;
const char* NazwaRodzaju(Rodzaj r)
{
    switch (r) {
    case Rodzaj::Zgubiona: return "frame lost";
    case Rodzaj::BezOdpowiedzi: return "reply lost";
    case Rodzaj::Wstrzymana: return "held to next frame";
    case Rodzaj::WstrzymanaDalej: return "held 2-3 frames";
    case Rodzaj::Pozna: return "late 0.3-12 s";
    case Rodzaj::Rozcieta: return "cut, tail <=2 s";
    case Rodzaj::Nadmiarowy: return "byte too many";
    case Rodzaj::Zablakany: return "stray byte <=3 s";
    case Rodzaj::Szum: return "noise 1-3 B <=3 s";
    case Rodzaj::Odlaczony: return "pulled";
    case Rodzaj::Dwie: return "two faults";
    }
    return "";
}

sim::Usterka Usterka(Rodzaj r, int ramka, std::mt19937& los)
{
    sim::Usterka u;
    u.ramka = ramka;
    switch (r) {
    case Rodzaj::Zgubiona: u.rodzaj = sim::RodzajUsterki::Cisza; break;
    case Rodzaj::BezOdpowiedzi: u.rodzaj = sim::RodzajUsterki::BezOdpowiedzi; break;
    case Rodzaj::Wstrzymana: u.rodzaj = sim::RodzajUsterki::Wstrzymana; break;
    case Rodzaj::WstrzymanaDalej:
        u.rodzaj = sim::RodzajUsterki::Wstrzymana;
        u.poRamkach = std::uniform_int_distribution<int>(2, 3)(los);
        break;
    case Rodzaj::Pozna:
        u.rodzaj = sim::RodzajUsterki::Opoznienie;
        u.ms = std::uniform_int_distribution<int>(300, 12000)(los);
        break;
    case Rodzaj::Rozcieta:
        u.rodzaj = sim::RodzajUsterki::Rozcieta;
        u.bajty = std::uniform_int_distribution<int>(1, 8)(los);
        u.ms = std::uniform_int_distribution<int>(0, 2000)(los);
        break;
    case Rodzaj::Nadmiarowy: u.rodzaj = sim::RodzajUsterki::NadmiarowyBajt; break;
    case Rodzaj::Zablakany:
        u.rodzaj = sim::RodzajUsterki::BajtMiedzyOdpowiedziami;
        u.ms = std::uniform_int_distribution<int>(0, 3000)(los);
        break;
    case Rodzaj::Szum:
        u.rodzaj = sim::RodzajUsterki::Szum;
        u.bajty = std::uniform_int_distribution<int>(1, 3)(los);
        u.ms = std::uniform_int_distribution<int>(0, 3000)(los);
        break;
    case Rodzaj::Odlaczony: u.rodzaj = sim::RodzajUsterki::Odlaczony; break;
    case Rodzaj::Dwie: break;
    }
    return u;
}

// A box the user must read (questions answered along the way are no failure's).
int Pudelka(const test::RejestratorKomunikatow& r)
{
    int n = 0;
    for (const core::Komunikat& k : r.komunikaty)
        n += k.przyciski == core::Przyciski::TakNie || k.przyciski == core::Przyciski::TakNieAnuluj ? 0 : 1;
    return n;
}

struct Przebieg {
    operacje::WynikOperacji wynik;
    QByteArray stan;
    int ramki = 0;
    int pudelka = 0;
    double sekundy = 0;
    // A reply came later than the life of its answer: nothing can tell it
    // from the frame's own (link/judge.h), so the run is not judged.
    bool poZyciu = false;
};

struct Ustawienia {
    quint32 ziarno = 1;
    int liczba = 2000;
    bool bajtami = true; // the byte line (false: whole pieces)
    QString tylko;       // operations whose name holds it; empty: all
    bool tylkoRaport = false;
};

// One run on a fresh analyzer, port and transport: nothing of an earlier
// run is still on its way.
Przebieg Uruchom(const operacje::Operacja& op, Tryb tryb, const Ustawienia& u, quint32 ziarnoLinii,
                 const std::vector<sim::Usterka>& usterki, test::RejestratorKomunikatow& rejestrator)
{
    link::Resetuj();
    core::stan.gPortCOM = QStringLiteral("/dev/ttyTEST0");
    mainwindow::ResetujPamiec();
    boards::Resetuj();
    sim::Analizator a;
    op.przygotuj(a);
    UstawTryb(a, tryb, u.ziarno);
    a.UstawZiarnoLinii(ziarnoLinii);
    link::PortTestowy port;
    if (u.bajtami)
        port.ustawLinieBajtowaWgPredkosci(kSkala);
    // When each frame was written, and the frames whose reply came later than
    // the life of its answer.
    QElapsedTimer zegarRamek;
    zegarRamek.start();
    std::vector<qint64> czasyRamek;
    const qint64 zycieMs = qint64(link::kZycieDluguTikow) * kTikMs;
    bool poZyciu = false;
    port.ustawResponderKawalkow([&](const QByteArray& zapisane, int predkosc) {
        const int nr = a.liczbaRamek();
        const qint64 teraz = zegarRamek.elapsed();
        if (nr >= 0 && std::size_t(nr) >= czasyRamek.size())
            czasyRamek.resize(std::size_t(nr) + 1, teraz);
        const QList<link::PortTestowy::Kawalek> kawalki =
            test::KawalkiWCzasie(a, zapisane, predkosc, kOdpowiedzPoMs, kSkala);
        for (const auto& k : kawalki)
            poZyciu = poZyciu || k.poMs > zycieMs;
        for (const auto& [ramka, zRamka] : a.wydaneWstrzymane)
            if (ramka >= 0 && std::size_t(ramka) < czasyRamek.size() && zRamka == nr)
                poZyciu = poZyciu || teraz - czasyRamek[std::size_t(ramka)] > zycieMs;
        return kawalki;
    });
    OknoBezEkranu okno;
    link::Lacze lacze(&port, &okno, kTikMs, 1);
    link::Lacze* poprzednie = link::UstawLacze(&lacze);
    a.usterkiLinii = usterki;
    a.ZacznijLiczenieRamek();
    rejestrator.komunikaty.clear();
    QElapsedTimer zegar;
    zegar.start();
    Przebieg p;
    p.wynik = op.uruchom(a);
    p.sekundy = zegar.nsecsElapsed() / 1e9;
    p.ramki = a.liczbaRamek();
    p.pudelka = Pudelka(rejestrator);
    p.poZyciu = poZyciu;
    lacze.ZamknijPort();
    link::UstawLacze(poprzednie);
    p.stan = operacje::StanPlyt(a);
    return p;
}

struct Wiersz {
    int przebiegi = 0, falszywe = 0, zleWartosci = 0, porazki = 0, wielePudelek = 0;
    int wartosci = 0;         // wrong values in all (a run may take several)
    int zJednej = 0;          // failures from one fault where the operation resends
    int poZyciu = 0;          // runs not judged: a reply came later than its answer's life
    int pudelkaPorazek = 0;   // boxes of the failed runs
    std::array<int, 4> porazkiWgPudelek{}; // failed runs with 0, 1, 2, 3+ boxes
    int pudelkaSukcesow = 0;  // boxes of runs that succeeded beyond their fault-free run's
    double ramki = 0, sekundy = 0;

    void dodaj(const Wiersz& w)
    {
        przebiegi += w.przebiegi;
        falszywe += w.falszywe;
        zleWartosci += w.zleWartosci;
        wartosci += w.wartosci;
        porazki += w.porazki;
        wielePudelek += w.wielePudelek;
        zJednej += w.zJednej;
        poZyciu += w.poZyciu;
        pudelkaPorazek += w.pudelkaPorazek;
        for (std::size_t i = 0; i < porazkiWgPudelek.size(); ++i)
            porazkiWgPudelek[i] += w.porazkiWgPudelek[i];
        pudelkaSukcesow += w.pudelkaSukcesow;
        ramki += w.ramki;
        sekundy += w.sekundy;
    }
};

void WypiszWiersz(const char* nazwa, const char* rodzaj, const char* tryb, const Wiersz& w)
{
    std::printf("%-42s %-20s %-6s %5d %6d %6d %6d %6d %6.2f %6d %8.1f %8.2f\n", nazwa, rodzaj, tryb, w.przebiegi,
                w.falszywe, w.zleWartosci, w.porazki, w.wielePudelek, w.porazki ? double(w.pudelkaPorazek) / w.porazki : 0.0,
                w.pudelkaSukcesow, w.przebiegi ? w.ramki / w.przebiegi : 0.0, w.przebiegi ? w.sekundy / w.przebiegi : 0.0);
}

bool CzytajUstawienia(const QStringList& argumenty, Ustawienia& u)
{
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        bool ok = true;
        if (a == QStringLiteral("--report-only")) {
            u.tylkoRaport = true;
            continue;
        }
        ok = i + 1 < argumenty.size();
        if (!ok)
            return false;
        const QString wartosc = argumenty[++i];
        if (a == QStringLiteral("--seed"))
            u.ziarno = wartosc.toUInt(&ok);
        else if (a == QStringLiteral("--runs"))
            u.liczba = wartosc.toInt(&ok);
        else if (a == QStringLiteral("--line") && (wartosc == QStringLiteral("bytes") || wartosc == QStringLiteral("pieces")))
            u.bajtami = wartosc == QStringLiteral("bytes");
        else if (a == QStringLiteral("--only"))
            u.tylko = wartosc;
        else
            ok = false;
        if (!ok || u.liczba < 0)
            return false;
    }
    return true;
}

int UruchomPrzeglad(const QStringList& argumenty)
{
    Ustawienia u;
    if (!CzytajUstawienia(argumenty, u)) {
        std::fprintf(stderr, "usage: vexlor_bench faultsweep [--seed S] [--runs N] [--line bytes|pieces] [--only TEXT] "
                             "[--report-only]\n");
        return 2;
    }
    core::Resetuj();
    // The link's notes on dropped bytes would bury the table.
    const QtMessageHandler poprzedniDziennik = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    test::RejestratorKomunikatow rejestrator;

    std::vector<operacje::Operacja> ops;
    for (operacje::Operacja& o : operacje::WszystkieOperacje())
        if (u.tylko.isEmpty() || o.nazwa.contains(u.tylko))
            ops.push_back(std::move(o));
    const Tryb tryby[] = {Tryb::Echo, Tryb::Zera, Tryb::Losowe};
    QElapsedTimer calosc;
    calosc.start();
    std::printf("line: %s, seed %u, %d runs over %d operations\n",
                u.bajtami ? "byte by byte at 38400 baud (scaled)" : "whole pieces", u.ziarno, u.liczba, int(ops.size()));

    // The fault-free runs: the board each leaves, its frames, boxes and time;
    // no failure and no wrong value in any of them.
    std::map<std::pair<int, int>, Przebieg> wzory;
    bool wzoryDobre = true;
    for (int o = 0; o < int(ops.size()); ++o)
        for (int t = 0; t < 3; ++t) {
            const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], u, 1, {}, rejestrator);
            if (!p.wynik.sukces || p.wynik.zleWartosci != 0) {
                std::printf("%s, %s: FAILS WITHOUT A FAULT (%d wrong values): %s\n", qPrintable(ops[std::size_t(o)].nazwa),
                            NazwaTrybu(tryby[t]), p.wynik.zleWartosci, qPrintable(p.wynik.tekst));
                wzoryDobre = false;
            }
            wzory[{o, t}] = p;
        }

    // Runs spread evenly over operation, fault and mode; the frame at random.
    std::mt19937 los(u.ziarno);
    std::map<std::tuple<int, int, int>, Wiersz> tabela;
    const int kombinacje = int(ops.size()) * kRodzaje * 3;
    for (int n = 0; n < u.liczba && kombinacje > 0; ++n) {
        const int k = n % kombinacje;
        const int o = k / (kRodzaje * 3);
        const int r = (k / 3) % kRodzaje;
        const int t = k % 3;
        const Przebieg& wzor = wzory[{o, t}];
        const int ramki = std::max(wzor.ramki, 1);
        const int ramka = std::uniform_int_distribution<int>(0, ramki - 1)(los);
        const quint32 ziarnoLinii = los();
        std::vector<sim::Usterka> usterki;
        if (Rodzaj(r) == Rodzaj::Dwie) {
            const Rodzaj a = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Szum))(los));
            const Rodzaj b = Rodzaj(std::uniform_int_distribution<int>(0, int(Rodzaj::Szum))(los));
            const int odstep = std::uniform_int_distribution<int>(1, 3)(los);
            const sim::Usterka pierwsza = Usterka(a, ramka, los);
            const sim::Usterka druga = Usterka(b, ramka + odstep, los);
            usterki = {pierwsza, druga};
        } else {
            usterki = {Usterka(Rodzaj(r), ramka, los)};
        }
        const Przebieg p = Uruchom(ops[std::size_t(o)], tryby[t], u, ziarnoLinii, usterki, rejestrator);
        // A run that took a wrong value or reported a false success, as it can be run again.
        if (!p.poZyciu && ((p.wynik.sukces && p.stan != wzor.stan) || p.wynik.zleWartosci > 0)) {
            QStringList opis;
            for (const sim::Usterka& us : usterki)
                opis << QStringLiteral("kind %1 at frame %2 (%3 ms, %4 bytes)")
                            .arg(int(us.rodzaj))
                            .arg(us.ramka)
                            .arg(us.ms)
                            .arg(us.bajty);
            std::printf("  ! run %d: %s, %s, line seed %u: %s\n", n, qPrintable(ops[std::size_t(o)].nazwa),
                        NazwaTrybu(tryby[t]), ziarnoLinii, qPrintable(opis.join(QStringLiteral(", "))));
        }
        Wiersz& w = tabela[{o, r, t}];
        ++w.przebiegi;
        if (p.poZyciu) {
            ++w.poZyciu;
        } else {
            if (p.wynik.sukces && p.stan != wzor.stan)
                ++w.falszywe;
            if (p.wynik.zleWartosci > 0)
                ++w.zleWartosci;
            w.wartosci += p.wynik.zleWartosci;
        }
        if (p.wynik.sukces) {
            w.pudelkaSukcesow += std::max(0, p.pudelka - wzor.pudelka);
        } else {
            if (p.pudelka > 1)
                ++w.wielePudelek;
            ++w.porazki;
            w.pudelkaPorazek += p.pudelka;
            ++w.porazkiWgPudelek[std::size_t(std::min(p.pudelka, 3))];
            if (ops[std::size_t(o)].ponawia && Rodzaj(r) != Rodzaj::Odlaczony && Rodzaj(r) != Rodzaj::Dwie)
                ++w.zJednej;
        }
        w.ramki += p.ramki - wzor.ramki;
        w.sekundy += (p.sekundy - wzor.sekundy) / kSkala;
    }

    // false: false successes; wrong: runs that took or showed a wrong value;
    // box>1: failures shown in more than one box; box/f: boxes per failure;
    // box+s: boxes of successful runs beyond their fault-free run's.
    std::printf("%-42s %-20s %-6s %5s %6s %6s %6s %6s %6s %6s %8s %8s\n", "operation", "fault", "mode", "runs", "false",
                "wrong", "failed", "box>1", "box/f", "box+s", "+frames", "+s");
    Wiersz suma;
    std::map<int, Wiersz> wgRodzaju;
    std::map<int, Wiersz> wgOperacji;
    std::map<int, Wiersz> wgTrybu;
    for (const auto& [klucz, w] : tabela) {
        const auto [o, r, t] = klucz;
        WypiszWiersz(qPrintable(ops[std::size_t(o)].nazwa), NazwaRodzaju(Rodzaj(r)), NazwaTrybu(tryby[t]), w);
        suma.dodaj(w);
        wgRodzaju[r].dodaj(w);
        wgOperacji[o].dodaj(w);
        wgTrybu[t].dodaj(w);
    }
    std::printf("\nby fault:\n");
    for (const auto& [r, w] : wgRodzaju)
        WypiszWiersz("", NazwaRodzaju(Rodzaj(r)), "", w);
    std::printf("\nby mode:\n");
    for (const auto& [t, w] : wgTrybu)
        WypiszWiersz("", "", NazwaTrybu(tryby[t]), w);
    std::printf("\nby operation:\n");
    for (const auto& [o, w] : wgOperacji)
        WypiszWiersz(qPrintable(ops[std::size_t(o)].nazwa), "", "", w);
    std::printf("\ntotal: %d runs, %d false successes, %d runs with wrong values taken or shown (%d values), %d "
                "failures, %d of them from one fault where a frame is resent, %d failures shown in more than one box\n",
                suma.przebiegi, suma.falszywe, suma.zleWartosci, suma.wartosci, suma.porazki, suma.zJednej,
                suma.wielePudelek);
    std::printf("boxes per failure: %.2f (failures with 0 boxes: %d, 1: %d, 2: %d, 3 or more: %d); boxes in runs that "
                "succeeded beyond their fault-free run's: %d\n",
                suma.porazki ? double(suma.pudelkaPorazek) / suma.porazki : 0.0, suma.porazkiWgPudelek[0],
                suma.porazkiWgPudelek[1], suma.porazkiWgPudelek[2], suma.porazkiWgPudelek[3], suma.pudelkaSukcesow);
    std::printf("runs not judged (a reply came later than the life of its answer, which nothing can tell from "
                "the frame's own): %d\n",
                suma.poZyciu);
    std::printf("(line %s, seed %u, %.1f s)\n", u.bajtami ? "bytes" : "pieces", u.ziarno, calosc.nsecsElapsed() / 1e9);
    qInstallMessageHandler(poprzedniDziennik);
    const bool dobry =
        suma.falszywe == 0 && suma.zleWartosci == 0 && suma.wielePudelek == 0 && suma.zJednej == 0 && wzoryDobre;
    if (u.tylkoRaport) {
        std::printf("report only: %s; exit 0 whatever was found\n", dobry ? "nothing found" : "FAULTS FOUND");
        return 0;
    }
    return dobry ? 0 : 1;
}

const bench::Rejestracja rejestracja("faultsweep", UruchomPrzeglad, true);

} // namespace
