/*
 * Holds one set of callbacks together with the owner that installed it, and forwards each request
 * to the matching callback. A callback left empty gives an empty text or does nothing.
 */
#include "core/ui/mainservices.h"

#include <utility>

namespace vx::core {

namespace {
struct Zainstalowane {
    const void* wlasciciel = nullptr;
    UslugiOknaGlownego uslugi;
};

Zainstalowane& Biezace()
{
    static Zainstalowane z;
    return z;
}
} // namespace

void UstawUslugiOknaGlownego(const void* wlasciciel, UslugiOknaGlownego uslugi)
{
    Biezace() = Zainstalowane{wlasciciel, std::move(uslugi)};
}

void UsunUslugiOknaGlownego(const void* wlasciciel)
{
    // After a newer owner has installed its services, a late removal by the old one changes
    // nothing.
    if (Biezace().wlasciciel == wlasciciel)
        Biezace() = Zainstalowane{};
}

QString StatusOknaGlownego()
{
    const auto& f = Biezace().uslugi.tekstStatusu;
    return f ? f() : QString();
}

void UstawText1OknaGlownego(const QString& tekst)
{
    if (const auto& f = Biezace().uslugi.ustawText1)
        f(tekst);
}

QString Text1OknaGlownego()
{
    const auto& f = Biezace().uslugi.tekst1;
    return f ? f() : QString();
}

} // namespace vx::core
