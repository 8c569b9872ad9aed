/*
 * Turns a selected address, a module type, an identified name or a typed number into a decision: a
 * window to open, a refusal to show, or nothing. The calibration path has two steps:
 * RozstrzygnijKalibracje picks an opener from the module table, and RozstrzygnijPoIdentyfikacji
 * later picks the window once the module's name is known. Both rely on the same constant table of
 * type ranges. Nothing here opens a window or talks to a module; results go back to the caller.
 */
#include "mainwindow/dispatch.h"

#include "core/bytes.h"
#include "core/utils.h"
#include "link/state.h"

#include <cmath>

namespace vx::mainwindow {

using core::Ikona;

// lang-keys: TxtMsg_105 TxtMsg_106 TxtMsg_107 TxtMsg_108 TxtMsg_109 TxtMsg_110 TxtMsg_111 TxtMsg_112
// lang-keys: TxtMsg_113 TxtMsg_114 TxtMsg_116 TxtMsg_117 TxtMsg_119 TxtMsg_120 TxtMsg_121 TxtMsg_122
// lang-keys: TxtMsg_124 TxtMsg_147

namespace {
const QString k107 = QStringLiteral("TxtMsg_107");

const std::array<WierszOtwieracza, 6>& Tabela()
{
    // The type ranges include both ends and do not overlap, so the order of rows does not affect a
    // search. The table is static because the lookups below return pointers into it.
    static const std::array<WierszOtwieracza, 6> tabela = {{
        {Otwieracz::IR, 16, 31, QStringLiteral("SensIR"), QStringLiteral("frmSensIR2ch"),
         QStringLiteral("TxtMsg_114"), QStringLiteral("TxtMsg_111")},
        {Otwieracz::SensElch, 32, 47, QStringLiteral("SensElch"), QStringLiteral("frmSensElch"),
         QStringLiteral("TxtMsg_124"), QStringLiteral("TxtMsg_111")},
        {Otwieracz::SensTemp, 48, 63, QStringLiteral("SensTemp"), QStringLiteral("frmSensTemp"),
         QStringLiteral("TxtMsg_122"), QStringLiteral("TxtMsg_121")},
        {Otwieracz::AnaOut, 96, 111, QStringLiteral("AnaOut"), QStringLiteral("frmAnaOutUser"),
         QStringLiteral("TxtMsg_124"), QStringLiteral("TxtMsg_111")},
        {Otwieracz::SensMulti, 112, 127, QStringLiteral("SensMulti"), QStringLiteral("frmSensMulti"),
         QStringLiteral("TxtMsg_124"), QStringLiteral("TxtMsg_111")},
        {Otwieracz::SensAna, 128, 143, QStringLiteral("SensAna"), QStringLiteral("frmSensAna"),
         QStringLiteral("TxtMsg_124"), QStringLiteral("TxtMsg_111")},
    }};
    return tabela;
}
} // namespace

const QStringList& ListaStrazy()
{
    static const QStringList lista = {
        QStringLiteral("frmSensIR2ch"), QStringLiteral("frmSensIR2ch_vexlor"), QStringLiteral("frmSensMulti"),
        QStringLiteral("frmSensTemp"),  QStringLiteral("frmSensElch"),         QStringLiteral("frmAnaOutUser"),
        QStringLiteral("frmSensIRAll"), QStringLiteral("frmNastawyCPU"),
    };
    return lista;
}

// The first loaded window found decides, and the refusal does not say which one it was. The caller
// chooses the message key; zaladowana must hold a callable function.
std::optional<Odmowa> Straz(const std::function<bool(const QString&)>& zaladowana, const QString& kluczKomunikatu)
{
    for (const QString& nazwa : ListaStrazy())
        if (zaladowana(nazwa))
            return Odmowa{kluczKomunikatu, Ikona::Wykrzyknik, {}, {}, true};
    return std::nullopt;
}

// Type 50 lies in 48 to 63 and gives the SensTemp row; type 70 falls in the gap between 63 and 96
// and gives nullptr.
const WierszOtwieracza* WierszDlaTypu(int typ)
{
    for (const auto& w : Tabela())
        if (typ >= w.typOd && typ <= w.typDo)
            return &w;
    return nullptr;
}

// Brak and NastawyCPU have no row, so callers must be ready for nullptr.
const WierszOtwieracza* WierszDlaOtwieracza(Otwieracz otwieracz)
{
    for (const auto& w : Tabela())
        if (w.otwieracz == otwieracz)
            return &w;
    return nullptr;
}

DecyzjaKalibracji RozstrzygnijKalibracje(bool trybSerwisowy, int adres, const TabelaModulow& moduly)
{
    DecyzjaKalibracji d;
    if (!trybSerwisowy) {
        // Outside service mode the selection is ignored: even with no address selected the result
        // is the CPU settings, not a refusal.
        adres = 0;
        d.zaznaczSlot0 = true;
    }
    if (adres == 0) {
        d.rodzaj = DecyzjaKalibracji::Rodzaj::NastawyCPU;
        d.otwieracz = Otwieracz::NastawyCPU;
        return d;
    }
    if (adres == link::kBrakAdresu) {
        d.rodzaj = DecyzjaKalibracji::Rodzaj::Odmowa;
        d.odmowa = Odmowa{k107, Ikona::Krytyczna, QStringLiteral("TxtMsg_113"), {}, false};
        return d;
    }
    // This must precede the table access below. An address outside the table, like a type without
    // a row, leaves the default Nic, so nothing happens and no message appears.
    if (adres < 0 || adres >= link::kLiczbaAdresow)
        return d;
    if (const WierszOtwieracza* w = WierszDlaTypu(moduly[adres][0])) {
        d.rodzaj = DecyzjaKalibracji::Rodzaj::Otworz;
        d.otwieracz = w->otwieracz;
    }
    return d;
}

// Types other than 21 to 24 end in Starsze, including values outside the IR range, since no range
// is checked here.
OknoIR OknoDlaTypuIR(int typ)
{
    if (typ == 21 || typ == 22)
        return OknoIR::Odmowa;
    if (typ == 23 || typ == 24)
        return OknoIR::Nowe;
    return OknoIR::Starsze;
}

// An empty result means that nothing is shown. A name that does not match is refused only at
// address 16, with the row's own mismatch text; at other addresses it passes silently.
WynikOtwieracza RozstrzygnijPoIdentyfikacji(Otwieracz otwieracz, int adres, const QString& nazwa, int typWTabeli)
{
    WynikOtwieracza wynik;
    const WierszOtwieracza* w = WierszDlaOtwieracza(otwieracz);
    if (!w)
        return wynik;
    const bool ir = otwieracz == Otwieracz::IR;
    // Only the IR prefix ignores case: "sensir2" matches SensIR, but "senstemp" does not match
    // SensTemp. An empty name matches no row.
    const bool pasuje = nazwa.startsWith(w->prefiks, ir ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (pasuje) {
        if (!ir) {
            wynik.okno = w->okno;
            return wynik;
        }
        // The window follows the scanned type, not the identified one.
        switch (OknoDlaTypuIR(typWTabeli)) {
        case OknoIR::Odmowa:
            wynik.odmowa = Odmowa{QStringLiteral("TxtMsg_147"), Ikona::Wykrzyknik, {}, QStringLiteral("Attention..."),
                                  false};
            break;
        case OknoIR::Nowe:
            wynik.okno = QStringLiteral("frmSensIR2ch_vexlor");
            break;
        case OknoIR::Starsze:
            wynik.okno = QStringLiteral("frmSensIR2ch");
            break;
        }
        return wynik;
    }
    // Behind the CPU the table still lists a board of this kind: nothing to say.
    if (adres == 16)
        wynik.odmowa = Odmowa{w->kluczNiezgodnosci, Ikona::Krytyczna, {}, {}, false};
    return wynik;
}

// An empty optional means the CPU settings may open; this holds for address 0 alone.
std::optional<Odmowa> OdmowaNastawCPU(int adres)
{
    if (adres == 0)
        return std::nullopt;
    if (adres == link::kBrakAdresu)
        return Odmowa{k107, Ikona::Krytyczna, {}, {}, false};
    return Odmowa{QStringLiteral("TxtMsg_112"), Ikona::Krytyczna, {}, {}, false};
}

// No address and address 16 are refused in both modes. Address 5 in service mode gives the
// non-modal frmSensIRAll with slot 0 to be ticked; address 0 gives the same window without the
// tick.
DecyzjaWynikow RozstrzygnijWyniki(bool trybSerwisowy, int adres)
{
    DecyzjaWynikow d;
    const QString tytul = QStringLiteral("TxtMsg_116");
    if (adres == link::kBrakAdresu) {
        d.odmowa = Odmowa{k107, Ikona::Krytyczna, tytul, {}, false};
        return d;
    }
    if (adres == 16) {
        d.odmowa = Odmowa{QStringLiteral("TxtMsg_117"), Ikona::Krytyczna, tytul, {}, false};
        return d;
    }
    d.zaznaczSlot0 = adres >= 1 && adres <= 15;
    d.modalne = !trybSerwisowy;
    d.okno = trybSerwisowy ? QStringLiteral("frmSensIRAll") : QStringLiteral("frmResults");
    return d;
}

// Here address 0 is the refused one, the reverse of OdmowaNastawCPU. Address 16 passes.
std::optional<Odmowa> OdmowaObrazuEE(int adres)
{
    const QString tytul = QStringLiteral("TxtMsg_120");
    if (adres == 0)
        return Odmowa{QStringLiteral("TxtMsg_119"), Ikona::Krytyczna, tytul, {}, false};
    if (adres == link::kBrakAdresu)
        return Odmowa{k107, Ikona::Krytyczna, tytul, {}, false};
    return std::nullopt;
}

// The address is checked before the text, so a wrong address is reported first and leaves
// fokusText2 false. bajty and wartosc are meaningful only when odmowa is empty.
RozkazDebug PrzygotujRozkazDebug(int adres, const QString& tekst)
{
    RozkazDebug r;
    const QString tytulAdresu = QStringLiteral("TxtMsg_106");
    if (adres == 0) {
        r.odmowa = Odmowa{QStringLiteral("TxtMsg_105"), Ikona::Krytyczna, tytulAdresu, {}, false};
        return r;
    }
    if (adres == link::kBrakAdresu) {
        r.odmowa = Odmowa{k107, Ikona::Krytyczna, tytulAdresu, {}, false};
        return r;
    }
    const QString tytulLiczby = QStringLiteral("TxtMsg_109");
    if (tekst.isEmpty()) {
        r.odmowa = Odmowa{QStringLiteral("TxtMsg_108"), Ikona::Krytyczna, tytulLiczby, {}, false};
        r.fokusText2 = true;
        return r;
    }
    const auto liczba = core::LiczbaZTekstu(tekst);
    // Rounding comes before the range test: 2.5 becomes 2, 3.5 becomes 4, and 2147483647.5 becomes
    // 2147483648 and is refused. Unreadable text gets -1, which is out of range too.
    const double v = liczba ? core::ZaokraglijDoParzystej(*liczba) : -1.0;
    // Four bytes with the top one at most 127: anything else cannot be sent as typed.
    if (!liczba || !std::isfinite(v) || v < 0 || v > 2147483647.0) {
        r.odmowa = Odmowa{QStringLiteral("TxtMsg_110"), Ikona::Krytyczna, tytulLiczby, {}, false};
        r.fokusText2 = true;
        return r;
    }
    // The conversion is defined only because the test above has removed NaN, infinities and values
    // out of range.
    r.wartosc = static_cast<quint32>(v);
    // Lowest byte first: 1000 is 0x3E8 and gives 232, 3, 0, 0.
    for (int i = 0; i < 4; ++i)
        r.bajty[i] = static_cast<quint8>((r.wartosc >> (8 * i)) & 0xFF);
    return r;
}

quint32 WartoscOdpowiedziDebug(const std::array<quint8, 8>& odp)
{
    // Each byte is widened to quint32 before the shift; as a plain int, a top byte of 128 or more
    // would reach the sign bit. Bytes 232, 3, 0, 0 in places 1 to 4 give 1000, and the other
    // places are ignored.
    return quint32(odp[1]) | (quint32(odp[2]) << 8) | (quint32(odp[3]) << 16) | (quint32(odp[4]) << 24);
}

QString TekstOdpowiedziDebug(bool odpowiedziano, const std::array<quint8, 8>& odp)
{
    return odpowiedziano ? QString::number(WartoscOdpowiedziDebug(odp)) : QStringLiteral("---");
}

} // namespace vx::mainwindow
