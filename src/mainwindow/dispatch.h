#pragma once
// Decisions of the main window's commands: the open-window guard, the
// calibration command's opener by module type, the board check after the
// identification, the results and EEPROM image commands, and the debug
// order's input. Plain functions of their inputs; the window carries them out.

#include "core/messages.h"
#include "mainwindow/refresh.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace vx::mainwindow {

// A refusal shown in a message box: the text's key, the icon, and the title
// (a key, or a fixed text; both empty: the program's title).
struct Odmowa {
    QString kluczTekstu;
    core::Ikona ikona = core::Ikona::Krytyczna;
    QString kluczTytulu;
    QString tytulStaly;
    bool beep = false;
    bool operator==(const Odmowa&) const = default;
};

// --- guard -------------------------------------------------------------------

// Windows that keep any board window, the CPU settings, the results command
// and the EEPROM image commands from opening while one of them is open.
const QStringList& ListaStrazy();

// The guard message when a window of the list is loaded (`zaladowana` tests a
// window name exactly), else nothing.
std::optional<Odmowa> Straz(const std::function<bool(const QString&)>& zaladowana,
                            const QString& kluczKomunikatu = QStringLiteral("TxtMsg_111"));

// --- calibration command -----------------------------------------------------

enum class Otwieracz { Brak, NastawyCPU, IR, SensElch, SensTemp, AnaOut, SensMulti, SensAna };

struct WierszOtwieracza {
    Otwieracz otwieracz;
    int typOd;
    int typDo;
    QString prefiks;           // module name the identification must begin with
    QString okno;              // window shown (the IR opener chooses by type)
    QString kluczNiezgodnosci; // a module alone on the line of another kind
    QString kluczStrazy;
};

// The row of the dispatch table for a type code; nullptr outside the table.
const WierszOtwieracza* WierszDlaTypu(int typ);
const WierszOtwieracza* WierszDlaOtwieracza(Otwieracz otwieracz);

struct DecyzjaKalibracji {
    enum class Rodzaj { NastawyCPU, Odmowa, Otworz, Nic };
    Rodzaj rodzaj = Rodzaj::Nic;
    Otwieracz otwieracz = Otwieracz::Brak;
    std::optional<Odmowa> odmowa;
    bool zaznaczSlot0 = false; // outside service mode the CPU slot is ticked first
};

// `adres` is the selected address (255: none); the type code is taken from the
// module table at that address.
DecyzjaKalibracji RozstrzygnijKalibracje(bool trybSerwisowy, int adres, const TabelaModulow& moduly);

// IR window rule, by the type code of the module table.
enum class OknoIR { Odmowa, Nowe, Starsze };
OknoIR OknoDlaTypuIR(int typ);

// After the probe and the identification: the window to show, a refusal, or
// nothing. `nazwa` is the identified module's name (no gas suffix),
// `typWTabeli` the type code of the address in the module table.
struct WynikOtwieracza {
    QString okno; // empty: nothing shown
    std::optional<Odmowa> odmowa;
};
WynikOtwieracza RozstrzygnijPoIdentyfikacji(Otwieracz otwieracz, int adres, const QString& nazwa, int typWTabeli);

// The CPU-settings opener by the selected address.
std::optional<Odmowa> OdmowaNastawCPU(int adres);

// --- results and EEPROM image commands --------------------------------------

struct DecyzjaWynikow {
    std::optional<Odmowa> odmowa;
    bool zaznaczSlot0 = false;
    QString okno;        // "frmSensIRAll" (child window) or "frmResults" (modal dialog)
    bool modalne = false;
};
DecyzjaWynikow RozstrzygnijWyniki(bool trybSerwisowy, int adres);

std::optional<Odmowa> OdmowaObrazuEE(int adres);

// --- debug order -------------------------------------------------------------

struct RozkazDebug {
    std::optional<Odmowa> odmowa;
    bool fokusText2 = false;          // the refusal concerns the typed number
    std::array<quint8, 4> bajty{};    // P1..P4, least significant first
    quint32 wartosc = 0;
};
// The typed text must be a number that rounds (halves to even) to 0..2147483647.
RozkazDebug PrzygotujRozkazDebug(int adres, const QString& tekst);

// The four reply bytes gOdp(1..4) as one number without sign.
quint32 WartoscOdpowiedziDebug(const std::array<quint8, 8>& odp);
// What IN shows: that number, or "---" when the order got no reply (the
// bytes of a refused read are filler, not a value).
QString TekstOdpowiedziDebug(bool odpowiedziano, const std::array<quint8, 8>& odp);

} // namespace vx::mainwindow
