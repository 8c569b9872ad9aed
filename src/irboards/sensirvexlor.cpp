/*
 * Works out what the window of the newer IR board shows and records, without exchanging anything
 * with the board. Each function takes decoded settings, reply bytes or texts and returns control
 * states, captions or list items for the caller to apply. Only DekodujTermostat changes an
 * argument: it fills the thermostat values piece by piece, one address per call, and
 * RekordPomiaruVexlor later puts them in a row whose columns must match NaglowekPomiaruVexlor.
 */
#include "irboards/sensirvexlor.h"

#include "core/bytes.h"
#include "core/codes.h"
#include "core/utils.h"

#include <cmath>
#include <limits>

namespace vx::irboards {

using ircal::PozycjaListy;

// lang-keys: Txt_Stop frmSIR2_014

// --- enabling rules ---------------------------------------------------------

AktywnoscVexlor UstalAktywnoscWFormie(bool trybSerwisowy, bool zajety)
{
    AktywnoscVexlor r;
    // These controls need both conditions, so leaving service mode or starting an operation
    // switches the whole group off.
    const bool e = trybSerwisowy && !zajety;
    for (const char* nazwa : {"Command2", "Command6", "Command3", "Command14", "Command4", "Command5", "Command8",
                              "Command9", "Command10", "Command11", "Command12", "Command13", "Command15",
                              "Command16", "Command17", "Command18", "Command19", "Command21", "Command22(0)",
                              "Command22(1)", "Command23", "Command24", "Command26", "Command27", "Command28",
                              "cbCalibGasList"})
        r.kontrolki.append({QString::fromLatin1(nazwa), e});
    // From here on service mode no longer counts: Command20 and the cmdKalibruj buttons are
    // enabled exactly while an operation runs.
    r.kontrolki.append({QStringLiteral("Command20"), zajety});
    // Button names count from 1 to 11, the numbering the calibration rows use too.
    for (int i = 1; i <= 11; ++i)
        r.kontrolki.append({QStringLiteral("cmdKalibruj(%1)").arg(i), zajety});
    r.kontrolki.append({QStringLiteral("Command1"), !zajety});
    // Command7 appears in no enabling rule; only its caption changes, to the stop text while busy.
    r.kluczCommand7 = zajety ? QStringLiteral("Txt_Stop") : QStringLiteral("frmSIR2_014");
    // Command1 is disabled while busy, so Esc has to move to Command7 for that time.
    r.przyciskEsc = zajety ? QStringLiteral("Command7") : QStringLiteral("Command1");
    return r;
}

// --- calibration gas --------------------------------------------------------

QStringList GazyKalibracyjne(const QString& gazPlyty)
{
    // The order is part of the coding: the board's own gas is at index 0, and positions 1 to 5
    // correspond to codes 81 to 85 in the two functions below.
    return {gazPlyty,
            QStringLiteral("CH4 (metan)"),
            QStringLiteral("C2H6 (etan)"),
            QStringLiteral("C3H8 (propan)"),
            QStringLiteral("C4H10 (butan)"),
            QStringLiteral("C5H12 (pentan)")};
}

// Code 83 gives index 3, propane. Any code outside 81..85, including 255, selects the board's own
// gas at index 0.
int IndeksGazuKalibracyjnego(int kod) { return kod >= 81 && kod <= 85 ? kod - 80 : 0; }

// The reverse of the function above for 1 to 5: index 3 gives 83. Anything else, such as -1 for an
// empty selection, gives 255, which reads back as index 0.
int KodGazuKalibracyjnego(int indeks) { return indeks >= 1 && indeks <= 5 ? 80 + indeks : 255; }

// --- settings display -------------------------------------------------------

QString TekstLabel16(qint32 zeroShift, qint32 deltaPPM)
{
    // Not every pair of shift and range has a description; one without it shows the blank mark.
    if (const auto opis = ircal::OpisZeroShift(zeroShift, deltaPPM))
        return *opis;
    return core::kBrakWartosci;
}

QString TekstCisnieniaVexlor(qint32 cisnienieDziesiate, bool zablokowane)
{
    // The lock hides the number altogether, so the pressure passed in does not matter then.
    if (zablokowane)
        return QStringLiteral("Lock");
    // The setting is held in tenths: 10132 is shown as 1013.2, with the regional separator.
    return core::TekstLiczbyRegionalny(static_cast<float>(cisnienieDziesiate) / 10.0f, 1);
}

TekstyKontrolek TekstyNastawVexlor(const ircal::NastawyIR& n, bool odczytane)
{
    // at() checks the index, so asking for a channel the array does not have would throw rather
    // than read past it.
    const auto czas = [&n](int kanal) { return QString::number(n.gCzasyUsredniania.at(std::size_t(kanal))); };
    const QString jednostka = JednostkaWyniku(n.gJednostkaIR);
    // Built in full even when the settings were not read; the loop below then replaces the texts.
    // Text3 shows the O2 correction with its sign turned, so a stored -12 appears as 12.
    const TekstyKontrolek wartosci = {
        {QStringLiteral("Text4"), QString::number(n.gDeltaPPM)},
        {QStringLiteral("Text5"), core::NazwaZakresu(n.gDeltaPPM)},
        {QStringLiteral("Text6"), core::NazwaGazu(n.gTypGazuIR)},
        {QStringLiteral("Text7"), QString::number(n.gDzielnik)},
        {QStringLiteral("Text8"), QString::number(n.gRounder)},
        {QStringLiteral("Text8a"), QString::number(n.gRounder1)},
        {QStringLiteral("Text9(0)"), czas(0)},
        {QStringLiteral("Text9(1)"), czas(1)},
        {QStringLiteral("Text9(2)"), czas(2)},
        {QStringLiteral("Text9(3)"), czas(3)},
        {QStringLiteral("Text11"), QString::number(n.gDP)},
        {QStringLiteral("Text12"), QString::number(n.gKorekcjaCO2)},
        {QStringLiteral("Text16"), QString::number(n.gKorekcjaCH4)},
        {QStringLiteral("Text3"), QString::number(-n.gKorekcjaO2)},
        {QStringLiteral("txtDAC"), QString::number(n.gNastawaDAC)},
        {QStringLiteral("txtFreq"), QString::number(n.gCzestotliwoscLampy)},
        {QStringLiteral("txtWyp"), QString::number(n.gWypelnienieLampy)},
        {QStringLiteral("txtZeroShift"), QString::number(n.gZeroShift)},
        {QStringLiteral("Text15"), jednostka},
        {QStringLiteral("lblJedn(1)"), QLatin1Char('[') + jednostka + QLatin1Char(']')},
        {QStringLiteral("txtZeroGas"), QString::number(n.gZeroGas)},
        {QStringLiteral("Label16"), TekstLabel16(n.gZeroShift, n.gDeltaPPM)},
        {QStringLiteral("txtPote(0)"), QString::number(n.gPotencjometr0)},
        {QStringLiteral("txtPote(1)"), QString::number(n.gPotencjometr1)},
        {QStringLiteral("txtAmpli(0)"), QString::number(n.gAmplituda0)},
        {QStringLiteral("txtAmpli(1)"), QString::number(n.gAmplituda1)},
        {QStringLiteral("Command24"), n.gDataKalibracji.toString(QStringLiteral("dd-MM-yyyy"))},
        {QStringLiteral("Text25"), TekstCisnieniaVexlor(n.gCisnienieAtm, n.gCisnienieZablokowane)},
    };
    TekstyKontrolek t;
    // These two stay outside the table because the blanking must not touch them: the version text
    // handles odczytane itself, and the ppm label is fixed.
    t.append({QStringLiteral("lblVersion"), ircal::TekstWersjiModulu(n, odczytane)});
    t.append({QStringLiteral("Label20"), QStringLiteral("ppm")});
    for (const auto& [pole, tekst] : wartosci) {
        // The unit column keeps its brackets around the blank value.
        if (!odczytane && pole == QLatin1String("lblJedn(1)"))
            t.append({pole, QStringLiteral("[---]")});
        else
            t.append({pole, odczytane ? tekst : core::kBrakWartosci});
    }
    return t;
}

// --- decoders and formatters ------------------------------------------------

qint32 S24(quint8 p, quint8 q, quint8 r) { return core::ZOffset24(p, q, r); }
// Signed through an offset, low byte first: 0 and 128 give 0, and 0 and 0 give -32768.
int S16(quint8 p, quint8 q) { return core::ZOffset16(p, q); }
// Unsigned, without the offset: the same 0 and 128 give 32768. Which of the two applies depends on
// the field, not on the bytes.
int U16(quint8 p, quint8 q) { return p + 256 * q; }

QString TekstSygnalu24(quint8 p, quint8 q, quint8 r)
{
    // Three zero bytes would decode to -8388608, the lowest value possible; they are shown as no
    // value instead.
    if (p == 0 && q == 0 && r == 0)
        return core::kBrakWartosci;
    return core::FormatujZGrupami(S24(p, q, r), 2);
}

QString TekstWyniku(int surowy, quint8 dp)
{
    switch (dp) {
    // The result is scaled up by ten: 123 is shown as 1230. Widening to 64 bits first keeps the
    // product from overflowing int.
    case 255:
        return QString::number(qint64(surowy) * 10);
    case 1:
    case 2:
    case 3:
    case 4:
        // dp is both the power of ten and the number of decimals: 1234 with dp = 2 is shown as
        // 12.34.
        return core::TekstLiczbyRegionalny(surowy / std::pow(10.0, dp), dp);
    // Zero and values from 5 to 254 leave the number unscaled.
    default:
        return QString::number(surowy);
    }
}

QString TekstTemperatury(int setne) { return core::TekstLiczbyRegionalny(setne / 100.0, 2); }

QString JednostkaWyniku(quint8 jednostka) { return ircal::NazwaJednostkiIR(jednostka); }

std::optional<QString> TekstZmiany(const QString& teraz, const std::optional<QString>& poprzedni, bool calkowite)
{
    const auto a = core::LiczbaZGrupami(teraz);
    // With no earlier reading the change is counted from zero, so it equals the present value. An
    // earlier text that is no number is different: it gives no result.
    const auto b = poprzedni ? core::LiczbaZGrupami(*poprzedni) : std::optional<double>(0.0);
    if (!a || !b)
        return std::nullopt;
    if (!calkowite)
        return core::TekstLiczbyRegionalny(*a - *b);
    // CLng: whole numbers, halves to even, within 32 bits.
    const auto calkowita = [](double v) -> std::optional<qint64> {
        // Halves go to the even neighbour under the default rounding mode, which nearbyint
        // follows.
        const double r = std::nearbyint(v);
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint64>(r);
    };
    // Each side is rounded before the subtraction, so 2.5 against 1.5 gives 2 - 2 = 0, not 1.
    const auto ca = calkowita(*a);
    const auto cb = calkowita(*b);
    if (!ca || !cb)
        return std::nullopt;
    // Subtracted in 64 bits: two values at opposite ends of the 32-bit range still give a correct
    // difference.
    return QString::number(*ca - *cb);
}

bool SygnalOstrzegawczy(const QString& tekst)
{
    const auto v = core::LiczbaZGrupami(tekst);
    // The limit itself belongs to the warning, and so does every negative number. A text that is
    // no number gives no warning.
    return v && *v <= 200000;
}

// --- thermostat -------------------------------------------------------------

void DekodujTermostat(int adres, const BajtyOdpowiedzi& b, WartosciTermostatu& t)
{
    // b[0] is gOdp(1).
    const auto setne = [](int v) { return core::TekstLiczbyRegionalny(v / 100.0, 2); };
    // Each address fills only its own fields and leaves the others as they were, so a complete set
    // builds up over calls for 0, 6, 10, 29 and 35.
    switch (adres) {
    case 0:
        t.TargetTintX = setne(S16(b[0], b[1]));
        // Unsigned, unlike the temperature before it: bytes 44 and 1 give 300, shown as 3.00.
        t.SelfHeating = setne(U16(b[2], b[3]));
        t.KPA = U16(b[4], b[5]);
        break;
    case 6:
        t.KPB = U16(b[0], b[1]);
        t.KD = U16(b[2], b[3]);
        break;
    case 10:
        // A single byte, which moves the pair after it to the odd position 1.
        t.PowAVRTime = b[0];
        t.TargetTint = setne(S16(b[1], b[2]));
        break;
    case 29:
        t.PCorrection = S16(b[0], b[1]);
        t.DCorrection = S16(b[2], b[3]);
        t.HeaterPWM = U16(b[4], b[5]);
        break;
    case 35:
        t.BasePower = S16(b[0], b[1]);
        break;
    // An address not listed leaves t untouched.
    default:
        break;
    }
}

// --- recording --------------------------------------------------------------

QList<PozycjaListy> NaglowekPomiaruVexlor()
{
    // Nineteen titles, matched to the record's items by position alone. A column added, removed or
    // moved here needs the same change in RekordPomiaruVexlor.
    return ircal::NaglowekListy({QStringLiteral("X1 [uV]"), QStringLiteral("X2 [uV]"), QStringLiteral("Concentration"),
                                 QStringLiteral("Unit"), QStringLiteral("Temperature"), QStringLiteral("NTC1"),
                                 QStringLiteral("NTC2"), QStringLiteral("TargetTintX"), QStringLiteral("SelfHeating"),
                                 QStringLiteral("KPA"), QStringLiteral("KPB"), QStringLiteral("KD"),
                                 QStringLiteral("PowAVRTime"), QStringLiteral("TargetTint"),
                                 QStringLiteral("PCorrection"), QStringLiteral("DCorrection"),
                                 QStringLiteral("HeaterPWM"), QStringLiteral("BasePower"), QStringLiteral("Time")});
}

QList<PozycjaListy> RekordPomiaruVexlor(const QString& x1, const QString& x2, const QString& stezenie,
                                        const QString& jednostka, const QString& temperatura, const QString& ntc1,
                                        const QString& ntc2, const WartosciTermostatu& t, const QTime& czas)
{
    // Single precision, as the column always was; "---" and the like are 0.
    const auto sygnal = [](const QString& tekst) {
        // A float holds whole numbers up to 16777216 exactly, so signals decoded from three bytes
        // lose nothing.
        return PozycjaListy::Liczba(static_cast<float>(core::LiczbaZGrupami(tekst).value_or(0.0)));
    };
    const auto tekst = [](const std::optional<QString>& v) {
        // A field whose address has not been decoded yet becomes an empty item, so it cannot be
        // mistaken for a measured zero.
        return v ? PozycjaListy::Tekst(*v) : PozycjaListy::Pusta();
    };
    const auto liczba = [](const std::optional<int>& v) {
        return v ? PozycjaListy::Liczba(*v) : PozycjaListy::Pusta();
    };
    // A numeric concentration is rewritten in the file's number form; a text that is no number
    // goes into the record as it stands.
    const auto liczbaStezenia = core::LiczbaZTekstu(stezenie);
    return {
        sygnal(x1),
        sygnal(x2),
        PozycjaListy::Tekst(liczbaStezenia ? core::TekstLiczbyPliku(*liczbaStezenia) : stezenie),
        PozycjaListy::Tekst(jednostka),
        PozycjaListy::Tekst(temperatura),
        PozycjaListy::Tekst(ntc1),
        PozycjaListy::Tekst(ntc2),
        tekst(t.TargetTintX),
        tekst(t.SelfHeating),
        liczba(t.KPA),
        liczba(t.KPB),
        liczba(t.KD),
        liczba(t.PowAVRTime),
        tekst(t.TargetTint),
        liczba(t.PCorrection),
        liczba(t.DCorrection),
        liczba(t.HeaterPWM),
        liczba(t.BasePower),
        PozycjaListy::Tekst(czas.toString(QStringLiteral("hh:mm:ss"))),
    };
}

} // namespace vx::irboards
