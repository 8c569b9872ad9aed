/*
 * Turns JSON into a simulated analyzer: a tree of readers, one per kind of object, checks the
 * keys, types and ranges and fills an Analizator, its Cpu and its Modul boards. A reader that
 * meets a fault calls Blad, which throws, and the public functions catch it and return false with
 * a text. Each reader is handed the path of its own entry, so the message can name the spot. The
 * order inside a reader matters, since later keys overlay earlier ones: a profile comes before the
 * image, the image before single cells. The result is built in a local object and moved to the
 * caller once complete.
 */
#include "tools/simconfig.h"

#include "core/bytes.h"
#include "tools/anaprofile.h"
#include "tools/irprofile.h"
#include "tools/elchprofile.h"
#include "tools/tempprofile.h"
#include "tools/multiprofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <set>
#include <tuple>

namespace vx::sim {

namespace {

// Thrown inside the reader only; the public functions turn it into a message.
struct BladKonfiguracji {
    // The finished message, path included; the public functions copy it out unchanged, and
    // WczytajKonfiguracje puts the file name in front.
    QString tekst;
};

// Leaves the reader at the first fault, so a message tells of one fault at a time. Being
// [[noreturn]], it lets callers go on after a failed check without an else. An empty path, as used
// for the top-level object, gives the message without a "path: " prefix.
[[noreturn]] void Blad(const QString& gdzie, const QString& co)
{
    throw BladKonfiguracji{gdzie.isEmpty() ? co : gdzie + QStringLiteral(": ") + co};
}

// Builds the dotted path for messages: "modules[0]" and "type" give "modules[0].type", while a key
// at the top level stands alone without a leading dot.
QString Pole(const QString& gdzie, const QString& klucz)
{
    return gdzie.isEmpty() ? klucz : gdzie + QLatin1Char('.') + klucz;
}

// Indexes count from 0, as in the JSON array: the third entry of "cells" is reported as
// "cells[2]".
QString Element(const QString& gdzie, int i) { return gdzie + QStringLiteral("[%1]").arg(i); }

// Refuses a misspelt key, which the optional readers below would otherwise take for an absent one
// and quietly replace with a default. The lists are written out at each call, so a new key has to
// be added there as well as read.
void SprawdzKlucze(const QJsonObject& o, const QString& gdzie, std::initializer_list<const char*> dozwolone)
{
    for (const QString& k : o.keys()) {
        bool znany = false;
        for (const char* d : dozwolone)
            znany = znany || k == QLatin1String(d);
        if (!znany)
            Blad(gdzie, QStringLiteral("unknown key \"%1\"").arg(k));
    }
}

// Needed because toObject() on another type gives an empty object, which would then pass as one
// with no keys set.
QJsonObject Obiekt(const QJsonValue& v, const QString& gdzie)
{
    if (!v.isObject())
        Blad(gdzie, QStringLiteral("expected an object"));
    return v.toObject();
}

// A missing key gives an empty array, so the callers' loops simply do not run. An explicit null is
// not the same as missing and is refused like any other wrong type.
QJsonArray Tablica(const QJsonObject& o, const char* klucz, const QString& gdzie)
{
    const QJsonValue v = o.value(QLatin1String(klucz));
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        Blad(Pole(gdzie, QLatin1String(klucz)), QStringLiteral("expected an array"));
    return v.toArray();
}

// JSON numbers arrive as doubles, so wholeness is tested with floor: 3.0 passes, 3.5 does not. The
// bounds are inclusive. The range test comes before the cast, which keeps the conversion to qint64
// defined.
qint64 LiczbaZ(const QJsonValue& v, const QString& gdzie, qint64 min, qint64 max)
{
    const double d = v.toDouble();
    if (!v.isDouble() || std::floor(d) != d || d < double(min) || d > double(max))
        Blad(gdzie, QStringLiteral("expected a whole number from %1 to %2").arg(min).arg(max));
    return static_cast<qint64>(d);
}

// For a required key. The result is narrowed to int, so the bounds passed in must themselves fit
// an int; a cell value, which may reach 0xFFFFFFFF, goes through LiczbaZ directly for that reason.
int Liczba(const QJsonObject& o, const char* klucz, const QString& gdzie, qint64 min, qint64 max)
{
    const QJsonValue v = o.value(QLatin1String(klucz));
    if (v.isUndefined())
        Blad(gdzie, QStringLiteral("missing \"%1\"").arg(QLatin1String(klucz)));
    return static_cast<int>(LiczbaZ(v, Pole(gdzie, QLatin1String(klucz)), min, max));
}

// The default stands in for an absent key only. A key that is present with null or an out-of-range
// number is still an error, and the default itself is not checked against the bounds.
int LiczbaLub(const QJsonObject& o, const char* klucz, const QString& gdzie, qint64 min, qint64 max,
              int domyslna)
{
    return o.contains(QLatin1String(klucz)) ? Liczba(o, klucz, gdzie, min, max) : domyslna;
}

// Strict about the type: 0, 1 or "true" are refused, not converted.
bool Logiczna(const QJsonObject& o, const char* klucz, const QString& gdzie, bool domyslna)
{
    const QJsonValue v = o.value(QLatin1String(klucz));
    if (v.isUndefined())
        return domyslna;
    if (!v.isBool())
        Blad(Pole(gdzie, QLatin1String(klucz)), QStringLiteral("expected true or false"));
    return v.toBool();
}

// "M.m" for a module (two bytes), "M.h.l" for the CPU (h and l are the two
// 4-bit digits of its second version byte).
std::pair<quint8, quint8> Wersja(const QJsonObject& o, const QString& gdzie, bool cpu,
                                 std::pair<quint8, quint8> domyslna)
{
    const QJsonValue v = o.value(QStringLiteral("version"));
    if (v.isUndefined())
        return domyslna;
    const QString tu = Pole(gdzie, QStringLiteral("version"));
    // A value that is not a text becomes an empty string here and splits into one part, so it
    // fails the count below along with texts of the wrong shape.
    const QStringList czesci = v.toString().split(QLatin1Char('.'));
    const int ile = cpu ? 3 : 2;
    if (!v.isString() || czesci.size() != ile)
        Blad(tu, cpu ? QStringLiteral("expected a text such as \"17.2.3\"")
                     : QStringLiteral("expected a text such as \"2.4\""));
    int n[3] = {};
    for (int i = 0; i < ile; ++i) {
        bool ok = false;
        n[i] = czesci[i].toInt(&ok);
        // For the CPU the second and third parts share one byte, four bits each, so they stop at
        // 15; a larger number would spill into its neighbour.
        const int max = (cpu && i > 0) ? 15 : 255;
        if (!ok || n[i] < 0 || n[i] > max)
            Blad(tu, QStringLiteral("version part \"%1\" is not a number from 0 to %2").arg(czesci[i]).arg(max));
    }
    // "17.2.3" gives the bytes 17 and (2 << 4) | 3 = 0x23.
    if (cpu)
        return {quint8(n[0]), quint8((n[1] << 4) | n[2])};
    return {quint8(n[0]), quint8(n[1])};
}

// The length limit is checked before the elements are read. A bad element is named by its index,
// as in "cells[0].bytes[2]".
QByteArray BajtyZTablicy(const QJsonValue& v, const QString& gdzie, int maks)
{
    if (!v.isArray())
        Blad(gdzie, QStringLiteral("expected an array of numbers 0..255"));
    const QJsonArray a = v.toArray();
    if (a.size() > maks)
        Blad(gdzie, QStringLiteral("at most %1 bytes").arg(maks));
    QByteArray wynik;
    for (int i = 0; i < a.size(); ++i)
        wynik.append(static_cast<char>(LiczbaZ(a[i], Element(gdzie, i), 0, 255)));
    return wynik;
}

// Exactly one of "hex", "text", "bytes".
QByteArray Dane(const QJsonObject& o, const QString& gdzie, int maks)
{
    const bool hex = o.contains(QStringLiteral("hex"));
    const bool tekst = o.contains(QStringLiteral("text"));
    const bool bajty = o.contains(QStringLiteral("bytes"));
    // Adding the three flags catches both none and several: the sum must be exactly 1.
    if (int(hex) + int(tekst) + int(bajty) != 1)
        Blad(gdzie, QStringLiteral("give exactly one of \"hex\", \"text\" or \"bytes\""));
    QByteArray wynik;
    if (bajty) {
        wynik = BajtyZTablicy(o.value(QStringLiteral("bytes")), Pole(gdzie, QStringLiteral("bytes")), maks);
    } else if (tekst) {
        const QJsonValue v = o.value(QStringLiteral("text"));
        const QString tu = Pole(gdzie, QStringLiteral("text"));
        if (!v.isString())
            Blad(tu, QStringLiteral("expected a text"));
        for (const QChar c : v.toString()) {
            // Each character becomes one byte of the same code, so code points above 255 have no
            // place: "A" gives 0x41, while a character such as U+0141 is refused.
            if (c.unicode() > 255)
                Blad(tu, QStringLiteral("character \"%1\" is not a single byte").arg(c));
            wynik.append(static_cast<char>(c.unicode()));
        }
    } else {
        const QJsonValue v = o.value(QStringLiteral("hex"));
        const QString tu = Pole(gdzie, QStringLiteral("hex"));
        QString cyfry = v.toString();
        // Just the blank is dropped, so "E8 83" becomes "E883" and two bytes. Blanks may fall
        // anywhere, even within a pair, since the pairs are counted after this step.
        cyfry.remove(QLatin1Char(' '));
        static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
        // The digits are checked beforehand because QByteArray::fromHex skips characters that are
        // not hexadecimal: a typing slip would then shift or shorten the data without an error.
        bool dobre = v.isString() && cyfry.size() % 2 == 0;
        for (const QChar c : cyfry)
            dobre = dobre && kHex.contains(c);
        if (!dobre)
            Blad(tu, QStringLiteral("expected pairs of hexadecimal digits"));
        wynik = QByteArray::fromHex(cyfry.toLatin1());
    }
    // BajtyZTablicy has already applied this limit to "bytes"; here it covers "text" and "hex",
    // whose length is known once they are converted.
    if (wynik.size() > maks)
        Blad(gdzie, QStringLiteral("%1 bytes given, at most %2 fit").arg(wynik.size()).arg(maks));
    return wynik;
}

// Also serves UsterkaZJson for a single fault, so whether the kind suits the list it stands in is
// checked by Usterki and not here.
Usterka CzytajUsterke(const QJsonObject& f, const QString& el)
{
    struct Nazwa {
        const char* tekst;
        RodzajUsterki rodzaj;
    };
    // Maps the kinds as written in JSON to RodzajUsterki. The error text further down repeats
    // these names by hand, so a new kind needs an entry in both places.
    static const Nazwa kNazwy[] = {
        {"silence", RodzajUsterki::Cisza},           {"partial", RodzajUsterki::NiepelnaOdpowiedz},
        {"extraByte", RodzajUsterki::NadmiarowyBajt}, {"wrongEcho", RodzajUsterki::ZleEcho},
        {"writeNotTaken", RodzajUsterki::ZapisNieprzyjety}, {"writeCorrupted", RodzajUsterki::ZapisZepsuty},
        {"late", RodzajUsterki::Opoznienie},
        {"pieces", RodzajUsterki::WKawalkach},
        {"held", RodzajUsterki::Wstrzymana},
        {"cut", RodzajUsterki::Rozcieta},
        {"replyLost", RodzajUsterki::BezOdpowiedzi},
        {"pulled", RodzajUsterki::Odlaczony},
        {"strayByte", RodzajUsterki::BajtMiedzyOdpowiedziami},
        {"noise", RodzajUsterki::Szum},
        {"twice", RodzajUsterki::Podwojona},
        {"cutAtReopen", RodzajUsterki::PoOtwarciu},
        {"beforeFrame", RodzajUsterki::PrzedRamka},
    };
    SprawdzKlucze(f, el, {"kind", "cell", "order", "count", "bytes", "ms", "bank", "address", "frame", "after"});
    // A missing or non-text "kind" becomes an empty string, matches no name and ends in the same
    // error as an unknown one.
    const QString rodzaj = f.value(QStringLiteral("kind")).toString();
    Usterka u;
    bool znany = false;
    for (const Nazwa& n : kNazwy)
        if (rodzaj == QLatin1String(n.tekst)) {
            u.rodzaj = n.rodzaj;
            znany = true;
        }
    if (!znany)
        Blad(Pole(el, QStringLiteral("kind")),
             QStringLiteral("expected one of silence, partial, extraByte, wrongEcho, writeNotTaken, "
                            "writeCorrupted, late, pieces, held, cut, replyLost, pulled, strayByte, noise, twice, cutAtReopen, beforeFrame"));
    // Here and for "order", "count", "bank", "address" and "frame", -1 is both the default and an
    // accepted value, so writing it equals leaving the key out. Cells, orders, banks and addresses
    // are otherwise counted from 0.
    u.komorka = LiczbaLub(f, "cell", el, -1, kLiczbaKomorekEE - 1, -1);
    u.rozkaz = LiczbaLub(f, "order", el, -1, 255, -1);
    u.ileRozkazow = LiczbaLub(f, "count", el, -1, 1000000, -1);
    // These two have no -1: absent, "bytes" is 3 and "ms" is 0. The delay may reach 60000, a full
    // minute.
    u.bajty = LiczbaLub(f, "bytes", el, 0, 128, 3);
    u.ms = LiczbaLub(f, "ms", el, 0, 60000, 0);
    u.bank = LiczbaLub(f, "bank", el, -1, 255, -1);
    u.adres = LiczbaLub(f, "address", el, -1, kRozmiarBanku - 1, -1);
    u.ramka = LiczbaLub(f, "frame", el, -1, 0x7FFFFFFF, -1);
    u.poRamkach = LiczbaLub(f, "after", el, 1, 1000000, 1);
    return u;
}

// `klucz` both picks the array and decides what may stand in it: the kinds that
// UsterkaObokOdpowiedzi accepts pass under "lineFaults" alone. The other kinds are accepted under
// either key.
std::vector<Usterka> Usterki(const QJsonObject& o, const QString& gdzie, const char* klucz = "faults")
{
    std::vector<Usterka> wynik;
    const QString tu = Pole(gdzie, QLatin1String(klucz));
    const QJsonArray a = Tablica(o, klucz, gdzie);
    for (int i = 0; i < a.size(); ++i) {
        const QString el = Element(tu, i);
        wynik.push_back(CzytajUsterke(Obiekt(a[i], el), el));
        // A device's list would never send them: the line does.
        if (UsterkaObokOdpowiedzi(wynik.back().rodzaj) && QLatin1String(klucz) != QLatin1String("lineFaults"))
            Blad(Pole(el, QStringLiteral("kind")), QStringLiteral("a fault of the line itself: give it in \"lineFaults\""));
    }
    return wynik;
}

// `zAdresem` tells a module in "modules" from the one in "lone". It affects the accepted keys
// only: the address itself is read by CzytajAnalizator, and a lone module that gives one is
// refused for an unknown key.
Modul CzytajModul(const QJsonObject& o, const QString& gdzie, const QString& katalog, bool zAdresem)
{
    if (zAdresem)
        SprawdzKlucze(o, gdzie, {"address", "profile", "type", "version", "gas", "image", "cells", "ram", "signals",
                                 "results", "status", "faults"});
    else
        SprawdzKlucze(o, gdzie, {"profile", "type", "version", "gas", "image", "cells", "ram", "signals", "results",
                                 "status", "faults"});
    Modul m;
    // A profile gives a whole board; the other keys then change it.
    const bool zProfilem = o.contains(QStringLiteral("profile"));
    // Must come first: each branch assigns a whole Modul and would wipe out anything set before
    // it.
    if (zProfilem) {
        const QString tu = Pole(gdzie, QStringLiteral("profile"));
        const QString profil = o.value(QStringLiteral("profile")).toString();
        if (profil == QLatin1String("olderIR"))
            m = StarszyModulIR();
        else if (profil == QLatin1String("newerIR")) {
            m = NowszyModulIR();
            // Its live pressure (1001.4 hPa), which its calibration reads;
            // "ram" may give another.
            m.ustawCisnienieAtm(10014);
        }
        else if (profil == QLatin1String("electrochemical"))
            m = ModulElektrochemiczny();
        else if (profil == QLatin1String("temperature"))
            m = ModulTemperatur();
        else if (profil == QLatin1String("multiSensor"))
            m = ModulWielosensorowy();
        else if (profil == QLatin1String("analogInput"))
            m = ModulWejscAnalogowych();
        else
            Blad(tu, QStringLiteral("expected \"olderIR\", \"newerIR\", \"electrochemical\", \"temperature\", "
                                    "\"multiSensor\" or \"analogInput\""));
    }
    // With a profile the type falls back to that of the board; without one there is nothing
    // sensible to fall back on, so the key is required.
    m.typ = quint8(zProfilem ? LiczbaLub(o, "type", gdzie, 0, 255, m.typ) : Liczba(o, "type", gdzie, 0, 255));
    // The present version is handed in as the default, so a missing "version" writes the same two
    // bytes back.
    std::tie(m.wersjaGlowna, m.wersjaPodrzedna) = Wersja(o, gdzie, false, {m.wersjaGlowna, m.wersjaPodrzedna});
    m.gaz = quint8(LiczbaLub(o, "gas", gdzie, 0, 255, m.gaz));

    if (o.contains(QStringLiteral("image"))) {
        const QString tu = Pole(gdzie, QStringLiteral("image"));
        const QJsonValue v = o.value(QStringLiteral("image"));
        if (!v.isString() || v.toString().isEmpty())
            Blad(tu, QStringLiteral("expected a file name"));
        // QDir::filePath joins a relative name to `katalog` and returns an absolute one as it is.
        const QString plik = QDir(katalog).filePath(v.toString());
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            Blad(tu, QStringLiteral("cannot read \"%1\": %2").arg(plik, f.errorString()));
        // Reads no more than one image, so whatever follows in a longer file is ignored. A shorter
        // file yields fewer bytes, and the message below reports that number.
        const QByteArray obraz = f.read(kRozmiarObrazuEE);
        if (!m.ustawObraz(obraz))
            Blad(tu, QStringLiteral("\"%1\" holds %2 bytes, an image needs %3")
                         .arg(plik).arg(obraz.size()).arg(kRozmiarObrazuEE));
    }

    // Cells are applied after the image, so single entries can patch a loaded image or a profile.
    // If a cell is listed twice, the later entry is applied last.
    const QString tuKomorki = Pole(gdzie, QStringLiteral("cells"));
    const QJsonArray komorki = Tablica(o, "cells", gdzie);
    for (int i = 0; i < komorki.size(); ++i) {
        const QString el = Element(tuKomorki, i);
        const QJsonObject k = Obiekt(komorki[i], el);
        SprawdzKlucze(k, el, {"cell", "value", "bytes"});
        const int nr = Liczba(k, "cell", el, 0, kLiczbaKomorekEE - 1);
        const bool wartosc = k.contains(QStringLiteral("value"));
        // Equal flags mean that both keys are given or neither is, and both cases are wrong.
        if (wartosc == k.contains(QStringLiteral("bytes")))
            Blad(el, QStringLiteral("give exactly one of \"value\" or \"bytes\""));
        if (wartosc) {
            m.ustawKomorke(nr, quint32(LiczbaZ(k.value(QStringLiteral("value")), Pole(el, QStringLiteral("value")),
                                               0, 0xFFFFFFFFLL)));
        } else {
            // The call refuses more than four bytes; the size test after it catches fewer.
            const QByteArray b = BajtyZTablicy(k.value(QStringLiteral("bytes")), Pole(el, QStringLiteral("bytes")), 4);
            if (b.size() != 4)
                Blad(Pole(el, QStringLiteral("bytes")), QStringLiteral("a cell has exactly 4 bytes"));
            m.ustawKomorke(nr, KomorkaEE{quint8(b[0]), quint8(b[1]), quint8(b[2]), quint8(b[3])});
        }
    }

    const QString tuRam = Pole(gdzie, QStringLiteral("ram"));
    const QJsonArray ram = Tablica(o, "ram", gdzie);
    for (int i = 0; i < ram.size(); ++i) {
        const QString el = Element(tuRam, i);
        const QJsonObject r = Obiekt(ram[i], el);
        SprawdzKlucze(r, el, {"area", "address", "hex", "text", "bytes"});
        const int obszar = Liczba(r, "area", el, 1, 3);
        const int adres = Liczba(r, "address", el, 0, kRozmiarBanku - 1);
        // The room left shrinks with the address, so the data cannot run past the end of the area:
        // at address 0 a whole bank fits, at the last address a single byte.
        m.zapiszRam(obszar, adres, Dane(r, el, kRozmiarBanku - adres));
    }

    const QString tuSygnaly = Pole(gdzie, QStringLiteral("signals"));
    const QJsonArray sygnaly = Tablica(o, "signals", gdzie);
    for (int i = 0; i < sygnaly.size(); ++i) {
        const QString el = Element(tuSygnaly, i);
        const QJsonObject s = Obiekt(sygnaly[i], el);
        SprawdzKlucze(s, el, {"channel", "value", "second", "step"});
        const int kanal = Liczba(s, "channel", el, 0, 255);
        // From -8388607 to 8388607: the lowest 24-bit value, -8388608, is left out, which makes
        // the range symmetric. The limits of "second" do the same for 16 bits.
        const int wartosc = Liczba(s, "value", el, -0x800000 + 1, 0x7FFFFF);
        std::optional<int> druga;
        if (s.contains(QStringLiteral("second")))
            druga = Liczba(s, "second", el, -32767, 32767);
        m.ustawSygnal(kanal, wartosc, druga);
        // Touched only when given, so a step that came with a profile stays in force for a channel
        // whose value alone is changed.
        if (s.contains(QStringLiteral("step")))
            m.krokiSygnalow[kanal] = Liczba(s, "step", el, -0x7FFFFF, 0x7FFFFF);
    }

    const QString tuWyniki = Pole(gdzie, QStringLiteral("results"));
    const QJsonArray wyniki = Tablica(o, "results", gdzie);
    for (int i = 0; i < wyniki.size(); ++i) {
        const QString el = Element(tuWyniki, i);
        const QJsonObject w = Obiekt(wyniki[i], el);
        SprawdzKlucze(w, el, {"channel", "value", "extra", "normalised"});
        const int kanal = Liczba(w, "channel", el, 0, 255);
        // Stays empty both when "value" is missing and when it is null, so a channel can be listed
        // without a value.
        std::optional<int> wartosc;
        if (w.contains(QStringLiteral("value")) && !w.value(QStringLiteral("value")).isNull())
            wartosc = Liczba(w, "value", el, -32767, 32767);
        QByteArray dalsze;
        // Both keys fill the same trailing bytes in `dalsze`, so only one of them can be meant:
        // "extra" gives up to four raw bytes, "normalised" is turned into three.
        if (w.contains(QStringLiteral("extra")) && w.contains(QStringLiteral("normalised")))
            Blad(el, QStringLiteral("give at most one of \"extra\" or \"normalised\""));
        if (w.contains(QStringLiteral("extra")))
            dalsze = BajtyZTablicy(w.value(QStringLiteral("extra")), Pole(el, QStringLiteral("extra")), 4);
        if (w.contains(QStringLiteral("normalised"))) {
            // The IR boards' normalised signal: a 24-bit value in bytes 3..5.
            const core::Bajty24 b = core::DoOffset24(Liczba(w, "normalised", el, -0x800000 + 1, 0x7FFFFF));
            dalsze.append(static_cast<char>(b.b0));
            dalsze.append(static_cast<char>(b.b1));
            dalsze.append(static_cast<char>(b.b2));
        }
        m.ustawWynik(kanal, wartosc, dalsze);
    }

    if (o.contains(QStringLiteral("status"))) {
        const QString tu = Pole(gdzie, QStringLiteral("status"));
        const QByteArray b = BajtyZTablicy(o.value(QStringLiteral("status")), tu, 6);
        // Starts as zeros, so a "status" of two bytes leaves the other places at 0. Without the
        // key the board keeps the state it already had.
        DaneKanalu d{};
        for (int i = 0; i < b.size() && i < 6; ++i)
            d[static_cast<std::size_t>(i)] = static_cast<quint8>(b.at(i));
        m.stanPlyty = d;
    }
    // Assigned, not appended: the list replaces whatever faults the board had, and a missing
    // "faults" key empties it.
    m.usterki = Usterki(o, gdzie);
    return m;
}

// Changes `cpu` in place, entry by entry. A throw half way leaves it partly changed, which does no
// harm because it belongs to the local Analizator that CzytajAnalizator is still building.
void CzytajCpu(const QJsonObject& o, const QString& gdzie, Cpu& cpu)
{
    SprawdzKlucze(o, gdzie, {"type", "version", "extraByte", "option", "banks", "memory", "resultPages", "faults",
                             "cycleClock", "quantities"});
    cpu.typ = quint8(LiczbaLub(o, "type", gdzie, 0, 15, cpu.typ));
    std::tie(cpu.wersjaGlowna, cpu.wersjaPodrzedna) = Wersja(o, gdzie, true, {cpu.wersjaGlowna, cpu.wersjaPodrzedna});
    cpu.bajtDodatkowy = quint8(LiczbaLub(o, "extraByte", gdzie, 0, 255, cpu.bajtDodatkowy));

    if (o.contains(QStringLiteral("banks"))) {
        const QString tu = Pole(gdzie, QStringLiteral("banks"));
        const QJsonArray a = Tablica(o, "banks", gdzie);
        // The list replaces the usual set and does not add to it, so an empty array leaves the CPU
        // with no banks. This has to happen before "memory", whose entries may only name banks
        // present here and would be lost if the set were cleared later.
        cpu.banki.clear();
        for (int i = 0; i < a.size(); ++i)
            cpu.banki[int(LiczbaZ(a[i], Element(tu, i), 0, 255))] = QByteArray();
    }

    const QString tuPamiec = Pole(gdzie, QStringLiteral("memory"));
    const QJsonArray pamiec = Tablica(o, "memory", gdzie);
    for (int i = 0; i < pamiec.size(); ++i) {
        const QString el = Element(tuPamiec, i);
        const QJsonObject p = Obiekt(pamiec[i], el);
        SprawdzKlucze(p, el, {"bank", "address", "hex", "text", "bytes"});
        const int bank = Liczba(p, "bank", el, 0, 255);
        const int adres = Liczba(p, "address", el, 0, kRozmiarBanku - 1);
        // Checked first so that an entry for an undeclared bank is reported; with [0, 3, 18] as
        // the banks, memory for bank 5 is an error.
        if (!cpu.banki.count(bank))
            Blad(el, QStringLiteral("bank %1 is not among the banks of the CPU").arg(bank));
        cpu.zapisz(bank, adres, Dane(p, el, kRozmiarBanku - adres));
    }

    const QString tuStrony = Pole(gdzie, QStringLiteral("resultPages"));
    const QJsonArray strony = Tablica(o, "resultPages", gdzie);
    for (int i = 0; i < strony.size(); ++i) {
        const QString el = Element(tuStrony, i);
        const QJsonObject s = Obiekt(strony[i], el);
        SprawdzKlucze(s, el, {"page", "hex", "text", "bytes"});
        const int strona = Liczba(s, "page", el, 0, 255);
        cpu.ustawStrone(strona, Dane(s, el, kDlugoscStronyWynikow));
    }

    // Quantities that build pages 0 and 2 anew at each read.
    const QString tuWielkosci = Pole(gdzie, QStringLiteral("quantities"));
    const QJsonArray wielkosci = Tablica(o, "quantities", gdzie);
    for (int i = 0; i < wielkosci.size(); ++i) {
        const QString el = Element(tuWielkosci, i);
        const QJsonObject w = Obiekt(wielkosci[i], el);
        SprawdzKlucze(w, el, {"number", "value", "decimals"});
        Cpu::WielkoscWyniku wynik;
        // Two bytes of the page are reckoned per number, so a page of n bytes allows 0 to n / 2 -
        // 1.
        wynik.numer = Liczba(w, "number", el, 0, kDlugoscStronyWynikow / 2 - 1);
        // Null means a quantity without a value, but the key itself must be there: a missing
        // "value" is not null in QJsonObject and so ends in the error of Liczba. The "results" of
        // a module are more lenient and accept both.
        if (!w.value(QStringLiteral("value")).isNull())
            wynik.wartosc = Liczba(w, "value", el, -32767, 32767);
        wynik.dp = quint8(LiczbaLub(w, "decimals", el, 0, 255, 0));
        cpu.wielkosci.push_back(wynik);
    }
    // Comes after "resultPages" and is skipped when there are no quantities, so that pages given
    // by hand then stay as they were set.
    if (!cpu.wielkosci.empty())
        cpu.zbudujStronyWynikow();

    // Set after the memory entries, so the flag wins over a byte written there.
    if (o.contains(QStringLiteral("option")))
        cpu.ustawOpcje(Logiczna(o, "option", gdzie, false));

    // The cycle clock: minutes the running cycle moves on per identification.
    if (o.contains(QStringLiteral("cycleClock"))) {
        // The presence of the key switches the clock on; 0 is refused, so the way to keep it off
        // is to leave the key out. The upper limit of 1440 minutes is one day.
        cpu.zegarCyklu.wlaczony = true;
        cpu.zegarCyklu.minutyNaOdczyt = LiczbaLub(o, "cycleClock", gdzie, 1, 1440, 1);
    }

    cpu.usterki = Usterki(o, gdzie);
}

// The line-wide settings are read before the split between "lone" and "cpu" with "modules", so
// "lineFaults", "only19200", "strict" and "seed" hold for both forms.
Analizator CzytajAnalizator(const QJsonObject& o, const QString& katalog)
{
    SprawdzKlucze(o, QString(), {"only19200", "strict", "seed", "cpu", "modules", "lone", "lineFaults"});
    Analizator a;
    a.usterkiLinii = Usterki(o, QString(), "lineFaults");
    a.tylko19200 = Logiczna(o, "only19200", QString(), false);
    // Tests for the presence of "strict", not its value, so a seed beside "strict": false is
    // accepted. Without a seed, 1 is passed on.
    if (o.contains(QStringLiteral("seed")) && !o.contains(QStringLiteral("strict")))
        Blad(QStringLiteral("seed"), QStringLiteral("a seed needs \"strict\""));
    a.UstawTrybScisly(Logiczna(o, "strict", QString(), false),
                      quint32(LiczbaLub(o, "seed", QString(), 0, 0x7FFFFFFF, 1)));

    if (o.contains(QStringLiteral("lone"))) {
        if (o.contains(QStringLiteral("cpu")) || o.contains(QStringLiteral("modules")))
            Blad(QStringLiteral("lone"), QStringLiteral("a module alone on the line excludes \"cpu\" and \"modules\""));
        a.ustawSamotnyModul(CzytajModul(Obiekt(o.value(QStringLiteral("lone")), QStringLiteral("lone")),
                                        QStringLiteral("lone"), katalog, false));
        // Nothing further is read: the check above has made sure that no "cpu" or "modules" is
        // passed over in silence.
        return a;
    }

    if (o.contains(QStringLiteral("cpu")))
        CzytajCpu(Obiekt(o.value(QStringLiteral("cpu")), QStringLiteral("cpu")), QStringLiteral("cpu"), a.cpu);

    const QJsonArray moduly = Tablica(o, "modules", QString());
    // Addresses used so far. insert() reports false in `second` for one already present, so a
    // repeated address becomes an error and does not replace the earlier module.
    std::set<int> zajete;
    for (int i = 0; i < moduly.size(); ++i) {
        const QString el = Element(QStringLiteral("modules"), i);
        const QJsonObject m = Obiekt(moduly[i], el);
        const int adres = Liczba(m, "address", el, 1, 15);
        if (!zajete.insert(adres).second)
            Blad(Pole(el, QStringLiteral("address")), QStringLiteral("address %1 is given twice").arg(adres));
        a.wstawModul(adres, CzytajModul(m, el, katalog, true));
    }
    return a;
}

} // namespace

// `blad` may be null in the three public functions; the reason is then dropped and the return
// value alone tells of the failure.
bool KonfiguracjaZJson(const QByteArray& json, const QString& katalog, Analizator& cel, QString* blad)
{
    QJsonParseError bladJson;
    const QJsonDocument dok = QJsonDocument::fromJson(json, &bladJson);
    if (bladJson.error != QJsonParseError::NoError) {
        if (blad)
            *blad = QStringLiteral("not valid JSON at offset %1: %2").arg(bladJson.offset).arg(bladJson.errorString());
        return false;
    }
    if (!dok.isObject()) {
        if (blad)
            *blad = QStringLiteral("expected a JSON object at the top");
        return false;
    }
    try {
        // Read into a new object so that a throw leaves `cel` untouched; the move comes after the
        // whole configuration has been accepted. Only BladKonfiguracji is caught, so other
        // exceptions pass on to the caller.
        Analizator nowy = CzytajAnalizator(dok.object(), katalog);
        cel = std::move(nowy);
    } catch (const BladKonfiguracji& b) {
        if (blad)
            *blad = b.tekst;
        return false;
    }
    return true;
}

bool UsterkaZJson(const QByteArray& json, Usterka& cel, QString* blad)
{
    QJsonParseError bladJson;
    const QJsonDocument dok = QJsonDocument::fromJson(json, &bladJson);
    // Broken JSON and valid JSON that is not an object share one message, which quotes the input
    // in place of an offset.
    if (bladJson.error != QJsonParseError::NoError || !dok.isObject()) {
        if (blad)
            *blad = QStringLiteral("a fault is a JSON object: ") + QString::fromUtf8(json);
        return false;
    }
    try {
        // CzytajUsterke returns a complete fault or throws, so `cel` is not assigned on failure.
        // "fault" stands as the root of the path in messages, as in "fault.kind".
        cel = CzytajUsterke(dok.object(), QStringLiteral("fault"));
    } catch (const BladKonfiguracji& b) {
        if (blad)
            *blad = b.tekst;
        return false;
    }
    return true;
}

bool WczytajKonfiguracje(const QString& sciezka, Analizator& cel, QString* blad)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        if (blad)
            *blad = QStringLiteral("%1: cannot read: %2").arg(sciezka, f.errorString());
        return false;
    }
    // A text of its own, so that the file name can be put in front of the reason before it reaches
    // the caller.
    QString powod;
    // The directory of the configuration file becomes `katalog`, so relative image names are
    // looked up beside that file and not in the working directory: for "/a/b/sim.json", "ir.bin"
    // means "/a/b/ir.bin".
    if (!KonfiguracjaZJson(f.readAll(), QFileInfo(sciezka).absolutePath(), cel, &powod)) {
        if (blad)
            *blad = sciezka + QStringLiteral(": ") + powod;
        return false;
    }
    return true;
}

} // namespace vx::sim
