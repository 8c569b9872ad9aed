/*
 * Moves the shared EEPROM image between module, editor and file, and words the outcomes for the
 * user. The whole-image read, a verified cell write and a file load change the image; the
 * whole-image write and the file save only send it out. A partial flag and a source record
 * accompany it: a read that stops midway sets the flag, a complete read or a loaded file clears
 * it, and both outgoing paths refuse to run while it is set. Typed text is first parsed into a
 * cell entry, which the cell write then takes.
 */
#include "mainwindow/memorytools/editorops.h"

#include "core/bytes.h"
#include "core/state.h"
#include "core/utils.h"
#include "link/connect.h"
#include "link/orders.h"
#include "link/state.h"
#include "link/transport.h"
#include "mainwindow/memorytools/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace vx::mainwindow {

namespace {

constexpr int kBankNumeruSeryjnego = 18;
constexpr int kAdresNumeruSeryjnego = 0x196;

QString OpisSlotu(quint8 adres)
{
    // An address beyond the module table has no entry to index, so it is described with 255, 255.
    if (adres >= link::kLiczbaAdresow)
        return link::OpisModulu(255, 255);
    const auto& m = link::stan.gModuly[adres];
    return link::OpisModulu(m[0], m[1]);
}

std::optional<qint64> CalaLiczba(const QString& tekst)
{
    const auto liczba = core::LiczbaZTekstu(tekst);
    // The size limit keeps the cast to qint64 defined. Rounding is half to even: 2.5 gives 2 and
    // 3.5 gives 4.
    if (!liczba || !std::isfinite(*liczba) || std::fabs(*liczba) > 1e12)
        return std::nullopt;
    return static_cast<qint64>(core::ZaokraglijDoParzystej(*liczba));
}

} // namespace

WynikOdczytuObrazu WypelnijObrazEE(quint8 adres, const std::function<void(int)>& poKomorce,
                                   const PostepPracy& postep)
{
    WynikOdczytuObrazu wynik;
    {
        // The inner block ends before the last window refresh, so the busy flag and the pinned
        // address are released by then.
        FlagaZajety zajety;
        link::PrzypietyAdres przypiety(adres);
        OdswiezOknoLacza();
        const QString com = TekstStatusuCOM();
        // The cells go straight into the shared image, not into a copy, so a read that stops
        // midway has already replaced some of them.
        wynik = CzytajObrazModulu(
            adres, stanPamieci.gObrazEE,
            [&](EtapPracy, int k) { return com + QStringLiteral(", Reading page #") + QString::number(k); },
            poKomorce, postep);
        ZrodloObrazuEE& zrodlo = stanPamieci.gZrodloObrazu;
        if (wynik.kompletny) {
            UstawStatusLacza(com);
            stanPamieci.gObrazEEWazny = true;
            stanPamieci.gObrazEEAdres = adres;
            stanPamieci.gObrazEECzesciowy = false;
            // Cell 3, image bytes 12 to 15, holds the module's serial number, so the fresh image
            // supplies it without another order.
            const BajtyKomorki numer = KomorkaObrazu(stanPamieci.gObrazEE, 3);
            zrodlo = {ZrodloObrazuEE::Rodzaj::Modul, adres, OpisSlotu(adres),
                      TekstNumeruSeryjnegoModulu(numer[0], numer[1], numer[2], numer[3]), QString()};
        } else if (wynik.odczytane > 0) {
            // The cells now come from more than one source, so the image is tied to no slot and
            // the partial flag blocks sending or saving it. When no cell arrived, neither branch
            // runs and the old marks still describe the untouched image.
            stanPamieci.gObrazEEWazny = false;
            stanPamieci.gObrazEEAdres = 255;
            stanPamieci.gObrazEECzesciowy = true;
            zrodlo = {ZrodloObrazuEE::Rodzaj::CzescModulu, adres, OpisSlotu(adres), QString(), QString()};
        }
    }
    OdswiezOknoLacza();
    return wynik;
}

