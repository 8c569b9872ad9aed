#pragma once
// Common ground of the link tests: a transport over the test port with
// millisecond ticks, a main-window recorder, a trace recorder and a message
// recorder that also notes the reply tick at which each box appeared.

#include "core/language.h"
#include "fixtures.h"
#include "komunikaty_rejestrator.h"
#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTimer>

#include <initializer_list>
#include <memory>

namespace vx::test {

// n bytes counting up from `od`: Kolejne(1, 9) = 01 02 .. 09.
inline QByteArray Kolejne(int od, int n)
{
    QByteArray a;
    for (int i = 0; i < n; ++i)
        a.append(static_cast<char>(od + i));
    return a;
}

// Lets the event loop run for `ms` milliseconds.
inline void Pompuj(int ms)
{
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

class RejestratorOkna : public link::UslugiOknaGlownego {
public:
    void OdswiezOknoGlowne() override { ++odswiezenia; }
    void UstawTekstStatusu(const QString& tekst) override { statusy.append(tekst); }
    bool SlotZaznaczony(int indeks) const override { return zaznaczone.contains(indeks); }
    void Beep() override { ++beepy; }
    void KursorOczekiwania(bool wlaczony) override { kursory.append(wlaczony); }

    QList<bool> kursory; // hourglass on / off, in turn
    int odswiezenia = 0;
    int beepy = 0;
    QStringList statusy;
    QSet<int> zaznaczone;
};

class RejestratorSledzenia : public link::OdbiorcaSledzenia {
public:
    void nadano(const QByteArray& ramka) override { nadane.append(ramka); }
    void odebrano(int liczba, const QByteArray& bajty) override { odebrane.append({liczba, bajty}); }
    void odrzucono(const QByteArray& bajty) override { odrzucone.append(bajty); }

    QList<QByteArray> nadane;
    QList<QPair<int, QByteArray>> odebrane;
    QList<QByteArray> odrzucone;
};

class KomunikatyZTikami : public RejestratorKomunikatow {
public:
    core::Odpowiedz pokaz(const core::Komunikat& k) override
    {
        tiki.append(link::stan.gTikiOdpowiedzi);
        return RejestratorKomunikatow::pokaz(k);
    }
    QList<int> tiki;
};

class TestLacza : public TestRdzenia {
protected:
    void SetUp() override
    {
        TestRdzenia::SetUp();
        link::Resetuj();
        ASSERT_TRUE(core::WczytajJezyk(QStringLiteral("gb")));
        core::stan.gPortCOM = QStringLiteral("/dev/ttyTEST0");
        m_poprzednie = link::UstawLacze(nullptr);
        UzyjTikow(2, 1);
    }
    void TearDown() override
    {
        link::UstawLacze(m_poprzednie);
        link::Resetuj();
        TestRdzenia::TearDown();
    }

    // A fresh transport with these tick lengths, installed for the free functions.
    void UzyjTikow(int tikOdpowiedziMs, int tikCzekaniaMs)
    {
        m_tiki = {tikOdpowiedziMs, tikCzekaniaMs};
        lacze = std::make_unique<link::Lacze>(&port, &okno, tikOdpowiedziMs, tikCzekaniaMs, zegar.get());
        lacze->ustawOdbiorceSledzenia(&sledzenie);
        link::UstawLacze(lacze.get());
    }

    // The port and the transport in virtual time from now on: a table of
    // faults timed in ticks runs at once, and alike on a busy machine.
    void UzyjCzasuWirtualnego()
    {
        zegar = std::make_unique<link::ZegarPortuTestowego>(port);
        UzyjTikow(m_tiki.first, m_tiki.second);
    }

    // Lets `ms` milliseconds pass on the line (late bytes settle), in the
    // time the port keeps.
    void Przeczekaj(int ms)
    {
        if (zegar)
            zegar->przeczekaj(qint64(ms) * 1000);
        else
            Pompuj(ms);
    }

    // Lets the line run until `warunek` holds, at most `ms` milliseconds of
    // the time the port keeps. The outcome is the condition's.
    bool DoczekajNaLinii(const std::function<bool()>& warunek, int ms = 10000)
    {
        if (!zegar)
            return DoczekajSie(warunek, ms);
        const qint64 koniec = zegar->teraz() + qint64(ms) * 1000;
        while (!warunek() && zegar->teraz() < koniec)
            zegar->czekaj(koniec);
        return warunek();
    }

    bool OdpWszystkie255() const
    {
        for (quint8 b : link::stan.gOdp)
            if (b != 255)
                return false;
        return true;
    }

    link::PortTestowy port;
    RejestratorOkna okno;
    RejestratorSledzenia sledzenie;
    KomunikatyZTikami komunikaty;
    std::unique_ptr<link::ZegarPortuTestowego> zegar; // virtual time, when used
    std::unique_ptr<link::Lacze> lacze;

private:
    link::Lacze* m_poprzednie = nullptr;
    QPair<int, int> m_tiki{2, 1};
};

} // namespace vx::test
