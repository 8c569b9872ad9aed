#pragma once
// The checks behind OK of the cross-section and serial question.

#include <QString>

namespace vx::flowreport {

// A typed serial number: digits only, at least 8 of them (the records carry
// 8), at most 15 (what the numeric SerialNo column holds exactly), and not 0
// (0 means "no serial"). Blanks around it are dropped.
bool SerialPoprawny(const QString& serial);

// lang-keys: frmRFlow_055 frmRFlow_056 frmRFlow_057
struct OdpowiedzPytania {
    bool ok = false;
    QString kluczBledu;  // "frmRFlow_055" serial, "frmRFlow_056" not above 0, "frmRFlow_057" not a number
    float przekroj = 0;  // m2, above 0 when ok
    QString serial;      // the typed serial when asked for, else empty
};

// The serial is checked first (when it is asked for), then the cross-section:
// a number in the user's format (or with a period), within single precision
// and above 0.
OdpowiedzPytania SprawdzOdpowiedzPytania(bool pytajOSerial, const QString& serial, const QString& przekroj);

} // namespace vx::flowreport
