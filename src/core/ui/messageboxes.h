#pragma once
// The real message boxes of the program.

#include "core/messages.h"

namespace vx::core {

class OknaKomunikatow : public UslugaKomunikatow {
public:
    Odpowiedz pokaz(const Komunikat& komunikat) override;
    QString zapytaj(const Zapytanie& zapytanie) override;
};

} // namespace vx::core
