#pragma once
// Common ground of the module window tests: a window with a measuring tick
// (Timer1) opened on the simulated analyzer with a short tick, and readers
// of its controls, of the module orders the analyzer took and of the
// message boxes.

#include "../link/analizator_fixture.h"

#include "core/ui/namedcontrols.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace vx::test {

// Waits until `warunek` holds or `ms` have passed, with the events running.
inline bool Czekaj(const std::function<bool()>& warunek, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        Pompuj(2);
    return warunek();
}

// `Baza`: the analyzer fixture the window runs on (TestAnalizatora or one
// derived from it).
// Runs `krok` on the visible dialog of type T once it shows (looked for every
// few milliseconds, for a while).
template <typename T>
void GdyPokazany(std::function<void(T*)> krok, int proby = 200)
{
    QTimer::singleShot(2, [krok = std::move(krok), proby] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                krok(t);
                return;
            }
        if (proby > 0)
            GdyPokazany<T>(krok, proby - 1);
        else
            ADD_FAILURE() << "dialog not shown";
    });
}

template <typename Okno, typename Baza = TestAnalizatora>
class TestOknaModulu : public Baza {
protected:
    void TearDown() override
    {
        ZamknijOkno();
        Baza::TearDown();
    }

    // The window loaded, measuring with a short tick.
    Okno* Otworz(int tikMs = 15)
    {
        forma = std::make_unique<Okno>();
        forma->Timer1()->setInterval(tikMs);
        forma->Form_Load();
        return forma.get();
    }
    // Stops the tick and closes the window (nothing when none is open).
    void ZamknijOkno()
    {
        if (forma) {
            forma->Timer1()->stop();
            forma.reset();
        }
    }

    QString Pole(const QString& nazwa) const
    {
        const auto tekst = core::TekstKontrolki(forma.get(), nazwa);
        if (!tekst)
            ADD_FAILURE() << "no control " << nazwa.toStdString();
        return tekst.value_or(QString());
    }
    QString Pole(const char* nazwa) const { return Pole(QString(QLatin1String(nazwa))); }
    void Wpisz(const QString& nazwa, const QString& tekst) { core::UstawTekstKontrolki(forma.get(), nazwa, tekst); }
    QWidget* Kontrolka(const QString& nazwa) const
    {
        auto* w = forma->template findChild<QWidget*>(nazwa);
        EXPECT_NE(w, nullptr) << nazwa.toStdString();
        return w;
    }
    QWidget* Kontrolka(const char* nazwa) const { return Kontrolka(QString(QLatin1String(nazwa))); }
    bool Wlaczona(const QString& nazwa) const
    {
        auto* w = Kontrolka(nazwa);
        return w && w->isEnabled();
    }
    void Kliknij(const QString& nazwa) const
    {
        auto* b = forma->template findChild<QAbstractButton*>(nazwa);
        ASSERT_NE(b, nullptr) << nazwa.toStdString();
        b->click();
    }
    void Kliknij(const char* nazwa) const { Kliknij(QString(QLatin1String(nazwa))); }
    // Measuring stopped, so the setting commands are on.
    void Zatrzymaj()
    {
        if (forma->Timer1()->isActive())
            forma->Command7_Click();
    }
    // Module orders the analyzer took from frame `od` on, as (code, P1..P6).
    QList<QByteArray> Rozkazy(qsizetype od = 0) const
    {
        QList<QByteArray> r;
        const QList<QByteArray> ramki = this->RamkiAnalizatora();
        for (qsizetype i = od; i < ramki.size(); ++i)
            if (ramki[i].size() == 9)
                r.append(ramki[i].mid(2));
        return r;
    }
    QStringList Teksty() const { return this->komunikaty.tekstyKomunikatow(); }

    std::unique_ptr<Okno> forma;
};

} // namespace vx::test
