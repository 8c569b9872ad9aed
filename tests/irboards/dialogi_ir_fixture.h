#pragma once
// Common ground of the IR dialog tests: the older IR window (slot 3, from
// the IR window fixture) or the newer one (slot 4) loaded with measuring
// stopped, the dialogs of the IR boards registered by name, and the module
// orders written as (code, P1..P6).

#include "../ircal/okno_ir_fixture.h"

#include "irboards/ui/dividerdialog.h"
#include "irboards/ui/ntcdialog.h"
#include "irboards/ui/openers.h"
#include "irboards/ui/sensirvexlor.h"
#include "irboards/ui/typirdialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <initializer_list>

namespace vx::test {

// A module order as the analyzer takes it behind the CPU: code, P1..P6.
inline QByteArray Rozkaz(std::initializer_list<int> bajty)
{
    QByteArray r;
    for (int b : bajty)
        r.append(char(b));
    return r;
}

class TestDialogowIR : public TestOknaIR {
protected:
    void SetUp() override
    {
        TestOknaIR::SetUp();
        irboards::RejestrujDialogiParametrowIR();
    }
    void TearDown() override
    {
        if (nowsza) {
            nowsza->Timer1()->stop();
            nowsza.reset();
        }
        TestOknaIR::TearDown();
    }

    // The window of the given generation, loaded and stopped, with the
    // history and the messages of its load cleared.
    QWidget* OtworzOkno(bool nowszaPlyta)
    {
        QWidget* w = nullptr;
        if (nowszaPlyta) {
            plytaNowsza = analizator.wstawModul(4, sim::NowszyModulIR());
            link::stan.gModuly[4] = {23, 6};
            Zaznacz(4);
            nowsza = std::make_unique<irboards::frmSensIR2ch_vexlor>();
            nowsza->Timer1()->setInterval(1000);
            nowsza->Form_Load();
            if (nowsza->Timer1()->isActive())
                nowsza->Command7_Click();
            w = nowsza.get();
        } else {
            Otworz(1000);
            Zatrzymaj();
            w = forma.get();
        }
        okienko = w;
        komunikaty.komunikaty.clear();
        komunikaty.odpowiedzi.clear();
        analizator.wyczyscHistorie();
        return w;
    }
    sim::Modul* Plyta() const { return okienko == nowsza.get() ? plytaNowsza : plyta; }
    QString PoleOkna(const char* nazwa) const
    {
        const auto t = core::TekstKontrolki(okienko, QLatin1String(nazwa));
        if (!t)
            ADD_FAILURE() << "no control " << nazwa;
        return t.value_or(QString());
    }
    void UstawPoleOkna(const char* nazwa, const QString& tekst) const
    {
        EXPECT_TRUE(core::UstawTekstKontrolki(okienko, QLatin1String(nazwa), tekst)) << nazwa;
    }
    void KliknijWOknie(const char* nazwa) const
    {
        auto* b = okienko->findChild<QAbstractButton*>(QLatin1String(nazwa));
        ASSERT_NE(b, nullptr) << nazwa;
        ASSERT_TRUE(b->isEnabled()) << nazwa;
        b->click();
    }
    QStringList TekstyKomunikatow() const { return Teksty(); }

    std::unique_ptr<irboards::frmSensIR2ch_vexlor> nowsza;
    sim::Modul* plytaNowsza = nullptr;
    QWidget* okienko = nullptr;
};

template <typename T>
QLineEdit* PoleDialogu(T* d, const QString& nazwa)
{
    auto* p = d->template findChild<QLineEdit*>(nazwa);
    EXPECT_NE(p, nullptr) << nazwa.toStdString();
    return p;
}

template <typename T>
QAbstractButton* PrzyciskDialogu(T* d, const QString& nazwa)
{
    auto* p = d->template findChild<QAbstractButton*>(nazwa);
    EXPECT_NE(p, nullptr) << nazwa.toStdString();
    return p;
}

} // namespace vx::test
