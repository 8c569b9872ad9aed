#pragma once
// FrmAVRTimeIR without its widgets: the list lengths by opener, the
// preselection, the verified write of one channel's averaging time, the
// save of all ten and the opener fields refreshed afterwards.

#include "link/transport.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <array>

namespace vx::boards {

inline const QString kNazwaDialoguCzasu = QStringLiteral("FrmAVRTimeIR");

// Entries (1..N seconds) of channel `kanal`'s list for the opener named
// exactly `opener`: "frmSensIR2ch" 60 / 240 / 30, any other name 30.
int DlugoscListyCzasu(const QString& opener, int kanal);
// The entry preselected for a stored time: time - 1 when it is 1..N, else
// none (-1).
int WstepnyWyborCzasu(quint8 zapisany, int dlugosc);

// ZapiszAVRTimeIRDoEEPROM: byte 0 of cell 268 + 16 ch := t (order 16), the
// cell read back (order 17), no order 0 between. CzasyUsredniania()[ch]
// takes the byte read back when the read-back was answered (a failed one
// leaves it as it was). True when both exchanges were answered and the
// byte equals t.
bool ZapiszAVRTimeIRDoEEPROM(quint8 t, quint8 kanal);

struct WynikZapisuCzasow {
    int kanalBledu = -1;           // first channel whose write failed; -1 none
    bool rozkazPusty = false;      // the closing order 0 was sent and answered
    link::ZebraneBledy bledy;      // the transport's messages, counted
    bool udany() const { return kanalBledu < 0 && rozkazPusty; }
};
// The ten channels in order, stopping at the first failure (no order 0 then);
// after the tenth one order 0 with its reply. Quiet: the transport's
// messages are counted into `bledy` for the one failure box.
WynikZapisuCzasow ZapiszCzasyUsredniania(const std::array<quint8, 10>& czasy);
// The one failure box's text: "TxtMsg_006", the channel that failed
// ("(Channel #4)") and what went wrong on the link.
QString TekstNieudanegoZapisuCzasow(const WynikZapisuCzasow& wynik);

// Fields of the opener refreshed after a save: (control name, channel).
// "frmSensIR2ch": Text9(0), Text9(1), Text9(9); "frmSensMulti": txtUsred(0..9);
// "frmSensElch": txtUsred(0..6); any other name (frmSensTemp reads its
// board-wide time back itself): none.
QList<QPair<QString, int>> PolaOdswiezeniaCzasu(const QString& opener);

} // namespace vx::boards
