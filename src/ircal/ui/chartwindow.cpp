/*
 * Draws the calibration chart in a single window that is made on first use and deleted on closing.
 * The constructor builds six series and six check boxes, and redrawing goes through
 * WypelnijWykres: it hands the ticks to the chart logic, keeps the result in m_dane and copies
 * points, visibility and axis scaling into the chart. Callers enter through the static methods,
 * which share the pointer gForma. The destructor clears that pointer, so the next call of Forma
 * after a close builds a new window.
 */
#include "ircal/ui/chartwindow.h"

#include "core/inifile.h"
#include "core/state.h"
#include "core/ui/messageboxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

namespace vx::ircal {

namespace {

// Set by Forma once the constructor has returned, so Zaladowana still gives nullptr while the
// window is being built.
frmRaport* gForma = nullptr;

const QString kSekcjaPolozenia = QStringLiteral("StartUpPosition");

// Appearance of series 1..6. Widths keep the proportions of the design: the
// computed curve twice as thick as the others, the grid much thinner.
struct Wyglad {
    QColor kolor;
    qreal grubosc; // line width, or the marker's stroke
    enum Znak { Brak, Plus, Krzyzyk, TrojkatWDol } znak;
};
// Entry i belongs to series i + 1. The constructor uses the marker kind just for the series that
// SeriaZKrzywej does not report as a curve.
const Wyglad kWyglad[kLiczbaSerii] = {
    {QColor(255, 0, 0), 2, Wyglad::Brak},    {QColor(0, 0, 255), 4, Wyglad::Brak},
    {QColor(192, 0, 0), 2, Wyglad::Krzyzyk}, {QColor(0, 0, 192), 2, Wyglad::Plus},
    {QColor(0, 128, 0), 2, Wyglad::Brak},    {QColor(0, 0, 0), 2, Wyglad::TrojkatWDol},
};
// Colour swatch beside each box Check1(1)..Check1(6).
const QColor kProbki[kLiczbaSerii] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(192, 0, 0),
                                      QColor(0, 0, 192), QColor(0, 128, 0), QColor(0, 64, 0)};
constexpr int kRozmiarZnaku = 14;

// Qt has no plus, x-cross or downward-triangle marker: the markers are drawn
// from images.
QImage ObrazZnaku(const Wyglad& w)
{
    // A new QImage holds undefined pixels, so it is filled first; the alpha format keeps the grid
    // and curves visible around the marker. With a size of 14 and a margin of 2, the strokes run
    // from 2 to 12 and the centre lies at 7.
    QImage obraz(kRozmiarZnaku, kRozmiarZnaku, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(w.kolor, w.grubosc));
    const qreal m = 2;
    const qreal k = kRozmiarZnaku - m;
    const qreal s = kRozmiarZnaku / 2.0;
    switch (w.znak) {
    case Wyglad::Plus:
        p.drawLine(QPointF(s, m), QPointF(s, k));
        p.drawLine(QPointF(m, s), QPointF(k, s));
        break;
    case Wyglad::Krzyzyk:
        p.drawLine(QPointF(m, m), QPointF(k, k));
        p.drawLine(QPointF(m, k), QPointF(k, m));
        break;
    case Wyglad::TrojkatWDol: {
        const QPointF rogi[3] = {QPointF(m, m), QPointF(k, m), QPointF(s, k)};
        p.setBrush(w.kolor);
        p.drawPolygon(rogi, 3);
        break;
    }
    case Wyglad::Brak:
        break;
    }
    return obraz;
}

// Turns counts of divisions into counts of ticks. Five main divisions need 6 ticks, as both ends
// carry one, and five minor divisions need 4 minor ticks between two main ones. The lower limit of
// 0 covers axis data with no minor divisions.
void UstawOs(QValueAxis* os, const OsWykresu& dane)
{
    os->setRange(dane.minimum, dane.maksimum);
    os->setTickCount(dane.podzialyGlowne + 1);
    os->setMinorTickCount(std::max(dane.podzialyPomocnicze - 1, 0));
    os->setTitleText(dane.tytul);
}

// Gives 0 for text that is empty or not a whole number, so a damaged stored position still yields
// a usable coordinate.
int Liczba(const QString& tekst)
{
    bool ok = false;
    const int v = tekst.trimmed().toInt(&ok);
    return ok ? v : 0;
}

core::INIfiles Polozenie(const QString& klucz)
{
    core::INIfiles ini;
    ini.Path = core::PlikUstawien();
    ini.Section = kSekcjaPolozenia;
    ini.Key = klucz;
    ini.Default = QStringLiteral("0");
    return ini;
}

} // namespace

