/*
 * Both calls log the request before taking one queued reply, so a test can check the record even
 * after its script runs out.
 */
#include "komunikaty_rejestrator.h"

namespace vx::test {

RejestratorKomunikatow::RejestratorKomunikatow() : m_poprzednia(core::UstawUslugeKomunikatow(this)) {}

// Puts back what the constructor's call returned, so nested recorders must end in reverse order.
RejestratorKomunikatow::~RejestratorKomunikatow() { core::UstawUslugeKomunikatow(m_poprzednia); }

core::Odpowiedz RejestratorKomunikatow::pokaz(const core::Komunikat& komunikat)
{
    komunikaty.append(komunikat);
    // Runs before the queue is read, so the hook can still add this box's answer.
    if (przyPokazie)
        przyPokazie(komunikat);
    if (!odpowiedzi.isEmpty())
        return odpowiedzi.takeFirst();
    return core::PierwszyPrzycisk(komunikat.przyciski);
}

QString RejestratorKomunikatow::zapytaj(const core::Zapytanie& zapytanie)
{
    zapytania.append(zapytanie);
    if (!teksty.isEmpty())
        return teksty.takeFirst();
    return zapytanie.domyslna;
}

QStringList RejestratorKomunikatow::tekstyKomunikatow() const
{
    QStringList t;
    for (const auto& k : komunikaty)
        t.append(k.tekst);
    return t;
}

} // namespace vx::test
