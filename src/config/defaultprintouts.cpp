// The default printouts shipped as resources/DefaultPrintOuts.bin. The file
// is this table in the default file's layout (120 codes, then 16 texts of 20
// bytes, 440 bytes); a test rebuilds it from here and compares, so change
// both together.

#include "config/printouts.h"

namespace vx::config {

namespace {

constexpr quint8 N = kKodBezLinii;
constexpr quint8 B = kKodPustejLinii;

// Codes per printout, lines 1..40.
constexpr quint8 kUklady[kLiczbaWydrukow][kLiniiWydruku] = {
    // 1: the full combustion report.
    {32, 33, 34, 35, 36, B, 128, 129, 131, 132, 134, 135, 155, 156, 158, 72, 169, 170, 179, 177,
     181, 43, 44, 72, 37, 38, 39, 40, B, 50, 51, 71, 41, N, N, N, N, N, N, N},
    // 2: a short check of a boiler.
    {32, 35, 40, B, 128, 129, 131, 134, 179, 181, 72, 50, 52, 71, 41, N, N, N, N, N,
     N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},
    // 3: emissions in mg/Nm3 and referred to O2, with the flow.
    {32, 34, 35, 42, 36, 72, 143, 144, 146, 147, 155, 156, 158, 159, 37, 72, 167, 182, 183, 76,
     53, 54, B, 51, 71, 41, N, N, N, N, N, N, N, N, N, N, N, N, N, N},
};

// Texts 1..16, 20 characters each.
constexpr const char* kTeksty[kLiczbaTekstow] = {
    "Measured by:        ", "Signature: _________", "Boiler room no.     ", "Service company     ",
    "Tel.                ", "Next service due:   ", "Thank you!          ", "Chimney sweep       ",
    "Burner setting OK   ", "Burner adjusted     ", "Emission limits met ", "Limits exceeded!    ",
    "Flue checked        ", "Draught OK          ", "Remarks:            ", "--- end of report --",
};

} // namespace

QByteArray BajtyDomyslnychWydrukow()
{
    QByteArray bajty;
    for (const auto& wydruk : kUklady)
        for (quint8 kod : wydruk)
            bajty.append(static_cast<char>(kod));
    for (const char* tekst : kTeksty)
        bajty.append(QByteArray(tekst).leftJustified(kDlugoscTekstu, ' ', true));
    return bajty;
}

} // namespace vx::config
