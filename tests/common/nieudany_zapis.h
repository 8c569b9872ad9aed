#pragma once
// The table of failed saves run over a window or dialog that saves typed
// values: the values typed, the save made to fail (the port cannot be opened,
// the line is silent, the module refuses the write), Save pressed. Every box,
// check box and list keeps what it showed, no label shows a refused read's
// filler it did not show before, the Save button is as it was, and the
// failure is said in one box.

#include "komunikaty_rejestrator.h"
#include "symulator_w_czasie.h"

#include "link/state.h"
#include "link/testport.h"
#include "link/transport.h"
#include "tools/analyzer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vx::test {

// What a read the module did not answer leaves behind (255 in every byte,
// decoded), in either decimal sign.
inline const QStringList& WypelniaczeOdczytu()
{
    static const QStringList w = {
        QStringLiteral("16777215"),   QStringLiteral("8388607"), QStringLiteral("-8388608"),
        QStringLiteral("327.67"),     QStringLiteral("327,67"),  QStringLiteral("3276.7"),
        QStringLiteral("3276,7"),     QStringLiteral("32767"),   QStringLiteral("65535"),
        QStringLiteral("4294967295"), QStringLiteral("-1"),      QStringLiteral("--?--"),
    };
    return w;
}

// The fillers standing in `tekst` as words of their own.
inline QStringList WypelniaczeWTekscie(const QString& tekst)
{
    QStringList znalezione;
    static const QRegularExpression kOdstep(QStringLiteral("[\\s:;()\\[\\]]+"));
    for (const QString& slowo : tekst.split(kOdstep, Qt::SkipEmptyParts))
        if (WypelniaczeOdczytu().contains(slowo))
            znalezione.append(slowo);
    return znalezione;
}

// What a window shows: texts of its edit boxes and lists, states of its
// check boxes and option buttons, and its labels.
struct ZrzutOkna {
    std::map<QString, QString> pola;    // edit boxes, lists, check and option boxes
    std::map<QString, QString> etykiety; // labels (they may change, never to a filler)
};

inline QString NazwaKontrolki(const QWidget* w, int n)
{
    return w->objectName().isEmpty() ? QStringLiteral("%1#%2").arg(QLatin1String(w->metaObject()->className())).arg(n)
                                     : w->objectName();
}

inline ZrzutOkna Zrzut(const QWidget* okno)
{
    ZrzutOkna z;
    int n = 0;
    for (const QWidget* w : okno->findChildren<QWidget*>()) {
        ++n;
        const QString nazwa = NazwaKontrolki(w, n);
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            // A spin box's inner line edit has no name of its own.
            if (!e->objectName().isEmpty() && !e->isReadOnly())
                z.pola[nazwa] = e->text();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            z.pola[nazwa] = c->currentText();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            z.pola[nazwa] = b->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            z.etykiety[nazwa] = l->text();
        }
    }
    return z;
}

// One way of making the save fail.
struct AwariaZapisu {
    const char* opis;
    std::function<void()> wlacz;
    std::function<void()> wylacz;
};

// The analyzer gone (a port that cannot be opened, a silent line) and a write
// the module refuses (`komorka`: the cell whose write is refused, -1 every
// write of `modul`).
inline std::vector<AwariaZapisu> AwarieZapisu(link::PortTestowy& port, sim::Analizator& analizator, sim::Modul* modul,
                                              int komorka)
{
    std::vector<AwariaZapisu> a;
    a.push_back({"port cannot be opened",
                 [&port] {
                     link::BiezaceLacze().ZamknijPort();
                     port.otwieralny = false;
                 },
                 [&port] {
                     port.otwieralny = true;
                     link::BiezaceLacze().OtworzPort(QString());
                     link::stan.gOffLine = false;
                 }});
    a.push_back({"silent line",
                 [&port] {
                     port.ustawResponderKawalkow(
                         [](const QByteArray&, int) { return QList<link::PortTestowy::Kawalek>{}; });
                 },
                 [&port, &analizator] {
                     PodlaczSymulatorWCzasie(port, analizator, 1);
                     link::stan.gOffLine = false;
                 }});
    a.push_back({"analyzer pulled during the save",
                 [&port, &analizator] {
                     // The first frame still answered, then nothing.
                     auto odpowiedziane = std::make_shared<int>(0);
                     port.ustawResponderKawalkow([&analizator, odpowiedziane](const QByteArray& zapisane, int predkosc) {
                         QList<link::PortTestowy::Kawalek> kawalki;
                         if (++*odpowiedziane > 1)
                             return kawalki;
                         int czas = 1;
                         for (const sim::KawalekOdpowiedzi& k : analizator.odpowiedz(zapisane, predkosc).kawalki) {
                             czas += k.opoznienieMs;
                             kawalki.append({czas, k.bajty});
                         }
                         return kawalki;
                     });
                 },
                 [&port, &analizator] {
                     PodlaczSymulatorWCzasie(port, analizator, 1);
                     link::stan.gOffLine = false;
                 }});
    if (modul)
        a.push_back({"write refused",
                     [modul, komorka] { modul->usterki = {sim::Usterka{sim::RodzajUsterki::ZapisNieprzyjety, komorka}}; },
                     [modul] { modul->usterki.clear(); }});
    return a;
}

