/*
 * Turns the three typed dump settings into checked parameters, reads the memory they name in
 * four-byte runs, and formats the bytes as grid cells, headers and clipboard text. The check
 * yields either parameters or an error with the refused field, and the read needs the former.
 * Reading has two passes, collecting the runs and then confirming them, before the buffer is
 * joined. Cell texts are computed from that buffer and must be given the column count the grid was
 * laid out with.
 */
#include "mainwindow/memorytools/dump.h"

#include "core/state.h"
#include "core/utils.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/readconfirm.h"
#include "link/transport.h"
#include "mainwindow/memorytools/imageio.h"

#include <algorithm>
#include <cmath>

namespace vx::mainwindow {

namespace {

// Reply length asked of the CPU; only the first four bytes are kept, because the dump advances by
// 4.
constexpr int kDlugoscBlokuCPU = 16;

// A whole number within the limits, or nullopt; fractions are refused, not rounded.
std::optional<int> CalaWZakresie(const QString& tekst, int od, int doW)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    // The limits are tested before the cast, so a huge number cannot overflow the int. 12.5 is
    // refused because its floor is 12.
    if (!liczba || !std::isfinite(*liczba) || std::floor(*liczba) != *liczba || *liczba < od || *liczba > doW)
        return std::nullopt;
    return static_cast<int>(*liczba);
}

} // namespace

// The fields are checked in order and the first bad one ends the check, so one refusal names one
// field.
SprawdzenieZrzutu SprawdzParametryZrzutu(const QString& adres, const QString& typPamieci, const QString& kolumny)
{
    SprawdzenieZrzutu wynik;
    ParametryZrzutu p;

    const auto a = CalaWZakresie(adres, 0, kMaksAdresStartowy);
    if (!a) {
        wynik.blad = QStringLiteral("Start Address: a whole number from 0 to %1 is needed.").arg(kMaksAdresStartowy);
        wynik.zlePole = PoleZrzutu::Adres;
        return wynik;
    }
    p.adres = *a;

    // Text that is no number falls back to the default, while a number that does not fit, such as
    // 256 or 2.5, is refused.
    if (!core::LiczbaZTekstu(typPamieci)) {
        wynik.typZastapiony = true;
        p.typPamieci = kTypPamieciDomyslny;
    } else {
        const auto t = CalaWZakresie(typPamieci, 0, 255);
        if (!t) {
            wynik.blad = QStringLiteral("Memory type: a whole number from 0 to 255 is needed.");
            wynik.zlePole = PoleZrzutu::TypPamieci;
            return wynik;
        }
        p.typPamieci = static_cast<quint8>(*t);
    }

    const auto k = CalaWZakresie(kolumny, 1, kMaksKolumnZrzutu);
    if (!k) {
        wynik.blad = QStringLiteral("Number of columns: a whole number from 1 to %1 is needed.").arg(kMaksKolumnZrzutu);
        wynik.zlePole = PoleZrzutu::Kolumny;
        return wynik;
    }
    p.kolumny = *k;
    // Set only after all three checks, so a filled `parametry` means success.
    wynik.parametry = p;
    return wynik;
}

