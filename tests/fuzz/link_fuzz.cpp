// The link's fuzzer: every input is a schedule of line events (schedules.h)
// for the fixed sequence of reads and writes; an input that breaks the
// invariant aborts with what broke and the run's log on stderr, so libFuzzer
// keeps it. Built with clang and -DVEXLOR_FUZZ=ON; run by scripts/fuzz.sh.
//
// VEXLOR_FUZZ_TRACE=1 prints the log of every input run (link_fuzz FILE...
// runs the files given and nothing else). VEXLOR_FUZZ_FORBID=mask (the bits
// of ZakazZdarzen, 0x01 noise, 0x02 pauses inside a reply, 0x04 losses, 0x08
// held replies, 0x10 late replies, 0x20 refused writes; 0x40 is no kind but
// a line that lets replies overtake each other) searches only schedules that
// leave those kinds out (or overtake): every input it makes has them in its
// first byte, so what it finds runs the same anywhere. VEXLOR_FUZZ_EXPECT=text
// takes only breaches whose message holds that text (to minimise an input
// without drifting to another fault: -minimize_crash=1).

#include "schedules.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
bool gDziennik = false;
quint8 gZakazy = 0;
QString gOczekiwany;

// The link's own warnings would flood the fuzzer's output.
void Cicho(QtMsgType, const QMessageLogContext&, const QString&) {}

void Wypisz(const vx::test::WynikHarmonogramu& w)
{
    for (const QString& linia : w.dziennik)
        std::fprintf(stderr, "%s\n", qPrintable(linia));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    qInstallMessageHandler(Cicho);
    gDziennik = qEnvironmentVariableIntValue("VEXLOR_FUZZ_TRACE") != 0;
    bool dobra = false;
    const int zakazy = qEnvironmentVariable("VEXLOR_FUZZ_FORBID").toInt(&dobra, 0);
    gZakazy = dobra ? quint8(zakazy) : 0;
    gOczekiwany = qEnvironmentVariable("VEXLOR_FUZZ_EXPECT");
    return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* dane, std::size_t rozmiar, std::size_t maks);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* dane, std::size_t rozmiar, std::size_t maks,
                                               unsigned int /*ziarno*/)
{
    rozmiar = LLVMFuzzerMutate(dane, rozmiar, maks);
    if (gZakazy != 0 && maks > 0) {
        if (rozmiar == 0) {
            dane[0] = 0;
            rozmiar = 1;
        }
        dane[0] |= gZakazy;
    }
    return rozmiar;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar)
{
    // A schedule with kinds the search leaves out (a file of the corpus).
    if (gZakazy != 0 && (rozmiar == 0 || (dane[0] & gZakazy) != gZakazy))
        return 0;
    const vx::test::WynikHarmonogramu w = vx::test::PrzebiegHarmonogramu(dane, rozmiar, gDziennik);
    if (gDziennik) {
        Wypisz(w);
        std::fprintf(stderr, "%d operations, %d succeeded, %d frames, %d boxes, %d replies after their life, %s of virtual time\n",
                     w.operacje, w.udane, w.ramki, w.pudelka, w.pozaZyciem, qPrintable(vx::test::Ms(w.czasUs)));
    }
    if (w.blad.isEmpty() || !w.blad.contains(gOczekiwany))
        return 0;
    if (!gDziennik) // the same input again, with its log
        Wypisz(vx::test::PrzebiegHarmonogramu(dane, rozmiar, true));
    std::fprintf(stderr, "\nLINK INVARIANT BROKEN: %s\n", qPrintable(w.blad));
    std::abort();
}