// Waits until each measuring timer of the open windows has stopped or ticked
// twice since the save, so a reading that follows a failed save has had its
// chance to show a box of its own.
inline void DoczekajTikow(int ms = 5000)
{
    std::vector<std::pair<QPointer<QTimer>, std::shared_ptr<int>>> timery;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QTimer* t : w->findChildren<QTimer*>(QStringLiteral("Timer1"))) {
            // A timer set to tick later than the test waits is left out.
            if (t->interval() > 500)
                continue;
            auto tiki = std::make_shared<int>(0);
            QObject::connect(t, &QTimer::timeout, t, [tiki] { ++*tiki; });
            timery.emplace_back(t, tiki);
        }
    const auto gotowe = [&timery] {
        for (const auto& [t, tiki] : timery)
            if (t && t->isActive() && *tiki < 2)
                return false;
        return true;
    };
    QElapsedTimer zegar;
    zegar.start();
    while (!gotowe() && zegar.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(gotowe()) << "a measuring timer neither ticked nor stopped";
}

// A window under the table: the values typed, the save pressed (questions it
// asks answered OK by the recorder, `pytania` of them), its Save button.
struct OknoZapisu {
    QString opis;
    std::function<QWidget*()> okno; // the window or dialog, open
    // Types values that differ with `n` (the failure's number), so a value a
    // failure before it left in the module is never typed again.
    std::function<void(int n)> wpisz;
    std::function<void()> zapisz;
    std::function<QAbstractButton*()> przyciskZapisu;
    int pytania = 0;
    // After the save and the readings after it, before the window is looked at.
    std::function<void()> poZapisie = {};
};

// Runs every failure over the window. The typed values differ from what the
// module holds, so a refresh from the module would show.
inline void SprawdzNieudaneZapisy(const OknoZapisu& o, const std::vector<AwariaZapisu>& awarie,
                                  RejestratorKomunikatow& komunikaty)
{
    int n = 0;
    for (const AwariaZapisu& a : awarie) {
        SCOPED_TRACE(o.opis.toStdString() + ", " + a.opis);
        QWidget* okno = o.okno();
        ASSERT_NE(okno, nullptr);
        o.wpisz(++n);
        const ZrzutOkna przed = Zrzut(okno);
        QAbstractButton* zapis = o.przyciskZapisu();
        ASSERT_NE(zapis, nullptr);
        const bool zapisWlaczony = zapis->isEnabled();
        komunikaty.komunikaty.clear();
        // Each failure on a line that owes nothing any more, as after the
        // technician's pause: the answers a failure before it left owed would
        // leave this one's replies unproven.
        link::BiezaceLacze().CzekajNaCzystaLinie();
        a.wlacz();
        o.zapisz();
        DoczekajTikow();
        if (o.poZapisie)
            o.poZapisie();
        a.wylacz();
        okno = o.okno();
        ASSERT_NE(okno, nullptr) << "the window closed";
        const ZrzutOkna po = Zrzut(okno);
        for (const auto& [nazwa, tekst] : przed.pola) {
            const auto it = po.pola.find(nazwa);
            ASSERT_NE(it, po.pola.end()) << nazwa.toStdString();
            EXPECT_EQ(it->second, tekst) << nazwa.toStdString() << " changed";
        }
        for (const auto& [nazwa, tekst] : po.etykiety) {
            const auto it = przed.etykiety.find(nazwa);
            const QStringList bylo = it == przed.etykiety.end() ? QStringList() : WypelniaczeWTekscie(it->second);
            for (const QString& w : WypelniaczeWTekscie(tekst))
                EXPECT_TRUE(bylo.contains(w)) << nazwa.toStdString() << " shows " << tekst.toStdString();
        }
        EXPECT_EQ(o.przyciskZapisu()->isEnabled(), zapisWlaczony) << "Save enabled";
        EXPECT_EQ(komunikaty.komunikaty.size(), qsizetype(o.pytania + 1))
            << komunikaty.tekstyKomunikatow().join(QLatin1Char('|')).toStdString();
        if (!komunikaty.komunikaty.isEmpty()) {
            EXPECT_EQ(komunikaty.komunikaty.last().ikona, core::Ikona::Krytyczna)
                << komunikaty.komunikaty.last().tekst.toStdString();
        }
    }
}

} // namespace vx::test
