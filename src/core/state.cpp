#include "core/state.h"

#include <QCoreApplication>

namespace vx::core {

void Resetuj() { stan = StanRdzenia{}; }

QString KatalogProgramu()
{
    if (!stan.katalogProgramu.isEmpty())
        return stan.katalogProgramu;
    return QCoreApplication::applicationDirPath();
}

QString PlikUstawien() { return stan.gKatalogDanych + QLatin1Char('/') + stan.gPlikIni; }

QString Tekst(const QString& klucz) { return stan.gTeksty.tekst(klucz); }

} // namespace vx::core
