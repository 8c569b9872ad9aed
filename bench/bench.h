#pragma once
// Benchmark sections register themselves here; the program runs the ones
// named on its command line (all when none is named) and prints figures.

#include "core/messages.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

namespace vx::bench {

struct Sekcja {
    std::string nazwa;
    std::function<int()> uruchom; // returns 0 on success
    // A section with options ("--name value", or a flag "--name" alone,
    // after its name on the command line) runs only when named.
    std::function<int(const QStringList&)> zOpcjami;
};

std::vector<Sekcja>& Sekcje();

struct Rejestracja {
    Rejestracja(std::string nazwa, std::function<int()> uruchom)
    {
        Sekcje().push_back({std::move(nazwa), std::move(uruchom), {}});
    }
    Rejestracja(std::string nazwa, std::function<int(const QStringList&)> zOpcjami, bool /*tylkoNazwana*/)
    {
        Sekcje().push_back({std::move(nazwa), {}, std::move(zOpcjami)});
    }
};

// Peak resident memory of this process in kB (VmHWM).
long SzczytPamieciKB();
// Resident memory of this process now, in kB (VmRSS).
long PamiecKB();

// Answers every box silently with its first button, a yes/no question with
// No unless `takNaPytania` (so no backup is made before an upgrade), and
// keeps the last text for a failure line.
class BezKomunikatow : public core::UslugaKomunikatow {
public:
    explicit BezKomunikatow(bool takNaPytania = false) : m_takNaPytania(takNaPytania) {}
    core::Odpowiedz pokaz(const core::Komunikat& k) override
    {
        ostatni = k.tekst;
        return k.przyciski == core::Przyciski::TakNie && !m_takNaPytania ? core::Odpowiedz::Nie
                                                                         : core::PierwszyPrzycisk(k.przyciski);
    }
    QString ostatni;

private:
    bool m_takNaPytania;
};

// A step timed `n` times: its mean, shortest and longest time in seconds and
// how many runs it reported as complete.
struct Seria {
    double srednia = 0;
    double najkrotszy = 0;
    double najdluzszy = 0;
    int udane = 0;
    int n = 0;
    bool wszystkieUdane() const { return udane == n; }
};
Seria Powtorz(int n, const std::function<bool()>& krok);

// Prints the line time of a verified write of `bajty` bytes at `baud` and the
// series' figures against it ("verified <co>, <opis>: ..."); 0 when the
// analyzer matched after every run.
int RaportZapisu(const char* co, const char* opis, int bajty, int baud, const Seria& seria);

// Writes a generated card of `liczbaRekordow` report records into
// `folder`/karta/bench.rp; its path, or empty (and says so) when it failed.
QString ZapiszKarteTestowa(const QString& folder, qint64 liczbaRekordow);

} // namespace vx::bench