QByteArray CzytajZrzut(quint8 adresModulu, const ParametryZrzutu& p, link::ZebraneBledy* bledy)
{
    link::CichaPraca cicha;
    // Four bytes at address `adres`; a read without a reply gives nothing, as
    // for the CPU: its 255s would pass for memory contents.
    const auto czytaj = [&](int adres, QByteArray& bajty) {
        // Once the port has failed to open, every further read fails at once, including those of
        // the confirmation pass.
        if (cicha.bledy().nieotwarty != 0)
            return false;
        // The address travels low byte first: 0x1234 is sent as 0x34, 0x12.
        const quint8 lo = static_cast<quint8>(adres & 0xFF);
        const quint8 hi = static_cast<quint8>((adres >> 8) & 0xFF);
        bajty.clear();
        if (adresModulu != 0) {
            if (!link::WymianaRozkazu(adresModulu, link::kRozkazOdczytuEE, {lo, hi, link::kObszarRAM, 0, 0, 0},
                                      link::DlugoscOdpowiedziModulu(adresModulu)))
                return false;
            // The memory bytes are elements 1 to 4 of the answer; element 0 is left out.
            for (std::size_t k = 1; k <= 4; ++k)
                bajty.append(static_cast<char>(link::stan.gOdp[k]));
            return true;
        }
        if (!link::WymianaRozkazu(0, link::kRozkazOdczytuPamieci, {p.typPamieci, 1, lo, hi}, kDlugoscBlokuCPU)
            || link::stan.gWejscie.size() < 4)
            return false;
        bajty = link::stan.gWejscie.left(4);
        return true;
    };
    // The dump ends at the first read without a reply: the short buffer shows
    // the read error, and no later bytes stand at its addresses. Each value is
    // final once the bytes after its answer agree (link/readconfirm.h).
    link::PotwierdzenieOdczytow potwierdzenie;
    QList<int> adresy;
    // The 33 runs start at offsets 0 to 128, so the highest permitted start, 65407, puts the last
    // one at 65535, which still fits the two address bytes.
    for (int i = 0, adres = p.adres; i < kOdczytowZrzutu; ++i, adres += 4) {
        QByteArray bajty;
        if (!czytaj(adres, bajty))
            break;
        potwierdzenie.Odczytano(adres, bajty);
        adresy.append(adres);
    }
    potwierdzenie.Potwierdz(czytaj);
    const QList<int> niepewne = potwierdzenie.niepotwierdzone();
    QByteArray bufor;
    // Cut at the first unconfirmed run instead of skipping it: byte i of the buffer must belong to
    // start address + i. If the third run is unconfirmed, 8 bytes are returned.
    for (const int adres : adresy) {
        if (niepewne.contains(adres))
            break;
        bufor.append(potwierdzenie.wartosc(adres));
    }
    // Copied after the confirmation pass, so its messages are counted too.
    if (bledy)
        *bledy = cicha.bledy();
    return bufor;
}

// Whole rows only: 3 columns give 42 rows (126 bytes), and more than 128 columns give none. The
// test also avoids a division by zero.
int WierszeZrzutu(int kolumny) { return kolumny > 0 ? kBajtowSiatkiZrzutu / kolumny : 0; }

QString TekstOdmowyZrzutu(const SprawdzenieZrzutu& s)
{
    switch (s.zlePole) {
    case PoleZrzutu::Adres:
        return core::Tekst("frmRRom_002").arg(kMaksAdresStartowy);
    case PoleZrzutu::TypPamieci:
        return core::Tekst("frmRRom_003");
    case PoleZrzutu::Kolumny:
        return core::Tekst("frmRRom_004").arg(kMaksKolumnZrzutu);
    case PoleZrzutu::Brak:
        break;
    }
    return s.blad;
}

QString NaglowekWierszaZrzutu(int wiersz) { return QStringLiteral("R ") + QString::number(wiersz - 1); }

QString NaglowekKolumnyZrzutu(int kolumna) { return QStringLiteral("C ") + QString::number(kolumna); }

QString NaglowekKolumnyPoczatkowy(int kolumna) { return QStringLiteral("B ") + QString::number(kolumna - 1); }

// Steps by 16 whatever the column count: row 3 is "B 32".
QString NaglowekWierszaPoczatkowy(int wiersz) { return QStringLiteral("B ") + QString::number(16 * (wiersz - 1)); }

QString TekstKomorkiZrzutu(const QByteArray& bufor, int kolumny, int wiersz, int kolumna)
{
    // With 8 columns, row 2, column 3 is index 10. Past the end of a short dump the cell stays
    // blank.
    const qsizetype i = qsizetype(wiersz - 1) * kolumny + (kolumna - 1);
    if (i < 0 || i >= bufor.size())
        return {};
    return core::Hex2(static_cast<quint8>(bufor.at(i)));
}

QString TekstSchowka(const std::function<QString(int, int)>& tekst, int wiersz1, int kolumna1, int wiersz2,
                     int kolumna2)
{
    // std::minmax returns references, here to the parameters, which outlive their use; temporaries
    // passed instead would dangle.
    const auto [w1, w2] = std::minmax(wiersz1, wiersz2);
    const auto [k1, k2] = std::minmax(kolumna1, kolumna2);
    QString wynik;
    for (int w = w1; w <= w2; ++w) {
        for (int k = k1; k <= k2; ++k)
            wynik += tekst(w, k) + QLatin1Char('\t');
        wynik += QStringLiteral("\r\n");
    }
    return wynik;
}

QString Char2Hex(const QString& tekst)
{
    if (tekst.isEmpty())
        return QStringLiteral("0");
    // Two is the least width, not the most: a line feed gives "0A", but a character above 0xFF
    // gives three or four digits.
    return QStringLiteral("%1").arg(tekst.at(0).unicode(), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace vx::mainwindow
