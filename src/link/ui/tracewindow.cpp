/*
 * Shows the link trace in a live pane and keeps copies of it in snapshot panes. Building the
 * window clears the trace, gives it a callback that refills the live pane, attaches it to the
 * current transport and starts the idle timer. Closing undoes this at once through Wyladuj, while
 * Qt deletes the object later. gForma points to the loaded window and is released on close, so the
 * next request builds a new one.
 */
#include "link/ui/tracewindow.h"

#include "link/state.h"
#include "link/trace.h"
#include "link/transport.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::link {

namespace {

frmDebugRX* gForma = nullptr;

const QString kWiecej = QStringLiteral("More>>");
const QString kMniej = QStringLiteral("<<Less");

QPlainTextEdit* Panel(const QString& nazwa)
{
    auto* p = new QPlainTextEdit;
    p->setObjectName(nazwa);
    p->setReadOnly(true);
    p->setLineWrapMode(QPlainTextEdit::NoWrap);
    return p;
}

QPushButton* Przycisk(const QString& nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst);
    b->setObjectName(nazwa);
    return b;
}

} // namespace

frmDebugRX* frmDebugRX::Forma(QWidget* rodzic, int tikMs)
{
    // Only the call that builds the window uses rodzic and tikMs; later calls get the existing
    // window whatever they pass.
    if (!gForma)
        gForma = new frmDebugRX(rodzic, tikMs);
    return gForma;
}

frmDebugRX* frmDebugRX::Zaladowana() { return gForma; }

frmDebugRX* frmDebugRX::Pokaz(QWidget* rodzic)
{
    frmDebugRX* f = Forma(rodzic);
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

frmDebugRX::frmDebugRX(QWidget* rodzic, int tikMs)
    : QWidget(rodzic, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDebugRX"));
    // Closing queues the deletion instead of doing it on the spot, so a new window can exist
    // before this one's destructor runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug RX"));

    const QString tytuly[3] = {QStringLiteral("Serial data (last on top)"), QStringLiteral("Copy #1"),
                               QStringLiteral("Copy #2")};
    auto* uklad = new QHBoxLayout(this);
    for (int k = 0; k < 3; ++k) {
        m_ramki[k] = new QGroupBox(tytuly[k]);
        m_ramki[k]->setObjectName(QStringLiteral("Frame%1").arg(k + 1));
        m_panele[k] = Panel(QStringLiteral("txtDebug%1").arg(k));
        m_wyczysc[k] = Przycisk(QStringLiteral("Command1_%1").arg(k), QStringLiteral("Clear"));
        auto* przyciski = new QHBoxLayout;
        if (k == 0) {
            m_wiecej = Przycisk(QStringLiteral("Command2"), kWiecej);
            przyciski->addWidget(m_wyczysc[k]);
            przyciski->addWidget(m_wiecej);
        } else {
            m_migawka[k - 1] = Przycisk(QStringLiteral("Command3_%1").arg(k - 1), QStringLiteral("Snap"));
            przyciski->addWidget(m_migawka[k - 1]);
            przyciski->addWidget(m_wyczysc[k]);
        }
        auto* wRamce = new QVBoxLayout(m_ramki[k]);
        wRamce->addWidget(m_panele[k]);
        wRamce->addLayout(przyciski);
        uklad->addWidget(m_ramki[k], 1);
    }
    resize(kSzerokoscSzeroka, 420);

    // The live trace text is the trace's own: clearing it there keeps the
    // next line from bringing the old text back.
    connect(m_wyczysc[0], &QPushButton::clicked, this, [] { Sledzenie().Wyczysc(); });
    for (int k = 1; k < 3; ++k)
        connect(m_wyczysc[k], &QPushButton::clicked, m_panele[k], &QPlainTextEdit::clear);
    // A snapshot is a plain copy of the live text, so later trace lines or a Clear of the live
    // pane leave it unchanged.
    for (int k = 0; k < 2; ++k)
        connect(m_migawka[k], &QPushButton::clicked, this,
                [this, k] { m_panele[k + 1]->setPlainText(m_panele[0]->toPlainText()); });
    connect(m_wiecej, &QPushButton::clicked, this, &frmDebugRX::WiecejMniej);

    m_zegar = new QTimer(this);
    m_zegar->setInterval(tikMs);
    connect(m_zegar, &QTimer::timeout, this, [] { Sledzenie().TikBezczynnosci(); });

    // Load: narrow form, empty panes, tracing on.
    m_szeroka = true;
    // m_szeroka was just set to true so that this toggle lands on the narrow form. The frames, the
    // button and the layout must exist by now.
    WiecejMniej();
    SledzenieTransmisji& s = Sledzenie();
    s.Wyczysc();
    // The callback holds this, so Wyladuj has to replace it with an empty one before the object
    // dies.
    s.ustawPowiadomienie([this] { PokazSledzenie(); });
    BiezaceLacze().ustawOdbiorceSledzenia(&s);
    stan.gSledzenie = true;
    m_zaladowana = true;
    m_zegar->start();
}

frmDebugRX::~frmDebugRX()
{
    Wyladuj();
    // gForma may already point to a newer window when this late destructor runs; the comparison
    // keeps that pointer.
    if (gForma == this)
        gForma = nullptr;
}

void frmDebugRX::Wyladuj()
{
    // After closeEvent the destructor calls this again and stops here. Without the flag that
    // second call would switch off the tracing of a window opened in between.
    if (!m_zaladowana)
        return;
    m_zaladowana = false;
    m_zegar->stop();
    stan.gSledzenie = false;
    Sledzenie().ustawPowiadomienie({});
    BiezaceLacze().ustawOdbiorceSledzenia(nullptr);
}

void frmDebugRX::closeEvent(QCloseEvent* zdarzenie)
{
    // Tracing stops at once, not when the window object goes.
    Wyladuj();
    if (gForma == this)
        gForma = nullptr;
    QWidget::closeEvent(zdarzenie);
}

void frmDebugRX::resizeEvent(QResizeEvent* zdarzenie)
{
    QWidget::resizeEvent(zdarzenie);
    raise();
}

void frmDebugRX::WiecejMniej()
{
    m_szeroka = !m_szeroka;
    m_ramki[1]->setVisible(m_szeroka);
    m_ramki[2]->setVisible(m_szeroka);
    m_wiecej->setText(m_szeroka ? kMniej : kWiecej);
    // Showing or hiding frames changes the minimum width, so the layout is recomputed before
    // minimumSizeHint is read. The larger width wins: with a hint of 180 the narrow form gets 180,
    // not 166.
    if (layout())
        layout()->activate();
    resize(qMax(m_szeroka ? kSzerokoscSzeroka : kSzerokoscWaska, minimumSizeHint().width()), height());
}

void frmDebugRX::PokazSledzenie()
{
    QString tekst = Sledzenie().tekst();
    tekst.remove(QLatin1Char('\r'));
    // The whole text is replaced on each notification, which also resets the selection and the
    // scroll position.
    m_panele[0]->setPlainText(tekst);
}

} // namespace vx::link
