#include "core/ui/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace vx::core {

namespace {
struct Zamiennik {
    const char* plik;
    const char* twarz;
    const char* dseg;
};
const Zamiennik kZamienniki[] = {
    {"digital-7.ttf", "digital-7", "DSEG7Classic-Regular.ttf"},
    {"LCD2N_.TTF", "LCD2", "DSEG14Classic-Regular.ttf"},
};

QHash<QString, QString>& Zarejestrowane()
{
    static QHash<QString, QString> mapa;
    return mapa;
}
} // namespace

QString InstalujCzcionke(const QString& plik, const QString& katalog)
{
    for (const auto& z : kZamienniki) {
        if (plik.compare(QLatin1String(z.plik), Qt::CaseInsensitive) != 0)
            continue;
        const QString twarz = QString::fromLatin1(z.twarz);
        // A face already registered returns its stored family, so a second call loads no font file
        // and ignores its folder.
        if (Zarejestrowane().contains(twarz))
            return Zarejestrowane().value(twarz);
        const int id = QFontDatabase::addApplicationFont(katalog + QLatin1Char('/') + QLatin1String(z.dseg));
        // Failures leave the map untouched, so a later call tries again.
        if (id < 0)
            return QString();
        const QStringList rodziny = QFontDatabase::applicationFontFamilies(id);
        if (rodziny.isEmpty())
            return QString();
        Zarejestrowane().insert(twarz, rodziny.first());
        return rodziny.first();
    }
    return QString();
}

QString RodzinaCzcionki(const QString& twarz) { return Zarejestrowane().value(twarz, twarz); }

QFont CzcionkaWyswietlacza(const QString& twarz, int punkty) { return QFont(RodzinaCzcionki(twarz), punkty); }

} // namespace vx::core