std::optional<WynikZapisuObrazu> ZapiszObrazEEDoModulu(quint8 adres, const PostepPracy& postep)
{
    if (stanPamieci.gObrazEECzesciowy)
        return std::nullopt;
    WynikZapisuObrazu wynik;
    {
        FlagaZajety zajety;
        link::PrzypietyAdres przypiety(adres);
        OdswiezOknoLacza();
        const QString com = TekstStatusuCOM();
        wynik = ZapiszObrazDoModulu(
            adres, stanPamieci.gObrazEE,
            [&](EtapPracy etap, int k) {
                if (etap == EtapPracy::Weryfikacja)
                    return com + QStringLiteral(", ") + core::Tekst("frmFla_014") + QString::number(k);
                return com + QStringLiteral(", writing Flash EE memory, page #") + QString::number(k);
            },
            postep);
        // The probe runs while the address is still pinned. It has its own message collector, and
        // its counts are added to those of the write so the caller gets one total.
        if (wynik.wyslanyCaly()) {
            const link::CichaPraca cicha;
            link::SprawdzModul(true);
            wynik.bledy.dodaj(cicha.bledy());
        }
    }
    OdswiezOknoLacza();
    // Done after a failed write as well, so the page progress does not stay in the status line.
    // The text is fetched anew because the probe has run since `com` was taken.
    UstawStatusLacza(TekstStatusuCOM());
    return wynik;
}

namespace {
QString OpisSlotuDoTytulu(int s, const QString& opis)
{
    return core::Tekst("frmFla_025") + QLatin1Char(' ') + QString::number(s) + QStringLiteral(", ") + opis;
}
} // namespace

QString OpisZrodlaEE(const ZrodloObrazuEE& zrodlo)
{
    QString tekst = core::Tekst("frmFla_024") + QLatin1Char(' ');
    switch (zrodlo.rodzaj) {
    case ZrodloObrazuEE::Rodzaj::Brak:
        return tekst + core::Tekst("frmFla_028");
    case ZrodloObrazuEE::Rodzaj::Modul:
        return tekst + OpisSlotuDoTytulu(zrodlo.slot, zrodlo.opis) + QStringLiteral(", ") + core::Tekst("frmFla_026")
               + QLatin1Char(' ') + zrodlo.numerSeryjny;
    case ZrodloObrazuEE::Rodzaj::CzescModulu:
        return tekst + OpisSlotuDoTytulu(zrodlo.slot, zrodlo.opis) + QStringLiteral(" (") + core::Tekst("frmFla_029")
               + QLatin1Char(')');
    case ZrodloObrazuEE::Rodzaj::Plik:
        // Only the file name is shown, without its folder.
        return tekst + core::Tekst("frmFla_030") + QLatin1Char(' ') + QFileInfo(zrodlo.plik).fileName();
    }
    return tekst;
}

QString OpisCeluEE(quint8 adresDocelowy)
{
    if (!AdresModulowy(adresDocelowy))
        return {};
    return core::Tekst("frmFla_027") + QLatin1Char(' ') + OpisSlotuDoTytulu(adresDocelowy, OpisSlotu(adresDocelowy));
}

QString TytulEdytoraEE(const QString& podpis, const ZrodloObrazuEE& zrodlo, quint8 adresDocelowy)
{
    QString tytul = podpis + QStringLiteral(" - ") + OpisZrodlaEE(zrodlo);
    const QString cel = OpisCeluEE(adresDocelowy);
    // An empty target means that no module is selected; the separator is then dropped with it.
    if (!cel.isEmpty())
        tytul += QStringLiteral(" - ") + cel;
    return tytul;
}

