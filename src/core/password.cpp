/*
 * Checks a typed password against a salted SHA-256 entry in the settings file. The entry is split
 * at "$" to get its salt, the typed text is hashed with that salt into the same three-part form,
 * and the two whole strings are compared.
 */
#include "core/password.h"

#include "core/inifile.h"
#include "core/settings.h"
#include "core/state.h"

#include <QCryptographicHash>
#include <QStringList>

namespace vx::core {

namespace {
// Salted hash of the factory default password (six digits).
const char* const kDomyslnySkrot =
    "sha256$7665786c6f722d736572766963652d31$"
    "f5e978852312e95f693850cfbc5f455beead9e243eb960e3b28def4a8c27873f";

bool RowneStalymCzasem(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length instead of stopping at the first one, so the
    // time taken does not tell how many leading characters agree.
    unsigned char roznica = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        roznica |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return roznica == 0;
}
} // namespace

QString SkrotHasla(const QString& haslo, const QByteArray& sol)
{
    const QByteArray skrot =
        QCryptographicHash::hash(sol + haslo.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("sha256$") + QString::fromLatin1(sol.toHex()) + QLatin1Char('$') + QString::fromLatin1(skrot);
}

QString DomyslnySkrotHasla() { return QString::fromLatin1(kDomyslnySkrot); }

bool HasloSerwisowePoprawne(const QString& haslo)
{
    INIfiles ini;
    ini.Path = PlikUstawien();
    ini.Section = kSekcjaUstawien;
    ini.Key = QStringLiteral("ServicePassword");
    ini.Default = DomyslnySkrotHasla();
    QString zapisany = ini.Value().trimmed();
    QStringList czesci = zapisany.split(QLatin1Char('$'));
    if (czesci.size() != 3 || czesci.at(0) != QLatin1String("sha256")) {
        // An unreadable entry must not lock the technician out nor open the door.
        zapisany = DomyslnySkrotHasla();
        czesci = zapisany.split(QLatin1Char('$'));
    }
    const QByteArray sol = QByteArray::fromHex(czesci.at(1).toLatin1());
    // SkrotHasla writes hex digits in lower case and the comparison is exact, so a stored entry
    // with capital hex letters matches no password.
    return RowneStalymCzasem(SkrotHasla(haslo, sol).toLatin1(), zapisany.toLatin1());
}

DecyzjaHasla OcenHaslo(const QString* potwierdzone)
{
    DecyzjaHasla d;
    // Cancel and an empty answer leave both flags false: no service mode, but no error message
    // either.
    if (!potwierdzone || potwierdzone->isEmpty())
        return d;
    d.trybSerwisowy = HasloSerwisowePoprawne(*potwierdzone);
    d.komunikatBlednegoHasla = !d.trybSerwisowy;
    return d;
}

} // namespace vx::core
