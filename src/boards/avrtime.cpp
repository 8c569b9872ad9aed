/*
 * Holds the logic behind choosing and saving averaging times. ZapiszCzasyUsredniania passes each
 * channel to ZapiszAVRTimeIRDoEEPROM and collects the link's messages, which
 * TekstNieudanegoZapisuCzasow turns into one text. The shared CzasyUsredniania table follows what
 * the board reads back, not what was sent.
 */
#include "boards/avrtime.h"

#include "boards/channelblock.h"
#include "boards/state.h"
#include "core/state.h"
#include "link/orders.h"
#include "link/state.h"

namespace vx::boards {

int DlugoscListyCzasu(const QString& opener, int kanal)
{
    if (opener == QLatin1String("frmSensIR2ch")) {
        if (kanal == 0)
            return 60;
        if (kanal == 1)
            return 240;
    }
    return 30;
}

int WstepnyWyborCzasu(quint8 zapisany, int dlugosc)
{
    // With a list of 30, a stored 30 gives entry 29, while 0 and 31 give none.
    if (zapisany >= 1 && zapisany <= dlugosc)
        return zapisany - 1;
    return -1;
}

bool ZapiszAVRTimeIRDoEEPROM(quint8 t, quint8 kanal)
{
    const bool zgodny =
        link::ZapiszIZweryfikujBajtEE(KomorkaPola(kanal, PolaBloku::CzasUsredniania), 0, t, false);
    // Asks about the exchange, not `zgodny`: after a mismatch the table still takes the byte the
    // board really holds.
    if (link::OstatniaWymianaUdana() && kanal < kLiczbaKanalowPlyty)
        CzasyUsredniania()[kanal] = link::stan.gSlowoEE[1];
    return zgodny;
}

WynikZapisuCzasow ZapiszCzasyUsredniania(const std::array<quint8, 10>& czasy)
{
    WynikZapisuCzasow w;
    {
        const link::CichaPraca cicha;
        // Copies the messages while `cicha` is still alive, so every way out of this block must
        // call it first.
        const auto koniec = [&] { w.bledy = cicha.bledy(); };
        for (int ch = 0; ch < 10; ++ch)
            if (!ZapiszAVRTimeIRDoEEPROM(czasy[static_cast<std::size_t>(ch)], static_cast<quint8>(ch))) {
                w.kanalBledu = ch;
                koniec();
                return w;
            }
        link::WyslijRozkaz0();
        w.rozkazPusty = link::OstatniaWymianaUdana();
        koniec();
    }
    return w;
}

QString TekstNieudanegoZapisuCzasow(const WynikZapisuCzasow& wynik)
{
    QString tekst = core::Tekst("TxtMsg_006");
    // When only the closing order failed, kanalBledu is still -1 and no channel is named.
    if (wynik.kanalBledu >= 0)
        tekst += QStringLiteral(" (") + core::Tekst("TxtMsg_002") + QString::number(wynik.kanalBledu) + QLatin1Char(')');
    link::DodajBledyLacza(tekst, wynik.bledy);
    return tekst;
}

QList<QPair<QString, int>> PolaOdswiezeniaCzasu(const QString& opener)
{
    QList<QPair<QString, int>> pola;
    if (opener == QLatin1String("frmSensIR2ch")) {
        for (int k : {0, 1, 9})
            pola.append({QStringLiteral("Text9(%1)").arg(k), k});
    } else if (opener == QLatin1String("frmSensMulti")) {
        for (int k = 0; k <= 9; ++k)
            pola.append({QStringLiteral("txtUsred(%1)").arg(k), k});
    } else if (opener == QLatin1String("frmSensElch")) {
        for (int k = 0; k <= 6; ++k)
            pola.append({QStringLiteral("txtUsred(%1)").arg(k), k});
    }
    return pola;
}

} // namespace vx::boards