std::optional<quint8> BajtZTekstu(const QString& tekst, bool szesnastkowo)
{
    const QString t = tekst.trimmed();
    qint64 wartosc = 0;
    if (szesnastkowo) {
        // An empty hexadecimal box skips the parsing and keeps the initial 0. Decimal text goes
        // through the number parser, even when it is empty.
        if (!t.isEmpty()) {
            bool ok = false;
            wartosc = t.toLongLong(&ok, 16);
            // toLongLong takes a "0x" prefix and a sign; a byte box holds digits only.
            if (!ok || t.size() > 8 || t.contains(QLatin1Char('x'), Qt::CaseInsensitive)
                || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
                return std::nullopt;
        }
    } else {
        const auto liczba = CalaLiczba(t);
        if (!liczba)
            return std::nullopt;
        wartosc = *liczba;
    }
    // Tested after parsing and rounding: hexadecimal "100" is 256 and refused, decimal "254.5"
    // rounds to 254 and passes, "255.5" rounds to 256 and is refused.
    if (wartosc < 0 || wartosc > 255)
        return std::nullopt;
    return static_cast<quint8>(wartosc);
}

std::optional<int> NumerKomorkiZTekstu(const QString& tekst)
{
    const auto liczba = CalaLiczba(tekst);
    // The limit is wider than the image's 1024 cells, so code that indexes the image with this
    // number must check it again, as ZapiszKomorkeEE does.
    if (!liczba || *liczba < 0 || *liczba > 32767)
        return std::nullopt;
    return static_cast<int>(*liczba);
}

// The result is all or nothing: one bad box discards the entry, and the caller is not told which
// box it was.
std::optional<WpisKomorki> CzytajWpisKomorki(const QString& komorka, const std::array<QString, 4>& bajty,
                                             bool szesnastkowo)
{
    WpisKomorki wpis;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto b = BajtZTekstu(bajty[i], szesnastkowo);
        if (!b)
            return std::nullopt;
        wpis.bajty[i] = *b;
    }
    const auto k = NumerKomorkiZTekstu(komorka);
    if (!k)
        return std::nullopt;
    wpis.komorka = *k;
    return wpis;
}

std::optional<link::WynikZapisuKomorki> ZapiszKomorkeEE(quint8 adres, const WpisKomorki& wpis,
                                                       link::ZebraneBledy* bledy)
{
    if (!AdresModulowy(adres))
        return std::nullopt;
    link::WynikZapisuKomorki wynik;
    {
        // The write and its read-backs are one operation with one message.
        const link::CichaPraca cicha;
        link::PrzypietyAdres przypiety(adres);
        wynik = link::ZapiszKomorkeZOdczytem(wpis.komorka, wpis.bajty);
        // The counts must be copied inside the block, while the collector still exists.
        if (bledy)
            *bledy = cicha.bledy();
    }
    // The image takes the bytes read back from the module, not the typed ones. The range test is
    // needed because UstawKomorkeObrazu does not check its index and cells above 1023 have no
    // place in the image. The partial flag stays as it was, since one good cell does not make a
    // mixed image whole.
    if (wynik.stan == link::StanZapisuKomorki::Zweryfikowany && wpis.komorka < kLiczbaKomorekEE)
        UstawKomorkeObrazu(stanPamieci.gObrazEE, wpis.komorka, wynik.odczytane);
    return wynik;
}

QString TekstZapisuKomorki(const link::WynikZapisuKomorki& wynik, const link::ZebraneBledy& bledy)
{
    // Two outcomes return their text from the switch; the unconfirmed one leaves it and is worded
    // below with its reason.
    switch (wynik.stan) {
    case link::StanZapisuKomorki::Zweryfikowany:
        return core::Tekst("txtFlashEE_009");
    case link::StanZapisuKomorki::NieZapisany: {
        QStringList bajty;
        for (const quint8 b : wynik.odczytane)
            bajty.append(core::Hex2(b));
        return core::Tekst("txtFlashEE_010") + QLatin1Char(' ') + bajty.join(QLatin1Char(' '));
    }
    case link::StanZapisuKomorki::NiePotwierdzony:
        break;
    }
    // No answer proved the page: it is never called written. The reason as
    // the whole-image write gives it: a port that would not open, else no answer.
    QString tekst = core::Tekst("txtFlashEE_011");
    if (bledy.nieotwarty > 0)
        tekst += QLatin1Char('\n') + core::Tekst("txtFlashEE_012");
    else if (!bledy.bezBledow())
        tekst += QLatin1Char('\n') + core::Tekst("txtFlashEE_013");
    link::DodajBledyLacza(tekst, bledy);
    return tekst;
}

