/*
 * Shows a long memory operation's progress in a dialog and turns its Cancel button into a flag the
 * operation polls. postep() hands out two callbacks, one reporting a cell and one asking whether
 * to stop. Both capture this, so the object must outlive the operation.
 */
#include "mainwindow/memorytools/ui/progress.h"

#include "core/state.h"

#include <QProgressDialog>
#include <QWidget>

namespace vx::mainwindow {

PostepOkna::PostepOkna(QWidget* okno, const QString& tytul)
{
    QWidget* nad = okno ? okno->window() : nullptr;
    m_dialog = new QProgressDialog(nad);
    m_dialog->setObjectName(QStringLiteral("PostepPamieci"));
    m_dialog->setWindowTitle(tytul);
    m_dialog->setCancelButtonText(core::Tekst("Txt_Cancel"));
    m_dialog->setRange(0, kLiczbaKomorekEE);
    m_dialog->setWindowModality(Qt::NonModal);
    // Reaching the last cell must neither hide nor reset the dialog, since a further pass may
    // start counting again in it.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // A quick operation shows no dialog at all.
    m_dialog->setMinimumDuration(500);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { m_anulowano = true; });
}

PostepOkna::~PostepOkna() { delete m_dialog.data(); }

PostepPracy PostepOkna::postep()
{
    PostepPracy p;
    p.krok = [this](EtapPracy etap, int komorka) { krok(etap, komorka); };
    p.anulowano = [this] { return m_anulowano; };
    return p;
}

void PostepOkna::krok(EtapPracy etap, int komorka)
{
    // The QPointer becomes null if the parent window deletes the dialog first; the operation then
    // carries on without display.
    if (!m_dialog)
        return;
    QString etykieta;
    switch (etap) {
    case EtapPracy::Odczyt:
        etykieta = core::Tekst("frmFla_033");
        break;
    case EtapPracy::Zapis:
        etykieta = core::Tekst("frmFla_034");
        break;
    case EtapPracy::Weryfikacja:
        etykieta = core::Tekst("frmFla_035");
        break;
    }
    m_dialog->setLabelText(etykieta + QLatin1Char(' ') + QString::number(komorka) + QStringLiteral(" / ")
                           + QString::number(kLiczbaKomorekEE));
    m_dialog->setValue(komorka);
}

} // namespace vx::mainwindow