frmRaport* frmRaport::Forma()
{
    if (!gForma)
        gForma = new frmRaport;
    return gForma;
}

frmRaport* frmRaport::Zaladowana() { return gForma; }

namespace {
// Ticks the listed boxes and leaves the others as they are. A box that changes redraws the chart
// through its toggled signal, while one already ticked emits nothing, which is why both callers
// redraw once more afterwards. Numbers run from 1 to 6; Check1 throws on others.
void ZaznaczPola(frmRaport* wykres, const QList<int>& pola)
{
    for (const int i : pola)
        if (QCheckBox* pole = wykres->Check1(i))
            pole->setChecked(true);
}
} // namespace

void frmRaport::OdswiezKalibracje(const QList<int>& pola)
{
    if (frmRaport* wykres = Zaladowana()) {
        ZaznaczPola(wykres, pola);
        wykres->WypelnijWykres();
    }
}

void frmRaport::PokazKalibracje(const QList<int>& pola, QWidget* nad)
{
    // Must be asked before Forma, which loads the window and would make the answer true in every
    // case.
    const bool byla = Zaladowana() != nullptr;
    frmRaport* wykres = Forma();
    if (!byla && pola.isEmpty())
        wykres->Check1(1)->setChecked(true);
    ZaznaczPola(wykres, pola);
    wykres->WypelnijWykres();
    // A window of no owner may open behind the main window, and the question
    // that follows would stand in front of the main window only.
    core::PokazPrzedOknem(wykres, nad);
}

frmRaport::frmRaport(QWidget* rodzic)
    : QWidget(rodzic)
{
    setObjectName(QStringLiteral("frmRaport"));
    // Closing deletes the object, and the destructor then resets gForma. Without this attribute a
    // closed window would stay loaded and keep its old date label.
    setAttribute(Qt::WA_DeleteOnClose);

    m_naglowek = new QLabel(this);
    m_data = new QLabel(this);
    m_wykres = new QChart;
    m_wykres->legend()->hide();
    // The view takes ownership of the chart, which was created without a parent.
    m_widok = new QChartView(m_wykres, this);
    m_widok->setRenderHint(QPainter::Antialiasing);
    m_widok->setMinimumSize(720, 480);

    auto* osX = new QValueAxis;
    auto* osY = new QValueAxis;
    for (QValueAxis* os : {osX, osY}) {
        os->setLabelFormat(QStringLiteral("%.0f"));
        // Laid out before the range is known, the signal labels would stay "...".
        os->setTruncateLabels(false);
        os->setGridLinePen(QPen(Qt::black, 1));
        os->setMinorGridLinePen(QPen(QColor(160, 160, 160), 1));
    }
    // The axes have to belong to the chart before a series can be attached to them, and so does
    // the series itself, hence addSeries before attachAxis below.
    m_wykres->addAxis(osX, Qt::AlignBottom);
    m_wykres->addAxis(osY, Qt::AlignLeft);
    // The order of adding matters: WypelnijWykres finds series i + 1 again by its place i in the
    // chart's list and casts it to QXYSeries.
    for (int i = 0; i < kLiczbaSerii; ++i) {
        const Wyglad& w = kWyglad[i];
        QXYSeries* seria = nullptr;
        if (SeriaZKrzywej(i + 1)) {
            seria = new QLineSeries;
            seria->setPen(QPen(w.kolor, w.grubosc));
        } else {
            auto* punkty = new QScatterSeries;
            punkty->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            punkty->setMarkerSize(kRozmiarZnaku);
            punkty->setLightMarker(ObrazZnaku(w));
            seria = punkty;
        }
        m_wykres->addSeries(seria);
        seria->attachAxis(osX);
        seria->attachAxis(osY);
    }

    auto* pola = new QHBoxLayout;
    // Frame1: active curve (Check1(1) line, Check1(3) points); Frame2: the
    // computed one (2, 4); Frame3: the factory one (5, 6).
    const int uklad[3][2] = {{1, 3}, {2, 4}, {5, 6}};
    for (int r = 0; r < 3; ++r) {
        m_ramki.at(static_cast<std::size_t>(r)) = new QGroupBox(this);
        auto* siatka = new QGridLayout(m_ramki.at(static_cast<std::size_t>(r)));
        for (int k = 0; k < 2; ++k) {
            const int indeks = uklad[r][k];
            auto* pole = new QCheckBox(m_ramki.at(static_cast<std::size_t>(r)));
            pole->setObjectName(QStringLiteral("Check1_%1").arg(indeks));
            // Ticked before the signal is connected. A toggle at this point would run
            // WypelnijWykres while later entries of m_pola are still null.
            pole->setChecked(true);
            auto* probka = new QLabel(m_ramki.at(static_cast<std::size_t>(r)));
            probka->setFixedSize(14, 14);
            probka->setStyleSheet(QStringLiteral("background-color: %1;").arg(kProbki[indeks - 1].name()));
            siatka->addWidget(probka, k, 0);
            siatka->addWidget(pole, k, 1);
            // Stored by box number, not by order of creation: the second frame's second box has
            // indeks 4 and goes to entry 3.
            m_pola.at(static_cast<std::size_t>(indeks - 1)) = pole;
            connect(pole, &QCheckBox::toggled, this, [this] { WypelnijWykres(); });
        }
        pola->addWidget(m_ramki.at(static_cast<std::size_t>(r)));
    }
    m_zamknij = new QPushButton(this);
    connect(m_zamknij, &QPushButton::clicked, this, &QWidget::close);
    pola->addStretch();
    pola->addWidget(m_zamknij, 0, Qt::AlignBottom);

    auto* gora = new QHBoxLayout;
    gora->addWidget(m_naglowek);
    gora->addStretch();
    gora->addWidget(m_data);
    auto* calosc = new QVBoxLayout(this);
    calosc->addLayout(gora);
    calosc->addWidget(m_widok, 1);
    calosc->addLayout(pola);

    move(Liczba(Polozenie(QStringLiteral("frmRaportLeft")).Value()),
         Liczba(Polozenie(QStringLiteral("frmRaportTop")).Value()));
    UstawTekstyJezyka();
    // Set once per loaded window; WypelnijWykres does not touch the date, so an open chart keeps
    // it through redraws.
    m_data->setText(stan.nastawy.gDataKalibracji.toString(QStringLiteral("dd MM yyyy")));
    WypelnijWykres();
}

