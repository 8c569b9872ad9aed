#include "core/state.h"

#include "core/language.h"

#include <QCoreApplication>

namespace vx::core {

void Resetuj()
{
    stan = StanRdzenia{};
    // Qt's own texts follow the language, which is English again.
    UstawTlumaczeniaQt(stan.gKodJezyka);
}

QString KatalogProgramu()
{
    if (!stan.katalogProgramu.isEmpty())
        return stan.katalogProgramu;
    return QCoreApplication::applicationDirPath();
}

QString PlikUstawien() { return stan.gKatalogDanych + QLatin1Char('/') + stan.gPlikIni; }

QString Tekst(const QString& klucz) { return stan.gTeksty.tekst(klucz); }

} // namespace vx::core
