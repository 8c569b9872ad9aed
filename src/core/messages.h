#pragma once
// Message boxes as a service: windows and logic ask through MsgBox() and
// InputBox(); the program installs the real boxes, tests install a recorder
// that answers from a script. Without an installed service the text goes to
// the log, a message box takes its first button and an input box is
// cancelled.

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

// An input box: the prompt, the title and the text it starts with.
struct Zapytanie {
    QString tekst;
    QString tytul;
    QString domyslna;
};

class UslugaKomunikatow {
public:
    virtual ~UslugaKomunikatow() = default;
    virtual Odpowiedz pokaz(const Komunikat& komunikat) = 0;
    // The text confirmed with OK; an empty text for Cancel. A service
    // without input boxes cancels them.
    virtual QString zapytaj(const Zapytanie& /*zapytanie*/) { return QString(); }
};

// Installs the service (nullptr: back to the log); returns the previous one.
UslugaKomunikatow* UstawUslugeKomunikatow(UslugaKomunikatow* usluga);

Odpowiedz MsgBox(const QString& tekst, Przyciski przyciski = Przyciski::OK, Ikona ikona = Ikona::Brak,
                 const QString& tytul = QString());
// Message boxes shown so far (MsgBox calls), for those who must know whether
// something has been said since a moment.
int LiczbaKomunikatow();

// Asks for a text; an empty text stands for Cancel as well as for an empty
// answer, as the callers treat both alike.
QString InputBox(const QString& tekst, const QString& tytul = QString(), const QString& domyslna = QString());

// The first button of a set: what a box answers when nobody can choose.
Odpowiedz PierwszyPrzycisk(Przyciski przyciski);

} // namespace vx::core
