/*
 * Applies the dialog's editing rules to plain data: it fills boxes from the held table, decides
 * which of them accept input, and restores a box left with no number in it. The list `nieznane`
 * governs what may be shown or compared, so that a cell never read does not pass for a zero. At
 * most one reading or pressure box is remembered by the focus handlers, and Command3_Click later
 * writes the live value into it. Enabling is recomputed by UstalAktywnoscTrybu, which finishes by
 * running the check box handlers.
 */
#include "compensation/pressurevxview.h"

#include "core/utils.h"

#include <algorithm>

namespace vx::compensation {

namespace {

constexpr int N = kWymiarTabeliCisnienia;

bool JestLiczba(const QString& tekst) { return core::LiczbaZTekstu(tekst).has_value(); }

} // namespace

bool WidokCisnienia::Znana(int komorka) const
{
    return std::find(nieznane.begin(), nieznane.end(), komorka) == nieznane.end();
}

std::vector<int> WidokCisnienia::SpadajaceZnane() const
{
    std::vector<int> spadajace = SpadajaceOdczyty(tabela);
    // A fall needs two real readings, so the box and the one above it must both have been read.
    // For k = 7 these are cells 177 and 172. Subtracting N stays inside the readings because
    // SpadajaceOdczyty reports nothing from row 0.
    std::erase_if(spadajace, [this](int k) {
        return !Znana(kKomorkaOdczytuCisnienia + k) || !Znana(kKomorkaOdczytuCisnienia + k - N);
    });
    return spadajace;
}

void WidokCisnienia::PokazTabele()
{
    for (int j = 0; j < N; ++j) {
        // An unread cell leaves its check box and text as they were, rather than showing the zeros
        // the table starts with.
        if (!Znana(kKomorkaGazuOdniesienia + j))
            continue;
        const auto& g = tabela.GazyOdniesienia[std::size_t(j)];
        // Setting the check box here does not run its click handler, so the enabling follows only
        // when UstalAktywnoscTrybu or the handler is called.
        cbRefGasOnOff[std::size_t(j)] = g[1] == 0;
        txtRef[std::size_t(j)].tekst = TekstWartosciTabeli(g[0], d);
    }
    for (int i = 0; i < N; ++i) {
        const auto& c = tabela.CisnieniaOdniesienia[std::size_t(i)];
        if (Znana(kKomorkaCisnieniaOdniesienia + i)) {
            Check2[std::size_t(i)] = c[1] == 0;
            // Held in tenths of hPa, hence the pressure formatter and not the one with `d`
            // decimals.
            txtPress[std::size_t(i)].tekst = TekstCisnieniaAtm(c[0]);
        }
        for (int j = 0; j < N; ++j)
            if (Znana(kKomorkaOdczytuCisnienia + N * i + j))
                txtSignal1[std::size_t(N * i + j)].tekst =
                    TekstWartosciTabeli(tabela.Odczyty[std::size_t(i)][std::size_t(j)], d);
    }
}

void WidokCisnienia::OznaczSpadajace(const std::vector<int>& indeksy)
{
    // Only adds marks; those from an earlier call stay until something else recolours the box.
    // Indexes outside 0..24 are ignored.
    for (const int k : indeksy)
        if (k >= 0 && k < kLiczbaOdczytowCisnienia)
            txtSignal1[std::size_t(k)].kolor = KolorPola::Niebieski;
}

void WidokCisnienia::UstalAktywnoscTrybu()
{
    const bool tabelaWl = !TrybJednopunktowy;
    // Factory mode opens the table's labels and check boxes even while the one-point mode is on.
    const bool pola = tabelaWl || TrybFabryczny;
    Frame9 = Label12 = lblJedn = Command3 = tabelaWl;
    for (int i = 0; i < N; ++i) {
        const std::size_t is = std::size_t(i);
        Label3[is] = cbRefGasOnOffWlaczone[is] = Check2Wlaczone[is] = pola;
        txtRef[is].wlaczone = txtPress[is].wlaczone = pola;
    }
    for (PoleWidoku& p : txtSignal1)
        p.wlaczone = pola;
    Frame1 = Label2 = Command1 = Text2Wlaczone = TrybJednopunktowy;
    // Has to come last: the handlers set txtRef, txtPress and txtSignal1 again from the check
    // boxes, and their result replaces the general values given above.
    for (int i = 0; i < N; ++i) {
        Check2_Click(i);
        cbRefGasOnOff_Click(i);
    }
}

void WidokCisnienia::UstawOdczytWiersza(int i, int j)
{
    // Outside factory mode a reading needs its column and row both checked and both headed by a
    // number, since it means nothing without its reference and pressure.
    const bool wl = TrybFabryczny
                    || (cbRefGasOnOff[std::size_t(j)] && JestLiczba(txtRef[std::size_t(j)].tekst) && Check2[std::size_t(i)]
                        && JestLiczba(txtPress[std::size_t(i)].tekst));
    txtSignal1[std::size_t(N * i + j)].wlaczone = wl;
}

void WidokCisnienia::cbRefGasOnOff_Click(int j)
{
    txtRef[std::size_t(j)].wlaczone = cbRefGasOnOff[std::size_t(j)];
    for (int i = 0; i < N; ++i)
        UstawOdczytWiersza(i, j);
}

void WidokCisnienia::Check2_Click(int i)
{
    txtPress[std::size_t(i)].wlaczone = Check2[std::size_t(i)];
    for (int j = 0; j < N; ++j)
        UstawOdczytWiersza(i, j);
}

void WidokCisnienia::Poczernij()
{
    // Must run before the remembered indexes change, otherwise the previous red box could no
    // longer be found. It blackens the box whatever its colour, so a blue mark put there meanwhile
    // goes too.
    if (WybranyOdczyt != -1)
        txtSignal1[std::size_t(WybranyOdczyt)].kolor = KolorPola::Czarny;
    if (WybraneCisnienie != -1)
        txtPress[std::size_t(WybraneCisnienie)].kolor = KolorPola::Czarny;
}

void WidokCisnienia::txtPress_GotFocus(int i)
{
    Poczernij();
    // Clearing the other index keeps the choice exclusive, so Command3_Click fills one box only.
    WybranyOdczyt = -1;
    WybraneCisnienie = i;
    txtPress[std::size_t(i)].kolor = KolorPola::Czerwony;
}

void WidokCisnienia::txtSignal1_GotFocus(int k)
{
    Poczernij();
    WybraneCisnienie = -1;
    WybranyOdczyt = k;
    txtSignal1[std::size_t(k)].kolor = KolorPola::Czerwony;
}

void WidokCisnienia::txtPress_LostFocus(int i)
{
    QString& t = txtPress[std::size_t(i)].tekst;
    const auto v = core::LiczbaZTekstu(t);
    // A number typed in hPa is multiplied by 10 because the formatter takes tenths: 1013.2 becomes
    // 10132. Anything else brings back the held pressure, or an empty box if the cell was never
    // read.
    t = v                                         ? TekstCisnieniaAtm(*v * 10.0)
        : Znana(kKomorkaCisnieniaOdniesienia + i) ? TekstCisnieniaAtm(tabela.CisnieniaOdniesienia[std::size_t(i)][0])
                                                  : QString();
}

void WidokCisnienia::txtRef_LostFocus(int j)
{
    QString& t = txtRef[std::size_t(j)].tekst;
    const auto v = core::LiczbaZTekstu(t);
    // A typed number is already in display units and is only reformatted, while the held one is
    // scaled and has to go through TekstWartosciTabeli.
    t = v                                    ? core::TekstLiczbyRegionalny(*v, d)
        : Znana(kKomorkaGazuOdniesienia + j) ? TekstWartosciTabeli(tabela.GazyOdniesienia[std::size_t(j)][0], d)
                                             : QString();
}

void WidokCisnienia::txtSignal1_LostFocus(int k)
{
    QString& t = txtSignal1[std::size_t(k)].tekst;
    const auto v = core::LiczbaZTekstu(t);
    t = v                                     ? core::TekstLiczbyRegionalny(*v, d)
        : Znana(kKomorkaOdczytuCisnienia + k) ? TekstWartosciTabeli(tabela.Odczyty[std::size_t(k / N)][std::size_t(k % N)], d)
                                              : QString();
}

void WidokCisnienia::Command3_Click()
{
    // The choice survives the loss of focus, which is what lets a button press still find its box.
    // Readings take the live result, pressures the live pressure; the texts are copied unparsed.
    if (WybranyOdczyt != -1)
        txtSignal1[std::size_t(WybranyOdczyt)].tekst = Text10;
    if (WybraneCisnienie != -1)
        txtPress[std::size_t(WybraneCisnienie)].tekst = Text1;
}

void WidokCisnienia::Command1_Click() { Text2 = Text1; }

PolaTabeliCisnienia WidokCisnienia::Pola() const
{
    // Texts go out exactly as typed, disabled boxes included; whether they can be stored is for
    // NiezapisywalnePole to decide.
    PolaTabeliCisnienia p;
    for (std::size_t i = 0; i < std::size_t(N); ++i) {
        p.txtRef[i] = txtRef[i].tekst;
        p.txtPress[i] = txtPress[i].tekst;
        p.cbRefGasOnOff[i] = cbRefGasOnOff[i];
        p.Check2[i] = Check2[i];
    }
    for (std::size_t k = 0; k < std::size_t(kLiczbaOdczytowCisnienia); ++k)
        p.txtSignal1[k] = txtSignal1[k].tekst;
    return p;
}

} // namespace vx::compensation
