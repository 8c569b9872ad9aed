#pragma once
// frmRaport: the calibration chart window. It draws what the calibration
// model holds (through the chart data of the logic) and never talks to the
// analyzer.

#include "ircal/chartdata.h"

#include <QList>
#include <QWidget>

#include <array>

class QCheckBox;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vx::ircal {

class frmRaport : public QWidget {
    Q_OBJECT

public:
    // The one instance; the first access loads it (all boxes ticked, chart
    // drawn). Closing the window unloads it.
    static frmRaport* Forma();
    // The loaded instance, or nullptr.
    static frmRaport* Zaladowana();
    // A board window's calibration: the loaded chart with the boxes of `pola`
    // ticked, redrawn (nothing when none is loaded).
    static void OdswiezKalibracje(const QList<int>& pola = {});
    // The chart shown not modal and brought to the front; a chart loaded now
    // with no boxes given gets Check1(1) ticked. Over `nad` (a board window):
    // a dialog window of the window holding it (core::PokazPrzedOknem), so it
    // stays above the board window and the main window, and the question that
    // follows stands in front of it.
    static void PokazKalibracje(const QList<int>& pola = {}, QWidget* nad = nullptr);

    ~frmRaport() override;

    // Rebuilds the whole chart from the model and the six boxes.
    void WypelnijWykres();

    // Check1(1)..Check1(6); setting a box to a new value redraws.
    QCheckBox* Check1(int indeks) const;
    QChart* Wykres() const { return m_wykres; }
    const DaneWykresu& Dane() const { return m_dane; }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    explicit frmRaport(QWidget* rodzic = nullptr);
    void UstawTekstyJezyka();
    void ZapiszPolozenie() const;

    std::array<QCheckBox*, kLiczbaSerii> m_pola{};
    QLabel* m_naglowek = nullptr;
    QLabel* m_data = nullptr;
    QChart* m_wykres = nullptr;
    QChartView* m_widok = nullptr;
    std::array<QGroupBox*, 3> m_ramki{};
    QPushButton* m_zamknij = nullptr;
    DaneWykresu m_dane;
};

} // namespace vx::ircal
