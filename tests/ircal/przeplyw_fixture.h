#pragma once
// Common ground of the calibration flow tests: an IR board behind the
// simulated CPU at address 3 (or alone on the line), fake windows that record
// what the flows ask of them, and helpers that read the orders the board took.

#include "../link/analizator_fixture.h"
#include "ircal_fixture.h"

#include "core/bytes.h"
#include "core/state.h"
#include "ircal/calflow.h"
#include "ircal/moduleengine.h"
#include "ircal/points.h"
#include "ircal/state.h"
#include "link/state.h"
#include "tools/irprofile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QStringList>

namespace vx::test {

// What a flow did to its window, in order; each entry notes how many boxes
// had been shown by then ("chart refresh@3").
class ZapisOknaIR {
public:
    explicit ZapisOknaIR(const RejestratorKomunikatow& komunikaty) : m_komunikaty(komunikaty) {}
    void Dodaj(const QString& co) { zdarzenia.append(co + QLatin1Char('@') + QString::number(m_komunikaty.komunikaty.size())); }
    QStringList zdarzenia;

private:
    const RejestratorKomunikatow& m_komunikaty;
};

inline QString PolaWykresuIR(const QList<int>& pola)
{
    QStringList t;
    for (int p : pola)
        t.append(QString::number(p));
    return t.join(QLatin1Char(','));
}

// frmSensIR2ch as the older window's flow sees it.
class OknoKalibracjiIRTestowe : public ircal::OknoKalibracjiIR {
public:
    explicit OknoKalibracjiIRTestowe(const RejestratorKomunikatow& k) : zapis(k) {}
    ircal::WierszePunktow Wiersze() const override { return wiersze; }
    void UstawWiersze(const ircal::WierszePunktow& w) override
    {
        wiersze = w;
        zapis.Dodaj(QStringLiteral("rows"));
    }
    void Zaznacz(const ircal::Fokus& f) override { fokusy.append(f); }
    ircal::Metoda MetodaAproksymacji() const override { return metoda; }
    QString TekstZakresu() const override { return zakres; }
    QString NumerSeryjny() const override { return numer; }
    QString NazwaGazu() const override { return gaz; }
    void UstalAktywnoscWFormie() override { zajetosc.append(core::stan.gZajety); }
    void OdswiezWykres(const QList<int>& pola) override { zapis.Dodaj(QStringLiteral("refresh ") + PolaWykresuIR(pola)); }
    void PokazWykres(const QList<int>& pola) override { zapis.Dodaj(QStringLiteral("show ") + PolaWykresuIR(pola)); }

    ircal::WierszePunktow wiersze;
    ircal::Metoda metoda = ircal::Metoda::Krzywa;
    QString zakres = QStringLiteral("10000ppm");
    QString numer = QStringLiteral("21030417");
    QString gaz = QStringLiteral("CO");
    QList<ircal::Fokus> fokusy;
    QList<bool> zajetosc; // gZajety at each application of the rules
    ZapisOknaIR zapis;
};

// frmSensIR2ch_vexlor as the module engine sees it.
class OknoModuluIRTestowe : public ircal::OknoModuluIR {
public:
    explicit OknoModuluIRTestowe(const RejestratorKomunikatow& k) : zapis(k) {}
    QString NumerSeryjny() const override { return numer; }
    QString NazwaGazu() const override { return gaz; }
    QString TekstZakresu() const override { return zakres; }
    void UstawTekstCisnienia(const QString& t) override { text25.append(t); }
    void UstawWiersze(const ircal::WierszePunktow& w) override
    {
        wiersze = w;
        zapis.Dodaj(QStringLiteral("rows"));
    }
    void Zaznacz(const ircal::Fokus& f) override { fokusy.append(f); }
    void PokazBlad(const QString& procedura, const core::Blad& blad) override
    {
        bledy.append(procedura);
        // As the generic error box shows it.
        core::MsgBox(core::TekstBledu(procedura, blad), core::Przyciski::OK, core::Ikona::Informacja);
    }
    void OdswiezWykres(const QList<int>& pola) override { zapis.Dodaj(QStringLiteral("refresh ") + PolaWykresuIR(pola)); }
    void PokazWykres(const QList<int>& pola) override { zapis.Dodaj(QStringLiteral("show ") + PolaWykresuIR(pola)); }

    QString numer = QStringLiteral("24110592");
    QString gaz = QStringLiteral("CH4");
    QString zakres = QStringLiteral("10%");
    QStringList text25;
    ircal::WierszePunktow wiersze;
    QList<ircal::Fokus> fokusy;
    QStringList bledy; // procedures whose error exit showed its box
    ZapisOknaIR zapis;
};

class TestPrzeplywu : public TestAnalizatora {
protected:
    void SetUp() override
    {
        TestAnalizatora::SetUp();
        // Replies at once: a calibration is some 600 exchanges.
        PodlaczSymulatorWCzasie(port, analizator, 0);
        ircal::Resetuj();
    }
    void TearDown() override
    {
        ircal::Resetuj();
        TestAnalizatora::TearDown();
    }

