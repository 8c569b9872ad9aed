/*
 * Moves values between the globals in stan and the settings file through INIfiles accessors. An
 * accessor carries path, section and key as fields, so the key is set just before each read or
 * write. The path is built from stan at each call, so the data folder must be set before these
 * functions run.
 */
#include "core/settings.h"

#include "core/bytes.h"
#include "core/inifile.h"
#include "core/language.h"
#include "core/state.h"
#include "core/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx::core {

namespace {
INIfiles Dostep(const QString& sekcja)
{
    INIfiles ini;
    ini.Path = PlikUstawien();
    ini.Section = sekcja;
    return ini;
}

QString Czytaj(INIfiles& ini, const QString& klucz, const QString& domyslna)
{
    ini.Key = klucz;
    ini.Default = domyslna;
    return ini.Value();
}

// A whole number within the range of a 16-bit integer, halves to even.
std::optional<int> Calkowita16(const QString& tekst)
{
    const auto liczba = LiczbaZTekstu(tekst);
    if (!liczba)
        return std::nullopt;
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32768 gives no
    // value.
    const double z = ZaokraglijDoParzystej(*liczba);
    if (!std::isfinite(z) || z < -32768 || z > 32767)
        return std::nullopt;
    return static_cast<int>(z);
}
} // namespace

void CzytajUstawieniaStartowe()
{
    INIfiles ini = Dostep(kSekcjaUstawien);
    stan.gPortCOM = Czytaj(ini, QStringLiteral("ComPort"), QStringLiteral("1"));
    // A missing key gives "1" through the default; only an entry that is present but empty ends up
    // as "2".
    if (stan.gPortCOM.isEmpty())
        stan.gPortCOM = QStringLiteral("2");
    stan.gPlikZapisu =
        Czytaj(ini, QStringLiteral("WriteDir"), stan.gKatalogDanych + QStringLiteral("/SensIR.csv"));
    stan.gTikZapisuDysku = Czytaj(ini, QStringLiteral("DiskWriteTick"), QStringLiteral("20"));
    stan.gTikOdczytu = Calkowita16(Czytaj(ini, QStringLiteral("ReadTick"), QStringLiteral("10"))).value_or(10);
}

void CzytajKodJezyka()
{
    INIfiles ini = Dostep(kSekcjaUstawien);
    stan.gKodJezyka = BezpiecznyKodJezyka(Czytaj(ini, QStringLiteral("LanguageVexlor"), QStringLiteral("gb")));
}

bool ZapiszUstawieniaKoncowe()
{
    INIfiles ini = Dostep(kSekcjaUstawien);
    const std::pair<const char*, QString> wpisy[] = {
        {"ComPort", stan.gPortCOM},
        {"WriteDir", stan.gPlikZapisu},
        {"DiskWriteTick", stan.gTikZapisuDysku},
        {"LanguageVexlor", stan.gKodJezyka},
    };
    bool ok = true;
    for (const auto& [klucz, wartosc] : wpisy) {
        ini.Key = QString::fromLatin1(klucz);
        // SetValue stands left of && so that it runs even after an earlier key has failed; the
        // other way round the remaining keys would be skipped.
        ok = ini.SetValue(wartosc) && ok;
    }
    return ok;
}

int CzytajIniWartosc(const QString& sekcja, const QString& klucz)
{
    INIfiles ini = Dostep(sekcja);
    const auto liczba = LiczbaZTekstu(Czytaj(ini, klucz, QStringLiteral("1000")));
    // A negative width, the mark of a narrowed column, reads as 1000, just like a missing or
    // unreadable one.
    if (!liczba || *liczba < 0 || *liczba > 2147483647.0)
        return 1000;
    return static_cast<int>(ZaokraglijDoParzystej(*liczba));
}

void ZapiszIniWartosc(const QString& sekcja, const QString& klucz, int szerokosc)
{
    INIfiles ini = Dostep(sekcja);
    const auto zapisana = LiczbaZTekstu(Czytaj(ini, klucz, QStringLiteral("1000"))).value_or(1000);
    QString nowa;
    // A width under 50 keeps the last wide one with a minus sign: 30 over a stored 200 writes
    // -200, and another 30 leaves -200. A stored size of 50 or less gives -1000.
    if (std::abs(szerokosc) >= 50)
        nowa = QString::number(szerokosc);
    else if (std::fabs(zapisana) > 50)
        nowa = QString::number(-static_cast<qint64>(std::min(std::fabs(zapisana), 2147483647.0)));
    else
        nowa = QStringLiteral("-1000");
    ini.SetValue(nowa);
}

} // namespace vx::core