frmRaport::~frmRaport()
{
    if (gForma == this)
        gForma = nullptr;
}

void frmRaport::UstawTekstyJezyka()
{
    setWindowTitle(core::Tekst("frmRap_001"));
    m_naglowek->setText(core::Tekst("frmRap_002"));
    // The text keys do not follow the frame order: 005 belongs to frame index 2 and 006 to index
    // 1.
    m_ramki[0]->setTitle(core::Tekst("frmRap_004"));
    m_ramki[2]->setTitle(core::Tekst("frmRap_005"));
    m_ramki[1]->setTitle(core::Tekst("frmRap_006"));
    for (int indeks : {1, 2, 5})
        Check1(indeks)->setText(core::Tekst("frmRap_007"));
    for (int indeks : {3, 4, 6})
        Check1(indeks)->setText(core::Tekst("frmRap_008"));
    m_zamknij->setText(core::Tekst("Txt_Close"));
}

QCheckBox* frmRaport::Check1(int indeks) const { return m_pola.at(static_cast<std::size_t>(indeks - 1)); }

void frmRaport::WypelnijWykres()
{
    PolaWykresu pola{};
    for (int i = 0; i < kLiczbaSerii; ++i)
        pola.at(static_cast<std::size_t>(i)) = m_pola.at(static_cast<std::size_t>(i))->isChecked();
    // The qualified name calls the chart logic's free function; unqualified, the name would find
    // this method instead.
    m_dane = ircal::WypelnijWykres(pola);

    const QList<QAbstractSeries*> serie = m_wykres->series();
    for (int i = 0; i < kLiczbaSerii && i < serie.size(); ++i) {
        auto* seria = static_cast<QXYSeries*>(serie.at(i));
        const SeriaWykresu& dane = m_dane.serie.at(static_cast<std::size_t>(i));
        // Hidden series get their points too. replace swaps the whole list in one step, which
        // spares the chart an update for each point.
        seria->replace(dane.punkty);
        seria->setVisible(dane.widoczna);
    }
    const auto osieX = m_wykres->axes(Qt::Horizontal);
    const auto osieY = m_wykres->axes(Qt::Vertical);
    if (!osieX.isEmpty())
        UstawOs(static_cast<QValueAxis*>(osieX.first()), m_dane.osX);
    if (!osieY.isEmpty())
        UstawOs(static_cast<QValueAxis*>(osieY.first()), m_dane.osY);
}

void frmRaport::ZapiszPolozenie() const
{
    Polozenie(QStringLiteral("frmRaportLeft")).SetValue(QString::number(x()));
    Polozenie(QStringLiteral("frmRaportTop")).SetValue(QString::number(y()));
}

void frmRaport::closeEvent(QCloseEvent* zdarzenie)
{
    // The position is saved while the window still exists, since WA_DeleteOnClose removes it once
    // the close is accepted.
    ZapiszPolozenie();
    QWidget::closeEvent(zdarzenie);
}

} // namespace vx::ircal
