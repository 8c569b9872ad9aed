/*
 * Checks the answers typed for an import and returns either the values or the key of the first
 * error. SprawdzOdpowiedzPytania uses SerialPoprawny only when a serial was asked for.
 */
#include "flowreport/question.h"

#include "core/utils.h"

#include <cmath>
#include <limits>

namespace vx::flowreport {

namespace {
constexpr int kMinCyfrSerialu = 8;
constexpr int kMaksCyfrSerialu = 15;
} // namespace

bool SerialPoprawny(const QString& serial)
{
    const QString t = serial.trimmed();
    if (t.size() < kMinCyfrSerialu || t.size() > kMaksCyfrSerialu)
        return false;
    bool niezerowy = false;
    for (const QChar c : t) {
        // Compares with '0' and '9' directly, so digits of other scripts are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        niezerowy = niezerowy || c != QLatin1Char('0');
    }
    return niezerowy;
}

OdpowiedzPytania SprawdzOdpowiedzPytania(bool pytajOSerial, const QString& serial, const QString& przekroj)
{
    OdpowiedzPytania o;
    if (pytajOSerial) {
        if (!SerialPoprawny(serial)) {
            o.kluczBledu = QStringLiteral("frmRFlow_055");
            return o;
        }
        o.serial = serial.trimmed();
    }
    const auto liczba = core::LiczbaZTekstu(przekroj);
    // The range is tested before the cast, which is undefined for a double beyond float.
    if (!liczba || std::fabs(*liczba) > std::numeric_limits<float>::max()) {
        o.kluczBledu = QStringLiteral("frmRFlow_057");
        return o;
    }
    const float f = static_cast<float>(*liczba);
    // Tested after the cast: 1e-50 becomes 0 as a float and is refused.
    if (!(f > 0)) {
        o.kluczBledu = QStringLiteral("frmRFlow_056");
        return o;
    }
    o.przekroj = f;
    o.ok = true;
    return o;
}

} // namespace vx::flowreport
