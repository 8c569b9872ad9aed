#pragma once
// Message boxes as a service: windows and logic ask through MsgBox(); the
// program installs the real boxes, tests install a recorder that answers from
// a script. Without an installed service the text goes to the log and the
// first button is taken.

#include <QString>

namespace vx::core {

enum class Przyciski { OK, OKAnuluj, PrzerwijPonowIgnoruj, TakNieAnuluj, TakNie, PonowAnuluj };
enum class Ikona { Brak, Krytyczna, Pytanie, Wykrzyknik, Informacja };
enum class Odpowiedz { OK = 1, Anuluj, Przerwij, Ponow, Ignoruj, Tak, Nie };

struct Komunikat {
    QString tekst;
    QString tytul;
    Przyciski przyciski = Przyciski::OK;
    Ikona ikona = Ikona::Brak;
};

class UslugaKomunikatow {
public:
    virtual ~UslugaKomunikatow() = default;
    virtual Odpowiedz pokaz(const Komunikat& komunikat) = 0;
};

// Installs the service (nullptr: back to the log); returns the previous one.
UslugaKomunikatow* UstawUslugeKomunikatow(UslugaKomunikatow* usluga);

Odpowiedz MsgBox(const QString& tekst, Przyciski przyciski = Przyciski::OK, Ikona ikona = Ikona::Brak,
                 const QString& tytul = QString());

// The first button of a set: what a box answers when nobody can choose.
Odpowiedz PierwszyPrzycisk(Przyciski przyciski);

} // namespace vx::core
