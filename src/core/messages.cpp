/*
 * Passes message and input boxes to one installed service, or writes them to the log when there is
 * none. The service pointer is borrowed: nothing here deletes it, so whoever installs a service
 * must keep it alive until it is replaced or set back to nullptr.
 */
#include "core/messages.h"

#include <QDebug>

namespace vx::core {

namespace {
UslugaKomunikatow* gUsluga = nullptr;
int gLiczbaKomunikatow = 0;
}

UslugaKomunikatow* UstawUslugeKomunikatow(UslugaKomunikatow* usluga)
{
    UslugaKomunikatow* poprzednia = gUsluga;
    gUsluga = usluga;
    return poprzednia;
}

Odpowiedz PierwszyPrzycisk(Przyciski przyciski)
{
    switch (przyciski) {
    case Przyciski::OK:
    case Przyciski::OKAnuluj:
        return Odpowiedz::OK;
    case Przyciski::PrzerwijPonowIgnoruj:
        return Odpowiedz::Przerwij;
    case Przyciski::TakNieAnuluj:
    case Przyciski::TakNie:
        return Odpowiedz::Tak;
    case Przyciski::PonowAnuluj:
        return Odpowiedz::Ponow;
    }
    return Odpowiedz::OK;
}

Odpowiedz MsgBox(const QString& tekst, Przyciski przyciski, Ikona ikona, const QString& tytul)
{
    const Komunikat komunikat{tekst, tytul, przyciski, ikona};
    // Counted before the service is called, and also when the text only goes to the log; input
    // boxes are not counted.
    ++gLiczbaKomunikatow;
    if (gUsluga)
        return gUsluga->pokaz(komunikat);
    qWarning().noquote() << "message:" << tytul << tekst;
    return PierwszyPrzycisk(przyciski);
}

int LiczbaKomunikatow() { return gLiczbaKomunikatow; }

QString InputBox(const QString& tekst, const QString& tytul, const QString& domyslna)
{
    const Zapytanie zapytanie{tekst, tytul, domyslna};
    if (gUsluga)
        return gUsluga->zapytaj(zapytanie);
    qWarning().noquote() << "input box:" << tytul << tekst;
    return QString();
}

} // namespace vx::core
