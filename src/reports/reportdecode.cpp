/*
 * Turns one stored report record into the row its user needs, with the overload chosen by the row
 * type passed in. The two variant-based rows share the header slots 0 to 8 and the value lookup,
 * then differ in date, time and what sits between header and values. The emission row uses plain
 * typed fields instead, with 0 for an absent value. Only the converter overload can fail, and it
 * does so part-way through filling the row.
 */
#include "reports/reportdecode.h"

#include "core/bytes.h"

namespace vx::reports {

QString TekstPola(const PoleWiersza& pole)
{
    if (const auto* liczba = std::get_if<qint64>(&pole))
        return QString::number(*liczba);
    return std::get<QString>(pole);
}

namespace {

constexpr int kDlugoscSeriaTabeli = 10;

PoleWiersza WartoscLubBrak(const WartosciRaportu& w, int slot)
{
    // An absent value becomes the marker text while a measured 0 stays a number, so the two remain
    // distinct in the row.
    const auto v = w.Wartosc(slot);
    if (!v)
        return core::kBrakWartosci;
    return static_cast<qint64>(*v);
}

// Slots 0 to 8, common to the table row and the converter row.
template <size_t N>
void NaglowekWiersza(const RekordRaportu& r, std::array<PoleWiersza, N>& s)
{
    s[0] = qint64{r.NrProtokolu()};
    s[1] = qint64{r.TypProtokolu()};
    s[2] = qint64{r.NrRekordu()};
    s[3] = qint64{r.NrKlienta()};
    s[4] = qint64{r.CzasUsredniania()};
    s[5] = qint64{r.CzasPomZapis()};
    s[6] = qint64{r.TlenOdniesienia()};
    s[7] = qint64{r.CiagKominowy()};
    s[8] = qint64{r.Sadza()};
}

QString TekstCzasuEmisji(int godzina, int minuta, int sekunda)
{
    // Only minutes and seconds are padded: 7, 5, 9 gives "7:05:09".
    return QStringLiteral("%1:%2:%3")
        .arg(godzina)
        .arg(minuta, 2, 10, QLatin1Char('0'))
        .arg(sekunda, 2, 10, QLatin1Char('0'));
}

} // namespace

void PrzeliczTablice(const RekordRaportu& r, WierszTabeli& wiersz)
{
    auto& s = wiersz.sloty;
    NaglowekWiersza(r, s);
    s[9] = DekodujDate(r);
    s[10] = DekodujCzas(r);
    s[11] = QString();
    // The table's column holds ten characters; a serial stored as characters
    // gives up to 24 digits.
    s[12] = DekodujSerial(r).left(kDlugoscSeriaTabeli);
    s[13] = QString();
    const WartosciRaportu w = r.Wartosci();
    // Slot 14 takes value 0 and slot 70 takes value 56.
    for (int slot = WierszTabeli::kPierwszaWartosc; slot < WierszTabeli::kLiczbaSlotow; ++slot)
        s[static_cast<size_t>(slot)] = WartoscLubBrak(w, slot - WierszTabeli::kPierwszaWartosc);
}

bool PrzeliczTablice(const RekordRaportuV2& r, WierszKonwersji& wiersz)
{
    auto& s = wiersz.sloty;
    NaglowekWiersza(r, s);
    s[9] = DekodujDateKonwertera(r);
    // On failure a reused row mixes the new header and date with the previous record's values, so
    // the caller must not use it.
    const auto czas = DekodujCzasKonwertera(r);
    if (!czas)
        return false;
    s[10] = *czas;
    const auto tekst = r.TekstRekordu();
    // The explicit length keeps trailing blanks and zero bytes, one character per byte.
    s[11] = QString::fromLatin1(reinterpret_cast<const char*>(tekst.data()), static_cast<qsizetype>(tekst.size()));
    s[12] = qint64{r.FlagaJednostki()};
    const WartosciRaportu w = r.Wartosci();
    for (int slot = WierszKonwersji::kPierwszaWartosc; slot < WierszKonwersji::kLiczbaSlotow; ++slot)
        s[static_cast<size_t>(slot)] = WartoscLubBrak(w, slot - WierszKonwersji::kPierwszaWartosc);
    const auto miejsca = r.MiejscaDziesietne();
    std::copy(miejsca.begin(), miejsca.end(), wiersz.miejscaDziesietne.begin());
    return true;
}

void PrzeliczTablice(const RekordRaportu& r, WierszEmisji& wiersz)
{
    constexpr int kSlotPrzeplywu = 54;
    const auto serial = r.SerialNo();
    for (size_t i = 0; i < serial.size(); ++i)
        wiersz.serial[i] = static_cast<char>(serial[i]);
    wiersz.data = DataJakoLiczba(r);
    const auto z = r.ZnacznikCzasu();
    // The time bytes run seconds, minutes, hours, hence the falling indexes.
    wiersz.godzina = OdczytBCD(z[2]);
    wiersz.minuta = OdczytBCD(z[1]);
    wiersz.sekunda = OdczytBCD(z[0]);
    wiersz.interwal = r.CzasPomZapis();
    const WartosciRaportu w = r.Wartosci();
    // Dividing by 100.0 keeps the fraction: a stored 250 gives 2.5.
    wiersz.predkosc = w.Wartosc(kSlotPrzeplywu).value_or(0) / 100.0;
    // CO2 is stored in hundredths of a percent: x 100 gives ppm.
    wiersz.stezenia[0] = w.Wartosc(1).value_or(0) * 100;
    // Value k lands in element k - 1, so value 14 fills the last element, 13.
    for (int k = 2; k <= WierszEmisji::kLiczbaGazow; ++k)
        wiersz.stezenia[static_cast<size_t>(k - 1)] = w.Wartosc(k).value_or(0);
}

QString WierszEmisji::Serial() const
{
    return QString::fromLatin1(serial.data(), static_cast<qsizetype>(serial.size()));
}

QString WierszEmisji::Czas() const { return TekstCzasuEmisji(godzina, minuta, sekunda); }

} // namespace vx::reports
