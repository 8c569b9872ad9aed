#pragma once
// Common ground of the IR window tests: the older IR board (with live
// signals that move at every read) behind the simulated CPU at address 3,
// the dialogs registered by name, and a helper that acts on a modal dialog
// from inside its own event loop.

#include "../link/analizator_fixture.h"

#include "core/state.h"
#include "ircal/state.h"
#include "ircal/ui/rangedialog.h"
#include "ircal/ui/sensir2ch.h"
#include "ircal/ui/serialdialog.h"
#include "ircal/ui/zeroshiftdialog.h"
#include "mainwindow/ui/windowregistry.h"
#include "tools/irprofile.h"

#include "core/ui/namedcontrols.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace vx::test {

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

class TestOknaIR : public TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        ircal::Resetuj();
        core::stan.gTrybSerwisowy = true;
        plyta = analizator.wstawModul(3, sim::StarszyModulIR());
        plyta->ustawSygnal(0, 1234567);
        plyta->krokiSygnalow[0] = 35;
        plyta->ustawSygnal(1, 1200000);
        plyta->krokiSygnalow[1] = -20;
        plyta->ustawSygnal(9, 412000);
        plyta->ustawWynik(0, 2050, QByteArray("\x60\x01\x92", 3)); // normalised 1180000
        plyta->ustawWynik(9, 2315);
        link::stan.gModuly[3] = {17, 4};
        Zaznacz(3);
        using mainwindow::OtwieraczZFabryki;
        mainwindow::RejestrujOkno(QStringLiteral("frmZakresIR"),
                                  OtwieraczZFabryki(QStringLiteral("frmZakresIR"), ircal::UtworzFrmZakresIR));
        mainwindow::RejestrujOkno(QStringLiteral("frmZeroShift"),
                                  OtwieraczZFabryki(QStringLiteral("frmZeroShift"), ircal::UtworzFrmZeroShift));
        mainwindow::RejestrujOkno(QStringLiteral("frmSerialIR"),
                                  OtwieraczZFabryki(QStringLiteral("frmSerialIR"), ircal::UtworzFrmSerialIR));
    }
    void TearDown() override
    {
        if (forma) {
            forma->Timer1()->stop();
            forma.reset();
        }
        mainwindow::WyrejestrujWszystkieOkna();
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }

    // The window loaded, measuring with a short tick.
    ircal::frmSensIR2ch* Otworz(int tikMs = 15)
    {
        forma = std::make_unique<ircal::frmSensIR2ch>();
        forma->Timer1()->setInterval(tikMs);
        forma->Form_Load();
        return forma.get();
    }

    QString Pole(const char* nazwa) const
    {
        const auto tekst = core::TekstKontrolki(forma.get(), QLatin1String(nazwa));
        if (!tekst)
            ADD_FAILURE() << "no control " << nazwa;
        return tekst.value_or(QString());
    }
    QWidget* Kontrolka(const char* nazwa) const
    {
        auto* w = forma->findChild<QWidget*>(QLatin1String(nazwa));
        EXPECT_NE(w, nullptr) << nazwa;
        return w;
    }
    void Kliknij(const char* nazwa) const
    {
        auto* b = forma->findChild<QAbstractButton*>(QLatin1String(nazwa));
        ASSERT_NE(b, nullptr) << nazwa;
        b->click();
    }
    // Measuring stopped, so the setting commands are on.
    void Zatrzymaj()
    {
        if (forma->Timer1()->isActive())
            forma->Command7_Click();
    }

    // Module orders taken, as (code, P1..P6).
    QList<QByteArray> Rozkazy() const
    {
        QList<QByteArray> r;
        for (const QByteArray& ramka : RamkiAnalizatora())
            if (ramka.size() == 9)
                r.append(ramka.mid(2));
        return r;
    }
    QStringList Teksty() const
    {
        QStringList t;
        for (const auto& k : komunikaty.komunikaty)
            t.append(k.tekst);
        return t;
    }

    sim::Modul* plyta = nullptr;
    std::unique_ptr<ircal::frmSensIR2ch> forma;
};

} // namespace vx::test
