#pragma once
// The real message boxes of the program.

#include "core/messages.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace vx::core {

// The box of a message, wide enough to show its title whole (a short text
// under a long title would cut it to "Prog…base").
std::unique_ptr<QMessageBox> OknoKomunikatu(const Komunikat& komunikat, QWidget* rodzic);

class OknaKomunikatow : public UslugaKomunikatow {
public:
    Odpowiedz pokaz(const Komunikat& komunikat) override;
    QString zapytaj(const Zapytanie& zapytanie) override;
};

} // namespace vx::core
