/*
 * Builds a grid of tick boxes with a column of buttons, and copies between the boxes and the flags
 * that a derived class supplies through Flaga. ZaladujPola reads the flags into the boxes, the
 * buttons change only the boxes, and done writes them back when OK was pressed. The member
 * m_anulowano carries that decision from the button handlers to done, which every way of closing
 * passes through.
 */
#include "core/ui/columnsdialog.h"

#include "core/ui/fitting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::core {

OknoKolumn::OknoKolumn(int liczbaPol, int wKolumnie, int ostatniDomyslny, QWidget* rodzic)
    : QDialog(rodzic)
    , m_ostatniDomyslny(ostatniDomyslny)
{
    setModal(true);
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* siatka = new QGridLayout(m_frame1);
    siatka->setVerticalSpacing(0);
    for (int i = 0; i < liczbaPol; ++i) {
        auto* c = new QCheckBox(m_frame1);
        c->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        m_check1.push_back(c);
        // Fills downwards, then to the right: with 10 boxes to a column, box 23 lands in row 3 of
        // column 2. wKolumnie must not be zero, as it is the divisor.
        siatka->addWidget(c, i % wKolumnie, i / wKolumnie);
    }
    auto przycisk = [this](const char* nazwa) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        // A QDialog would otherwise let Enter press one of these buttons while a tick box has the
        // focus.
        b->setAutoDefault(false);
        return b;
    };
    m_command1 = przycisk("Command1");
    m_command2 = przycisk("Command2");
    m_command3 = przycisk("Command3");
    m_ok = przycisk("OKButton");
    m_ok->setText(QStringLiteral("O&K"));
    m_anuluj = przycisk("CancelButton");
    auto* prawa = new QVBoxLayout;
    for (QPushButton* b : {m_command1, m_command2, m_command3, m_ok, m_anuluj})
        prawa->addWidget(b);
    prawa->addStretch();
    auto* uklad = new QHBoxLayout(this);
    uklad->addWidget(m_frame1, 1);
    uklad->addLayout(prawa);

    connect(m_command1, &QPushButton::clicked, this, &OknoKolumn::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &OknoKolumn::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &OknoKolumn::Command3_Click);
    connect(m_ok, &QPushButton::clicked, this, &OknoKolumn::OKButton_Click);
    connect(m_anuluj, &QPushButton::clicked, this, &OknoKolumn::CancelButton_Click);
}

void OknoKolumn::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    DopasujDoEkranu(this);
    // Placed again once the window manager has framed it.
    QTimer::singleShot(0, this, [this] { DopasujDoEkranu(this); });
}

// Flaga is pure virtual in this class, so this cannot be called from the base constructor; the
// derived object must be built far enough to answer for its flags.
void OknoKolumn::ZaladujPola()
{
    m_anulowano = true;
    for (int i = 0; i < LiczbaPol(); ++i)
        Check1(i)->setChecked(Flaga(i));
}

void OknoKolumn::Command1_Click()
{
    for (QCheckBox* c : m_check1)
        c->setChecked(true);
}

void OknoKolumn::Command2_Click()
{
    for (QCheckBox* c : m_check1)
        c->setChecked(false);
}

void OknoKolumn::Command3_Click()
{
    // The last default index is included: 4 ticks boxes 0 to 4 and clears the rest, and -1 clears
    // them all.
    for (int i = 0; i < LiczbaPol(); ++i)
        Check1(i)->setChecked(i <= m_ostatniDomyslny);
}

void OknoKolumn::OKButton_Click()
{
    // Must come before accept(), which runs done() at once, and done() stores the boxes only when
    // this is false.
    m_anulowano = false;
    accept();
}

void OknoKolumn::CancelButton_Click()
{
    m_anulowano = true;
    reject();
}

void OknoKolumn::done(int wynik)
{
    // The close box and Escape come here as Cancel.
    if (wynik != QDialog::Accepted)
        m_anulowano = true;
    // The flags are written before the base call, so whoever waits for the dialog to finish
    // already finds the new values.
    if (!m_anulowano)
        for (int i = 0; i < LiczbaPol(); ++i)
            Flaga(i) = Check1(i)->isChecked();
    QDialog::done(wynik);
}

} // namespace vx::core
