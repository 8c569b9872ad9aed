/*
 * Hands out one about box at a time through a file-level pointer, filled on first request and
 * cleared when the box closes or is destroyed. Pokaz is the way to show it: it fetches the current
 * box or builds one, writes the version text and brings the window forward. The constructor builds
 * the labels and the button and wires closing to the clearing of the pointer.
 */
#include "core/ui/aboutbox.h"

#include "core/state.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::core {

namespace {
frmAbout* gForma = nullptr;
} // namespace

frmAbout* frmAbout::Forma(QWidget* rodzic)
{
    // The parent is used only when a box is created here; a call made while one is loaded gets
    // that box with its first parent.
    if (!gForma)
        gForma = new frmAbout(rodzic);
    return gForma;
}

frmAbout* frmAbout::Zaladowana() { return gForma; }

frmAbout* frmAbout::Pokaz(const QString& liniaWersji, QWidget* rodzic)
{
    frmAbout* f = Forma(rodzic);
    f->m_wersja->setText(liniaWersji);
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

frmAbout::frmAbout(QWidget* rodzic)
    : QDialog(rodzic)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Qt deletes the box once it has closed, so a pointer got from Forma or Pokaz must not be kept
    // past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* uklad = new QVBoxLayout(this);
    m_naglowek = new QLabel;
    m_naglowek->setObjectName(QStringLiteral("Label1_0"));
    uklad->addWidget(m_naglowek);

    // The module families, top to bottom (index 4 is not used).
    const std::pair<int, const char*> moduly[] = {
        {0, "CPU "}, {1, "SensMulti"}, {2, "SensIR & SensIR2ch"}, {3, "SensTemp"}, {5, "SensElch"}};
    for (const auto& [indeks, tekst] : moduly) {
        auto* etykieta = new QLabel(QString::fromLatin1(tekst));
        etykieta->setObjectName(QStringLiteral("Label2_%1").arg(indeks));
        etykieta->setIndent(16);
        // Slot 4 is never filled and stays null, so Label2(4) passes the range check and still
        // returns nullptr.
        m_moduly[indeks] = etykieta;
        uklad->addWidget(etykieta);
    }

    m_wersja = new QLabel;
    m_wersja->setObjectName(QStringLiteral("Label3"));
    uklad->addSpacing(8);
    uklad->addWidget(m_wersja);

    m_zamknij = new QPushButton(QStringLiteral("Close"));
    m_zamknij->setObjectName(QStringLiteral("OKButton"));
    m_zamknij->setDefault(true);
    uklad->addWidget(m_zamknij, 0, Qt::AlignRight);
    connect(m_zamknij, &QPushButton::clicked, this, &QDialog::close);
    // Closed means unloaded: the next use loads a fresh box, even before this
    // one is deleted.
    connect(this, &QDialog::finished, this, [this] {
        if (gForma == this)
            gForma = nullptr;
    });

    setWindowTitle(Tekst("frmAbo_001"));
    m_naglowek->setText(Tekst("frmAbo_002") + QLatin1Char(':'));
}

frmAbout::~frmAbout()
{
    // After closing, the pointer may already name a newer box, which the end of this one must not
    // clear.
    if (gForma == this)
        gForma = nullptr;
}

QLabel* frmAbout::Label2(int indeks) const
{
    return indeks >= 0 && indeks < static_cast<int>(m_moduly.size()) ? m_moduly[indeks] : nullptr;
}

} // namespace vx::core