    // The older board at `adres` (16: alone on the line), selected.
    sim::Modul* StarszaPlyta(int adres = 3) { return Plyta(sim::StarszyModulIR(), adres); }
    // The newer board with its live pressure 1001.4 hPa.
    sim::Modul* NowszaPlyta(int adres = 3)
    {
        sim::Modul m = sim::NowszyModulIR();
        m.ustawCisnienieAtm(10014);
        return Plyta(m, adres);
    }
    sim::Modul* Plyta(const sim::Modul& m, int adres)
    {
        if (adres == 16) {
            plyta = analizator.ustawSamotnyModul(m);
        } else {
            plyta = analizator.wstawModul(adres, m);
        }
        link::stan.gModuly[adres] = {m.typ, m.gaz};
        Zaznacz(adres);
        return plyta;
    }

    // The settings of the older board's profile as its window reads them.
    static void NastawyStarszej()
    {
        auto& n = ircal::stan.nastawy;
        n.gDeltaPPM = 40;
        n.gTypGazuIR = 4;
        n.gJednostkaIR = 0;
        n.gDzielnik = 1;
        n.gRounder = 1;
        n.gRounder1 = 10;
        n.gKorekcjaCO2 = 15;
        n.gZeroShift = 20;
    }
    // The newer board's: CH4 in percent, step 400 ppm.
    static void NastawyNowszej()
    {
        auto& n = ircal::stan.nastawy;
        n.gDeltaPPM = 400;
        n.gTypGazuIR = 6;
        n.gJednostkaIR = 1;
        n.gDP = 2;
        n.gDzielnik = 100;
        n.gRounder = 1;
        n.gRounder1 = 5;
        n.gKorekcjaCO2 = 8;
        n.gZeroShift = 100;
        n.gCisnienieZablokowane = false;
    }

    // Module orders the board took, as (code, P1..P6), with frames through
    // the CPU and direct alike.
    QList<QByteArray> Rozkazy() const
    {
        QList<QByteArray> r;
        for (const QByteArray& ramka : RamkiAnalizatora()) {
            if (ramka.size() == 9 && quint8(ramka[0]) == 0x0A)
                r.append(ramka.mid(2));
            else if (ramka.size() == 7)
                r.append(ramka);
        }
        return r;
    }
    // Cells the writes touched in order: "19:768" for a whole-cell write,
    // "16:5" and "18:62" for the byte writes, "20" for the zero removal.
    QStringList Zapisy() const
    {
        QStringList z;
        for (const QByteArray& r : Rozkazy()) {
            const int kod = quint8(r[0]);
            const int komorka = quint8(r[1]) | (quint8(r[2]) << 8);
            if (kod == 16 || kod == 18 || kod == 19)
                z.append(QStringLiteral("%1:%2").arg(kod).arg(komorka));
            else if (kod == 20)
                z.append(QStringLiteral("20"));
        }
        return z;
    }
    // The writes of a whole calibration in the order the flows send them.
    static QStringList ZapisyPunktow(bool fabryczne)
    {
        QStringList z;
        const int bazy[2][3] = {{19, 39, 79}, {99, 119, 139}};
        for (int i = 1; i <= 11; ++i)
            for (int baza : bazy[fabryczne ? 1 : 0])
                z.append(QStringLiteral("19:%1").arg(baza + i));
        return z;
    }
    static QStringList ZapisyKrzywej(bool fabryczna)
    {
        QStringList z;
        for (int r = 0; r < 256; ++r)
            z.append(QStringLiteral("19:%1").arg((fabryczna ? 512 : 768) + r));
        return z;
    }

    QStringList Teksty() const { return komunikaty.tekstyKomunikatow(); }

    static QStringList LiniePliku(const QString& sciezka)
    {
        QStringList linie = QString::fromLocal8Bit(CzytajPlik(sciezka)).split(QStringLiteral("\r\n"));
        if (!linie.isEmpty() && linie.last().isEmpty())
            linie.removeLast();
        return linie;
    }

    // A cell of the board as the upload encodes a 24-bit value.
    static sim::KomorkaEE O24(qint32 v, quint8 b3 = 0)
    {
        const core::Bajty24 b = core::DoOffset24(v);
        return {b.b0, b.b1, b.b2, b3};
    }

    sim::Modul* plyta = nullptr;
};

} // namespace vx::test
