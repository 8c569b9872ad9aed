#include "boards/ui/openers.h"

#include "boards/ui/avrtimedialog.h"
#include "boards/multiboard.h"
#include "boards/ui/channeldialog.h"
#include "boards/ui/o2correction.h"
#include "boards/anaboard.h"
#include "boards/ui/sensana.h"
#include "boards/ui/senselch.h"
#include "boards/ui/sensmulti.h"
#include "boards/ui/senstemp.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"

#include <QRegularExpression>

namespace vx::boards {

namespace {

// The channel of a command made for one channel ("CmdTypGazu(3)"); -1 without one.
int KanalPolecenia(const QString& polecenie)
{
    static const QRegularExpression indeks(QStringLiteral("\\((\\d+)\\)$"));
    const auto m = indeks.match(polecenie);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

void RejestrujOknaPlyt()
{
    using core::OtwieraczZFabryki;
    using core::RejestrujOkno;
    // The temperature board's window (types 48..63).
    RejestrujOkno(QStringLiteral("frmSensTemp"), OtwieraczZFabryki(QStringLiteral("frmSensTemp"), UtworzFrmSensTemp));
    // The electrochemical board's window (types 32..47).
    RejestrujOkno(kNazwaOknaElch, OtwieraczZFabryki(kNazwaOknaElch, UtworzFrmSensElch));
    // The multi-sensor board's window (types 112..127) and its O2 zero correction.
    RejestrujOkno(multi::kNazwaOknaMulti, OtwieraczZFabryki(multi::kNazwaOknaMulti, UtworzFrmSensMulti));
    RejestrujOkno(multi::kNazwaOknaKorekcjiO2, OtwieraczZFabryki(multi::kNazwaOknaKorekcjiO2, UtworzFrmO2Correction));
    // The analog-input board's window (types 128..143).
    RejestrujOkno(ana::kNazwaOknaAna, OtwieraczZFabryki(ana::kNazwaOknaAna, UtworzFrmSensAna));
    // The averaging-time dialog of every board window.
    RejestrujOkno(QStringLiteral("FrmAVRTimeIR"), OtwieraczZFabryki(QStringLiteral("FrmAVRTimeIR"), UtworzFrmAVRTimeIR));
    // The toxic-channel settings dialog, prepared for its opener's layout and
    // the channel of the command that opens it.
    RejestrujOkno(QStringLiteral("frmTypElch"), [](const core::KontekstOtwarcia& k) {
        const int kanal = KanalPolecenia(k.polecenie);
        auto* d = new frmTypElch(k.oknoGlowne);
        d->Form_Load();
        if (core::stan.gNazwaFormyWywolujacej == QLatin1String("frmSensMulti"))
            d->PrzygotujDlaMulti(kanal);
        else
            d->PrzygotujDlaElch(kanal);
        core::KontekstOtwarcia modalnie = k;
        modalnie.jak = core::Pokazanie::Modalne;
        core::PokazWedlugKontekstu(d, modalnie);
    });
}

} // namespace vx::boards
