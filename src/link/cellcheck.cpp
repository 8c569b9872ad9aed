/*
 * Decides which written cells need reading back, reads them, sorts the unproven ones into lists
 * and turns those lists into message text. SprawdzKomorki makes up to two reading passes, gathers
 * the answers, has PotwierdzenieOdczytow settle them and only then compares, because an answer may
 * still be withdrawn by what follows it. Answers arrive through the shared link state, so each is
 * copied out before the next read.
 */
#include "link/cellcheck.h"

#include "core/state.h"
#include "link/orders.h"
#include "link/readconfirm.h"
#include "link/state.h"
#include "link/transport.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace vx::link {

QList<int> WynikSprawdzenia::watpliwe() const
{
    QList<int> wszystkie = rozne + bezOdczytu + niesprawdzone;
    // std::unique drops only neighbouring duplicates, so the sort must come first. Duplicates are
    // possible: a cell read twice can have one answer unconfirmed and the other different.
    std::sort(wszystkie.begin(), wszystkie.end());
    wszystkie.erase(std::unique(wszystkie.begin(), wszystkie.end()), wszystkie.end());
    return wszystkie;
}

namespace {

// A read of a cell; false when no answer came.
bool Czytaj(int komorka, QByteArray& bajty)
{
    CzytajEE(komorka);
    // Tested before the copy, since after a failed exchange the shared buffer cannot be taken as
    // this cell's content.
    if (!OstatniaWymianaUdana() || stan.gOffLine)
        return false;
    bajty = QByteArray(reinterpret_cast<const char*>(&stan.gSlowoEE[1]), 4);
    return true;
}

QByteArray Bajty(const KomorkaDoSprawdzenia& k) { return QByteArray(reinterpret_cast<const char*>(k.bajty.data()), 4); }

// The second read of a cell goes under its own key.
constexpr int kDrugiOdczyt = 0x10000;

} // namespace

WynikSprawdzenia SprawdzKomorki(const QList<KomorkaDoSprawdzenia>& komorki)
{
    WynikSprawdzenia wynik;
    const CichaPraca cicha;
    // Shared by both passes, so silence at the end of the first counts on into the second.
    int bezOdpowiedziZRzedu = 0;
    // Each read's answer is final only once the bytes after it agree
    // (link/readconfirm.h): the cells are compared once every answer is.
    PotwierdzenieOdczytow potwierdzenie;
    QList<QPair<int, QByteArray>> odczytane; // key, the bytes the cell should hold
    // One pass over `lista`; cells that read back equal but were not
    // confirmed by their echo go to `doPowtorzenia`. False when the board
    // went away: the cells not reached are marked unchecked.
    const auto przebieg = [&](const QList<KomorkaDoSprawdzenia>& lista, QList<KomorkaDoSprawdzenia>* doPowtorzenia) {
        for (qsizetype i = 0; i < lista.size(); ++i) {
            // Tested before each read: after four unanswered reads in a row the fifth cell is not
            // tried, and it and the rest are marked unchecked. Only a port that failed to open
            // sets laczeUtracone, so a stop for silence still goes on to the confirmation step.
            if (cicha.bledy().nieotwarty > 0 || bezOdpowiedziZRzedu >= kLimitBezOdczytuZRzedu) {
                wynik.laczeUtracone = cicha.bledy().nieotwarty > 0;
                for (qsizetype j = i; j < lista.size(); ++j)
                    wynik.niesprawdzone.append(lista[j].komorka);
                return false;
            }
            const KomorkaDoSprawdzenia& k = lista[i];
            QByteArray bajty;
            if (!Czytaj(k.komorka, bajty)) {
                wynik.bezOdczytu.append(k.komorka);
                ++bezOdpowiedziZRzedu;
                continue;
            }
            // The pointer also tells the passes apart. Cell 5 gets key 5 in the first pass and
            // 65541 in the second, and the remainder by 65536 gives 5 back, so cell numbers must
            // stay below 65536.
            const int klucz = k.komorka + (doPowtorzenia ? 0 : kDrugiOdczyt);
            potwierdzenie.Odczytano(klucz, bajty);
            odczytane.append({klucz, Bajty(k)});
            // A cell that already differs is not queued, since one confirmed difference is enough
            // to list it.
            if (bajty == Bajty(k) && doPowtorzenia && !k.potwierdzonaEchem)
                doPowtorzenia->append(k);
            bezOdpowiedziZRzedu = 0;
        }
        return true;
    };
    QList<KomorkaDoSprawdzenia> doPowtorzenia;
    // The second pass runs only if the first got to the end of its list. Its result is not needed,
    // as it has already marked the cells it did not reach.
    if (przebieg(komorki, &doPowtorzenia))
        przebieg(doPowtorzenia, nullptr);
    if (!wynik.laczeUtracone)
        potwierdzenie.Potwierdz([&](int klucz, QByteArray& bajty) {
            // Rereads by the cell number without the pass mark, and gives up as soon as the port
            // has failed to open.
            return cicha.bledy().nieotwarty == 0 && Czytaj(klucz % kDrugiOdczyt, bajty);
        });
    const QList<int> niepewne = potwierdzenie.niepotwierdzone();
    for (const auto& [klucz, oczekiwane] : odczytane) {
        const int komorka = klucz % kDrugiOdczyt;
        // An unconfirmed answer counts as not read, whatever its bytes. The check for presence
        // keeps a cell with two keys from entering the same list twice.
        QList<int>& lista = niepewne.contains(klucz) ? wynik.bezOdczytu : wynik.rozne;
        if ((niepewne.contains(klucz) || potwierdzenie.wartosc(klucz) != oczekiwane) && !lista.contains(komorka))
            lista.append(komorka);
    }
    return wynik;
}

