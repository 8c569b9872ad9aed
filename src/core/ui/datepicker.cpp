/*
 * Lets the user pick a day and passes it on through the shared state: the constructor reads the
 * starting day from gDataKalendarza, and a click on a listed day writes it back there. Pokaz runs
 * the dialog modally and returns only whether a day was picked, so the day itself is read from the
 * state. Closing goes through done, which may fill in a day even when the answer is false.
 */
#include "core/ui/datepicker.h"

#include "core/messages.h"
#include "core/state.h"
#include "core/utils.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::core {

namespace {
const QString kFormatDnia = QStringLiteral("yyyyMMdd");
} // namespace

frmKalendarz::frmKalendarz(QWidget* rodzic)
    : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmKalendarz"));
    setWindowTitle(QStringLiteral("Kalendarz"));

    m_kalendarz = new QCalendarWidget;
    m_kalendarz->setObjectName(QStringLiteral("MonthView1"));
    m_anuluj = new QPushButton(QStringLiteral("Cancel"));
    m_anuluj->setObjectName(QStringLiteral("Command1"));
    m_anuluj->setAutoDefault(false);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(m_anuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(m_kalendarz);
    uklad->addLayout(przyciski);

    connect(m_kalendarz, &QCalendarWidget::clicked, this, &frmKalendarz::MonthView1_DateClick);
    connect(m_anuluj, &QPushButton::clicked, this, &frmKalendarz::Command1_Click);

    DzienWybrany = false;
    const QDate dzien = DzienZTekstu(stan.gDataKalendarza);
    if (dzien.isValid())
        m_kalendarz->setSelectedDate(dzien);
}

bool frmKalendarz::Pokaz(QWidget* rodzic, std::optional<QPoint> lewyGorny)
{
    frmKalendarz dialog(rodzic);
    if (lewyGorny)
        dialog.move(*lewyGorny);
    dialog.exec();
    return dialog.DzienWybrany;
}

void frmKalendarz::MonthView1_DateClick(const QDate& dzien)
{
    // The text has the form of the list entries: 5 March 2024 becomes "20240305".
    const QString s = dzien.toString(kFormatDnia);
    // Compared day by day, so a text that merely occurs across two
    // entries never counts.
    if (DniListy(stan.gListaDniEmisji).contains(s)) {
        // Both are set before accept(), because done() runs inside it and looks at them to decide
        // whether a fallback day is needed.
        stan.gDataKalendarza = s;
        DzienWybrany = true;
        accept();
        return;
    }
    // The picker stays open after this message, so another day can be clicked.
    MsgBox(Tekst("frmRFlow_018") + QLatin1Char('\n') + Tekst("frmRFlow_019"), Przyciski::OK, Ikona::Informacja);
}

void frmKalendarz::Command1_Click() { reject(); }

void frmKalendarz::done(int wynik)
{
    if (!DzienWybrany && stan.gDataKalendarza.isEmpty()) {
        // With an empty list there is nothing to fall back on and the stored day stays empty.
        const QStringList dni = DniListy(stan.gListaDniEmisji);
        if (!dni.isEmpty())
            stan.gDataKalendarza = dni.first();
    }
    QDialog::done(wynik);
}

} // namespace vx::core