// The order matters: the partial check comes before anything is sent, the serial number before the
// path that contains it, and the keeping of an older file before the write that would replace it.
WynikZapisuPlikuEE ZapiszObrazEEDoPliku(quint8 adres)
{
    WynikZapisuPlikuEE wynik;
    if (stanPamieci.gObrazEECzesciowy) {
        wynik.stan = WynikZapisuPlikuEE::Stan::Czesciowy;
        return wynik;
    }
    // A read like any other: proven before the number names a file.
    const bool odczytano = link::WymianaRozkazu(0, 3, {kBankNumeruSeryjnego, 1, kAdresNumeruSeryjnego & 0xFF,
                                                      kAdresNumeruSeryjnego >> 8},
                                               16);
    // A failed exchange gives an empty block, so bytes left in the input buffer cannot pass for a
    // serial number.
    const QByteArray blok = odczytano ? link::stan.gWejscie.left(16) : QByteArray();
    if (blok.size() < 16 || link::stan.gOffLine) {
        wynik.stan = WynikZapisuPlikuEE::Stan::BrakNumeru;
        return wynik;
    }
    // Only the first 8 of the 16 bytes form the number. The shared value changes only here, so a
    // failed read leaves the previous one.
    core::stan.gNumerSeryjnyAnalizatora = NumerSeryjnyAnalizatora(blok.left(8));
    wynik.numer = core::stan.gNumerSeryjnyAnalizatora;
    wynik.opis = CzescNazwyPliku(OpisSlotu(adres));
    wynik.sciezka = NazwaPlikuObrazuEE(core::stan.gKatalogDanych, wynik.numer, OpisSlotu(adres));
    const auto zachowany = ZachowajInnyObraz(wynik.sciezka, stanPamieci.gObrazEE, QDateTime::currentDateTime());
    if (!zachowany) {
        wynik.stan = WynikZapisuPlikuEE::Stan::BladPliku;
        wynik.blad = core::Tekst("frmFla_031");
        return wynik;
    }
    // Recorded before the write, so that even if the write fails the result tells where the older
    // file went.
    wynik.zachowany = *zachowany;
    wynik.stan = ZapiszPlikObrazuEE(wynik.sciezka, stanPamieci.gObrazEE, &wynik.blad)
                     ? WynikZapisuPlikuEE::Stan::Zapisany
                     : WynikZapisuPlikuEE::Stan::BladPliku;
    return wynik;
}

QString TekstZapisuPlikuEE(const WynikZapisuPlikuEE& wynik)
{
    QString tekst = core::Tekst("TxtMsg_017") + QLatin1Char('_') + wynik.numer + QLatin1Char('_') + wynik.opis
                    + QLatin1Char(' ') + core::Tekst("TxtMsg_018");
    if (!wynik.zachowany.isEmpty())
        tekst += QLatin1Char('\n') + core::Tekst("frmFla_032") + QLatin1Char('\n') + wynik.zachowany;
    return tekst;
}

std::optional<QString> ZachowajInnyObraz(const QString& sciezka, const ObrazEE& obraz, const QDateTime& kiedy)
{
    if (!QFileInfo::exists(sciezka))
        return QString();
    const OdczytPlikuObrazu stary = CzytajPlikObrazuEE(sciezka);
    // An old file that is unreadable or too short cannot be compared, so it counts as different
    // and is kept. Bytes after the image do not matter to the comparison.
    if (stary.blad == BladPlikuObrazu::Brak && stary.obraz == obraz)
        return QString(); // the same image: nothing is lost
    const QFileInfo info(sciezka);
    const QString znacznik = kiedy.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // completeBaseName drops only the last suffix, so "a.b.bin" becomes "a.b.", the time stamp and
    // ".bin".
    QString nowa = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + znacznik + QStringLiteral(".bin"));
    // The stamp has a resolution of one second, so a second file within it gets "-2", then "-3". A
    // free name is needed because QFile::rename does not overwrite.
    for (int n = 2; QFileInfo::exists(nowa); ++n)
        nowa = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + znacznik + QLatin1Char('-')
                                   + QString::number(n) + QStringLiteral(".bin"));
    if (!QFile::rename(sciezka, nowa))
        return std::nullopt;
    return nowa;
}

BladPlikuObrazu WczytajObrazEEZPliku(const QString& sciezka)
{
    const OdczytPlikuObrazu odczyt = CzytajPlikObrazuEE(sciezka);
    if (odczyt.blad == BladPlikuObrazu::Brak) {
        // The file was read into a separate result, so the shared image is replaced only by a
        // complete one. Slot 255 in the source record stands for no module.
        stanPamieci.gObrazEE = odczyt.obraz;
        stanPamieci.gObrazEECzesciowy = false;
        stanPamieci.gZrodloObrazu = {ZrodloObrazuEE::Rodzaj::Plik, 255, QString(), QString(), sciezka};
    }
    return odczyt.blad;
}

} // namespace vx::mainwindow