QList<KomorkaDoSprawdzenia> KomorkiDoOdczytu(const QList<KomorkaDoSprawdzenia>& zapisane)
{
    QList<KomorkaDoSprawdzenia> wybrane;
    QSet<quint32> wczesniejsze;
    for (const KomorkaDoSprawdzenia& k : zapisane) {
        const quint32 bajty = quint32(k.bajty[0]) | quint32(k.bajty[1]) << 8 | quint32(k.bajty[2]) << 16
                              | quint32(k.bajty[3]) << 24;
        // The bytes are recorded only after this test, so the first cell of an equal group is not
        // picked for that reason. Confirmed cells 10, 11 and 12 holding A, A and B give just 11.
        // Unconfirmed cells record their bytes too.
        if (!k.potwierdzonaEchem || wczesniejsze.contains(bajty))
            wybrane.append(k);
        wczesniejsze.insert(bajty);
    }
    return wybrane;
}

QString ListaKomorek(QList<int> komorki)
{
    std::sort(komorki.begin(), komorki.end());
    QStringList czesci;
    for (qsizetype i = 0; i < komorki.size();) {
        qsizetype j = i;
        // Extends j while the numbers go up by one. Cells 7, 3, 4, 5, 9, 10 give "3-5, 7, 9, 10":
        // the pair stays written out.
        while (j + 1 < komorki.size() && komorki[j + 1] == komorki[j] + 1)
            ++j;
        if (j - i >= 2)
            czesci.append(QString::number(komorki[i]) + QLatin1Char('-') + QString::number(komorki[j]));
        else
            for (qsizetype k = i; k <= j; ++k)
                czesci.append(QString::number(komorki[k]));
        i = j + 1;
    }
    return czesci.join(QStringLiteral(", "));
}

void DodajLinieSprawdzenia(QString& tekst, const WynikSprawdzenia& wynik)
{
    const auto linia = [&tekst](const QString& etykieta, const QList<int>& komorki) {
        // An empty list adds nothing, so a result without doubtful cells leaves the text
        // unchanged.
        if (!komorki.isEmpty())
            tekst += QLatin1Char('\n') + etykieta + QLatin1Char(' ') + ListaKomorek(komorki);
    };
    linia(core::Tekst("TxtBrd_009"), wynik.rozne);
    linia(core::Tekst("TxtBrd_010"), wynik.bezOdczytu + wynik.niesprawdzone);
}

} // namespace vx::link
