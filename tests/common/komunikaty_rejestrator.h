#pragma once
// Records every message box and answers from a script; installed for the
// lifetime of the object.

#include "core/messages.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace vx::test {

class RejestratorKomunikatow : public core::UslugaKomunikatow {
public:
    RejestratorKomunikatow();
    ~RejestratorKomunikatow() override;
    RejestratorKomunikatow(const RejestratorKomunikatow&) = delete;
    RejestratorKomunikatow& operator=(const RejestratorKomunikatow&) = delete;

    core::Odpowiedz pokaz(const core::Komunikat& komunikat) override;
    QString zapytaj(const core::Zapytanie& zapytanie) override;

    // Texts of the recorded boxes, in order.
    QStringList tekstyKomunikatow() const;

    // Called with each box as it is shown (what stands on the screen then).
    std::function<void(const core::Komunikat&)> przyPokazie;
    // Answers given in turn; when they run out, the first button.
    QList<core::Odpowiedz> odpowiedzi;
    QList<core::Komunikat> komunikaty;
    // Input boxes: texts typed in turn (an empty one is Cancel); when they
    // run out, OK on the text the box started with.
    QStringList teksty;
    QList<core::Zapytanie> zapytania;

private:
    core::UslugaKomunikatow* m_poprzednia;
};

} // namespace vx::test
