#include "komunikaty_rejestrator.h"

namespace vx::test {

RejestratorKomunikatow::RejestratorKomunikatow() : m_poprzednia(core::UstawUslugeKomunikatow(this)) {}

RejestratorKomunikatow::~RejestratorKomunikatow() { core::UstawUslugeKomunikatow(m_poprzednia); }

core::Odpowiedz RejestratorKomunikatow::pokaz(const core::Komunikat& komunikat)
{
    komunikaty.append(komunikat);
    if (!odpowiedzi.isEmpty())
        return odpowiedzi.takeFirst();
    return core::PierwszyPrzycisk(komunikat.przyciski);
}

} // namespace vx::test
