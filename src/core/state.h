#pragma once
// Global state of the core, under the names the rest of the program uses.
// Grouped in one struct so that tests can put everything back with Resetuj().

#include "core/language.h"

#include <QObject>
#include <QString>

namespace vx::core {

struct StanRdzenia {
    QString gUstawieniaPortu = QStringLiteral("38400, N, 8, 1");
    double gPredkosc = 38400;
    int gWartoscRozkazu4 = 0;
    QString gPlikIni = QStringLiteral("Vexlor.ini");
    QString gKatalogDanych;      // data folder, no trailing separator
    QString gPortCOM;            // device name or path of the serial port
    QString gPlikZapisu;         // record file path
    QString gTikZapisuDysku;     // kept as the text read
    int gTikOdczytu = 0;
    QString gFirma;
    QString gKodJezyka = QStringLiteral("gb");
    int gIndeksJezyka = 0;
    bool gZajety = false;
    bool gTrybSerwisowy = false;
    bool gTrybFabryczny = false;
    bool gZapisWynikow = false;  // live readings are being recorded
    // Serial number of the analyzer as last read (by a memory save to file or
    // the CPU settings window).
    QString gNumerSeryjnyAnalizatora;
    SlownikJezyka gTeksty;

    // The window that opened a dialog, or its name; dialogs write their result
    // back into it.
    QObject* gFormaWywolujaca = nullptr;
    QString gNazwaFormyWywolujacej;

    // Day of the flow report and the days that have emission data ("#%#"
    // before each eight-digit day).
    QString gDataKalendarza;
    QString gListaDniEmisji;

    // Folder of the shipped resources; empty means the executable's folder.
    // Tests point it elsewhere.
    QString katalogProgramu;
};

inline StanRdzenia stan;

// Back to the start values (tests call this between cases).
void Resetuj();

// Folder of the program file, where the shipped files lie.
QString KatalogProgramu();

// Full path of the settings file in the data folder.
QString PlikUstawien();

// Text of the current language for a key; empty when the key is missing.
QString Tekst(const QString& klucz);

} // namespace vx::core
