/*
 * Converts the CPU settings between what a user sees and the raw bytes, in both directions.
 * Reading goes from a block through SurowaZBloku or TekstZBloku to a per-field decoder; writing
 * goes through a per-field encoder to a raw number, which BajtyNastawy checks and splits into
 * addressed bytes. Addresses, widths and most raw limits come from kObszarNastawCPU.
 * BajtyZapisuNastaw joins the fields of one save into a single list, or gives none at all. No
 * state is kept between calls.
 */
#include "config/cpusettings.h"

#include "config/codepage.h"
#include "core/bytes.h"
#include "core/state.h"

#include <QLocale>

#include <cmath>

namespace vx::config {

namespace {

constexpr int kDlugoscNumeruSeryjnego = 8;
constexpr int kMaksSlowo = 0xFFFF;
constexpr int kGodzinyMin = 1;
constexpr int kGodzinyMaks = 24;
constexpr int kMinutyMin = 5;
constexpr int kMinutyMaks = 60;
// Moves minutes clear of the hour codes: the shortest, 5 + 20 = 25, is one above the longest hour
// code, 24. Lowering this or kMinutyMin would make some codes ambiguous.
constexpr int kPrzesuniecieMinut = 20;

bool Skonczona(double x) { return std::isfinite(x); }

// The window takes these through single-precision variables; the range checks
// see the numbers as they come out of them.
float Pojedyncza(double x) { return static_cast<float>(x); }

std::optional<int> WZakresie(double calkowita, int min, int max)
{
    // NaN compares false with both limits and would slip through them, so finiteness is tested
    // separately. The test has to come before the cast, because converting a double that int
    // cannot hold is undefined.
    if (!Skonczona(calkowita) || calkowita < min || calkowita > max)
        return std::nullopt;
    return static_cast<int>(calkowita);
}

QString Liczba(double x, int miejsca)
{
    QLocale lokalny;
    lokalny.setNumberOptions(QLocale::OmitGroupSeparator);
    return lokalny.toString(x, 'f', miejsca);
}

} // namespace

const OpisNastawyCPU& OpisNastawy(PoleNastawCPU pole)
{
    for (const OpisNastawyCPU& o : kObszarNastawCPU)
        if (o.pole == pole)
            return o;
    // Reaching this is undefined behaviour, so a new enumerator also needs its row in
    // kObszarNastawCPU.
    Q_UNREACHABLE();
}

QString NazwaNastawy(PoleNastawCPU pole)
{
    switch (pole) {
    case PoleNastawCPU::NumerSeryjny:
        return core::Tekst("frmNast_004");
    case PoleNastawCPU::NOwNOx:
        return QStringLiteral("No in NOx");
    case PoleNastawCPU::CzasGrzaniaMin:
        return QStringLiteral("Minimum heating time");
    case PoleNastawCPU::CzasGrzaniaMax:
        return QStringLiteral("Maximum heating time");
    case PoleNastawCPU::PoziomSamogrzania:
        return QStringLiteral("Self-heating level");
    case PoleNastawCPU::ParametrB0:
        return QStringLiteral("Heater PWM");
    case PoleNastawCPU::CzasGrzania:
        return QStringLiteral("Heating time");
    case PoleNastawCPU::TemperaturaDocelowa:
        return QStringLiteral("Target temp.");
    case PoleNastawCPU::LimitPlukaniaCO:
        return QStringLiteral("CO purging limit");
    case PoleNastawCPU::ReakcjaVOC:
        return QStringLiteral("Reaction VOC on 1000ppm NO");
    case PoleNastawCPU::CyklPelny:
        return core::Tekst("frmNast_007");
    case PoleNastawCPU::CyklPlukania:
        return core::Tekst("frmNast_008");
    case PoleNastawCPU::CyklPomiaru:
        return core::Tekst("frmNast_009");
    case PoleNastawCPU::TrybGrzania:
        return core::Tekst("frmNast_002");
    case PoleNastawCPU::PredkoscLacza:
        return QStringLiteral("Baudrate");
    }
    return {};
}

std::optional<quint32> SurowaZBloku(PoleNastawCPU pole, const QByteArray& blok, int adresBloku)
{
    const OpisNastawyCPU& o = OpisNastawy(pole);
    // Offset of the field within the block: 0x2B2 in a block that starts at 0x2B0 gives 2. It is
    // negative when the block starts after the field.
    const int poczatek = o.adres - adresBloku;
    if (o.kodowanie == KodowanieNastawy::Tekst || poczatek < 0 || poczatek + o.szerokosc > blok.size())
        return std::nullopt;
    quint32 wartosc = 0;
    // Runs from the highest byte down, because the lowest is stored first: E8 03 gives 3 x 256 +
    // 232 = 1000. The cast to quint8 keeps bytes of 128 and more from turning negative where char
    // is signed.
    for (int i = o.szerokosc - 1; i >= 0; --i)
        wartosc = wartosc * 256 + static_cast<quint8>(blok.at(poczatek + i));
    return wartosc;
}

std::optional<QString> TekstZBloku(PoleNastawCPU pole, const QByteArray& blok, int adresBloku)
{
    const OpisNastawyCPU& o = OpisNastawy(pole);
    const int poczatek = o.adres - adresBloku;
    if (o.kodowanie != KodowanieNastawy::Tekst || poczatek < 0 || poczatek + o.szerokosc > blok.size())
        return std::nullopt;
    return TekstZCp1250(blok.mid(poczatek, o.szerokosc));
}

std::optional<QList<BajtCPU>> BajtyNastawy(PoleNastawCPU pole, int surowa)
{
    const OpisNastawyCPU& o = OpisNastawy(pole);
    if (o.kodowanie == KodowanieNastawy::Tekst || surowa < o.minSurowa || surowa > o.maksSurowa)
        return std::nullopt;
    QList<BajtCPU> bajty;
    // Low byte first, the reverse of SurowaZBloku: 25.00 °C is raw 35268 = 0x89C4, so C4 goes to
    // 0x2B2 and 89 to 0x2B3.
    for (int i = 0; i < o.szerokosc; ++i)
        bajty.append({o.adres + i, static_cast<quint8>((surowa >> (8 * i)) & 0xFF), NazwaNastawy(pole)});
    return bajty;
}

QString NumerSeryjnyDoZapisu(const QString& tekst)
{
    // Trimming comes before the cut, so leading blanks do not use up the 8 places: "  AB12 "
    // becomes "AB12____". A text of blanks alone becomes eight underscores.
    return tekst.trimmed().left(kDlugoscNumeruSeryjnego).leftJustified(kDlugoscNumeruSeryjnego, QLatin1Char('_'));
}

std::optional<QByteArray> BajtyNumeruSeryjnego(const QString& tekst)
{
    return TekstDoCp1250(NumerSeryjnyDoZapisu(tekst));
}

std::optional<double> NOwNOxZSurowej(quint8 lo, quint8 hi)
{
    // The field is unsigned: a high byte of 128 or more is a value too, not
    // a reason to keep showing the previous one.
    return (lo + 256 * hi) / 10.0;
}

std::optional<int> SurowaNOwNOx(double procent)
{
    const float n = Pojedyncza(procent) * 10.0f;
    const OpisNastawyCPU& o = OpisNastawy(PoleNastawCPU::NOwNOx);
    // The limits apply before rounding, unlike in SurowaCalkowita: 49.96 gives 499.6 and is
    // refused, although it would round to the accepted 500.
    if (!Skonczona(n) || n < o.minSurowa || n > o.maksSurowa)
        return std::nullopt;
    return static_cast<int>(core::ZaokraglijDoParzystej(n));
}

// Rounding comes first, so the limits see whole numbers: with 20..180, both 19.5 and 180.5 are
// accepted, as 20 and 180.
std::optional<int> SurowaCalkowita(double wartosc, int min, int max)
{
    return WZakresie(core::ZaokraglijDoParzystej(wartosc), min, max);
}

double PoziomSamogrzaniaZSurowej(quint8 surowa) { return surowa / 10.0; }

std::optional<int> SurowaPoziomuSamogrzania(double stopnie)
{
    const float s = Pojedyncza(stopnie) * 10.0f;
    if (!Skonczona(s) || s < 0 || s > 255)
        return std::nullopt;
    return static_cast<int>(core::ZaokraglijDoParzystej(s));
}

double TemperaturaDocelowaZSurowej(quint8 lo, quint8 hi) { return (lo + 256 * hi - kOffsetTemperatury) / 100.0; }

std::optional<int> SurowaTemperaturyDocelowej(double stopnie)
{
    const OpisNastawyCPU& o = OpisNastawy(PoleNastawCPU::TemperaturaDocelowa);
    // Rounding precedes both the offset and the range check: 25.00 gives 2500 + 32768 = 35268, and
    // 9.996 rounds up to 1000 and is still accepted as 10.00.
    return WZakresie(core::ZaokraglijDoParzystej(stopnie * 100) + kOffsetTemperatury, o.minSurowa, o.maksSurowa);
}

double SkalaLimituCO(int kodDP)
{
    switch (kodDP) {
    case 1:
        return 10;
    case 2:
        return 100;
    case 3:
        return 1000;
    case 255:
        return 0.1;
    default:
        return 1;
    }
}

QString TekstLimituCO(double surowa, int kodDP)
{
    switch (kodDP) {
    case 0:
        return Liczba(surowa, 0);
    case 1:
        return Liczba(surowa * 0.1, 1);
    case 2:
        return Liczba(surowa * 0.01, 2);
    case 3:
        return Liczba(surowa * 0.001, 3);
    case 255:
        return Liczba(surowa * 10, 0);
    default:
        return QStringLiteral("???");
    }
}

double SurowaLimituCO(double pokazana, int kodDP)
{
    return Pojedyncza(Pojedyncza(pokazana) * Pojedyncza(SkalaLimituCO(kodDP)));
}

std::optional<int> SlowoLimituCO(double pokazana, int kodDP)
{
    const float v = Pojedyncza(pokazana);
    // The largest shown value depends on the scale: 6553.6 for code 1, 655360 for code 255.
    // WZakresie below then checks the rounded raw value.
    const float maks = 65536.0f / Pojedyncza(SkalaLimituCO(kodDP));
    if (!Skonczona(v) || v < 0 || v > maks)
        return std::nullopt;
    return WZakresie(core::ZaokraglijDoParzystej(SurowaLimituCO(pokazana, kodDP)), 0, kMaksSlowo);
}

bool LimitCOWProcentach(quint8 bajtJednostki) { return bajtJednostki != 0; }

std::optional<int> SurowaReakcjiVOC(double ppm)
{
    const float v = Pojedyncza(ppm);
    if (!Skonczona(v) || v < 0 || v > 65536.0f)
        return std::nullopt;
    return WZakresie(core::ZaokraglijDoParzystej(ppm), 0, kMaksSlowo);
}

CyklPelny DekodujCyklPelny(quint8 bajt)
{
    // Codes above 24 are minutes: 25 gives 5 and 80 gives 60. Higher bytes are capped, so 200
    // decodes as 60 minutes and would be encoded back as 80. A byte of 0 decodes as 0 hours, which
    // KodujCyklPelny refuses.
    if (bajt > kGodzinyMaks)
        return {std::min(bajt - kPrzesuniecieMinut, kMinutyMaks), true};
    return {bajt, false};
}

std::optional<quint8> KodujCyklPelny(const CyklPelny& cykl)
{
    if (cykl.minuty) {
        if (cykl.czas < kMinutyMin || cykl.czas > kMinutyMaks)
            return std::nullopt;
        return static_cast<quint8>(cykl.czas + kPrzesuniecieMinut);
    }
    if (cykl.czas < kGodzinyMin || cykl.czas > kGodzinyMaks)
        return std::nullopt;
    return static_cast<quint8>(cykl.czas);
}

QList<int> CzasyPlukania(bool serwis)
{
    QList<int> czasy;
    if (serwis)
        czasy = {1, 2, 3};
    return czasy + QList<int>{5, 10, 15};
}

QList<int> CzasyPomiaru(bool serwis)
{
    QList<int> czasy;
    if (serwis)
        czasy = {1, 2, 3, 5, 10};
    return czasy + QList<int>{15, 30, 45, 60, 90, 120, 180, 240};
}

TrybGrzania DekodujTrybGrzania(quint8 bajt)
{
    if (bajt == quint8(TrybGrzania::StalySamogrzanie))
        return TrybGrzania::StalySamogrzanie;
    if (bajt == quint8(TrybGrzania::StalaTemperatura))
        return TrybGrzania::StalaTemperatura;
    return TrybGrzania::Elastyczny;
}

int PredkoscZBajtu(quint8 bajt) { return bajt == 1 ? 38400 : 19200; }

quint8 BajtPredkosci(int baud) { return baud == 38400 ? 1 : 0; }

bool RozdzielczoscDziesiatych(quint8 bajt) { return core::Bity(bajt, 0, 1) != 0; }

int PozostaleMinutyCyklu(const QByteArray& blok)
{
    // A short block gives 0, which callers cannot tell from a real count of 0.
    if (blok.size() < 2)
        return 0;
    return static_cast<quint8>(blok.at(0)) + 256 * static_cast<quint8>(blok.at(1));
}

std::optional<QList<BajtCPU>> BajtyZapisuNastaw(const NastawyDoZapisu& n)
{
    QList<BajtCPU> bajty;
    bool dobre = true;
    // Adds one field's bytes and remembers any failure in dobre, which never returns to true.
    // Later fields are still tried; the check at the end discards the whole list.
    const auto dodaj = [&](PoleNastawCPU pole, int surowa) {
        const std::optional<QList<BajtCPU>> b = BajtyNastawy(pole, surowa);
        dobre = dobre && b.has_value();
        if (b)
            bajty += *b;
    };
    const bool staly = n.tryb != TrybGrzania::Elastyczny;
    dodaj(PoleNastawCPU::LimitPlukaniaCO, n.limitCO);
    dodaj(PoleNastawCPU::ParametrB0, n.parametrB0);
    if (n.tryb == TrybGrzania::StalaTemperatura)
        dodaj(PoleNastawCPU::TemperaturaDocelowa, n.temperaturaDocelowa);
    if (staly) {
        dodaj(PoleNastawCPU::CzasGrzania, n.czasGrzania);
        dodaj(PoleNastawCPU::ReakcjaVOC, n.reakcjaVOC);
    }
    dodaj(PoleNastawCPU::CzasGrzaniaMin, n.czasGrzaniaMin);
    dodaj(PoleNastawCPU::CzasGrzaniaMax, n.czasGrzaniaMax);
    dodaj(PoleNastawCPU::PoziomSamogrzania, n.poziomSamogrzania);
    dodaj(PoleNastawCPU::NOwNOx, n.noWNOx);

    const OpisNastawyCPU& numer = OpisNastawy(PoleNastawCPU::NumerSeryjny);
    // The serial number bypasses dodaj because BajtyNastawy refuses text fields. The length must
    // match exactly, as the loop below reads every byte by index.
    if (n.numerSeryjny.size() != numer.szerokosc)
        return std::nullopt;
    for (int i = 0; i < numer.szerokosc; ++i)
        bajty.append({numer.adres + i, static_cast<quint8>(n.numerSeryjny.at(i)), NazwaNastawy(numer.pole)});

    dodaj(PoleNastawCPU::CyklPelny, n.cyklPelny);
    dodaj(PoleNastawCPU::CyklPlukania, n.cyklPlukania);
    dodaj(PoleNastawCPU::CyklPomiaru, n.cyklPomiaru);
    dodaj(PoleNastawCPU::TrybGrzania, static_cast<int>(n.tryb));
    if (!dobre)
        return std::nullopt;
    return bajty;
}

} // namespace vx::config
