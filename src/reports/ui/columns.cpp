#include "reports/ui/columns.h"

#include "core/state.h"
#include "reports/reporttable.h"
#include "reports/state.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::reports {

namespace {
constexpr int kWLewejKolumnie = 36; // boxes 0..35 left, 36..70 right
constexpr int kOstatniaDomyslna = 15; // NazwaPliku .. CO2
} // namespace

frmColumns::frmColumns(QWidget* rodzic)
    : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmColumns"));
    setModal(true);
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* siatka = new QGridLayout(m_frame1);
    siatka->setVerticalSpacing(0);
    for (int i = 0; i < kLiczbaPol; ++i) {
        auto* c = new QCheckBox(m_frame1);
        c->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        m_check1[static_cast<size_t>(i)] = c;
        siatka->addWidget(c, i % kWLewejKolumnie, i / kWLewejKolumnie);
    }
    auto przycisk = [this](const char* nazwa) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nazwa));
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

    connect(m_command1, &QPushButton::clicked, this, &frmColumns::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmColumns::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmColumns::Command3_Click);
    connect(m_ok, &QPushButton::clicked, this, &frmColumns::OKButton_Click);
    connect(m_anuluj, &QPushButton::clicked, this, &frmColumns::CancelButton_Click);
    Form_Load();
}

void frmColumns::UstawTekstyJezyka()
{
    setWindowTitle(QStringLiteral("MMC columns reports"));
    m_command3->setText(core::Tekst("Txt_Default"));
    m_command2->setText(core::Tekst("Txt_AllOff"));
    m_command1->setText(core::Tekst("Txt_AllOn"));
    m_frame1->setTitle(core::Tekst("TxtFuel_002"));
    m_anuluj->setText(core::Tekst("Txt_Cancel"));
}

void frmColumns::Form_Load()
{
    UstawTekstyJezyka();
    // Each showing starts as Cancel: only OK applies the boxes.
    m_anulowano = true;
    for (int i = 0; i < kLiczbaPol; ++i) {
        QCheckBox* c = m_check1[static_cast<size_t>(i)];
        c->setText(stan.gNazwyKolumn[static_cast<size_t>(i)]);
        c->setChecked(stan.gWidoczneKolumny[static_cast<size_t>(i)]);
    }
}

void frmColumns::Command1_Click()
{
    for (QCheckBox* c : m_check1)
        c->setChecked(true);
}

void frmColumns::Command2_Click()
{
    for (QCheckBox* c : m_check1)
        c->setChecked(false);
}

void frmColumns::Command3_Click()
{
    for (int i = 0; i < kLiczbaPol; ++i)
        m_check1[static_cast<size_t>(i)]->setChecked(i <= kOstatniaDomyslna);
}

void frmColumns::OKButton_Click()
{
    m_anulowano = false;
    accept();
}

void frmColumns::CancelButton_Click()
{
    m_anulowano = true;
    reject();
}

void frmColumns::done(int wynik)
{
    // Form_Unload; the close box and Escape come here as Cancel.
    if (wynik != QDialog::Accepted)
        m_anulowano = true;
    if (!m_anulowano)
        for (int i = 0; i < kLiczbaPol; ++i)
            stan.gWidoczneKolumny[static_cast<size_t>(i)] = m_check1[static_cast<size_t>(i)]->checkState() != Qt::Unchecked;
    QDialog::done(wynik);
}

} // namespace vx::reports
