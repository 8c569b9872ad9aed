#pragma once
// frmDebugRX: the transmission trace window. While it is loaded the trace is
// on (gSledzenie) and the transport hands every frame and reply to the trace
// (link/trace.h), whose text the live pane shows; two snapshot panes keep
// copies of it.

#include <QWidget>

#include <array>

class QCloseEvent;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QTimer;

namespace vx::link {

class frmDebugRX : public QWidget {
    Q_OBJECT

public:
    // Widths of the two forms, in pixels.
    static constexpr int kSzerokoscWaska = 166;
    static constexpr int kSzerokoscSzeroka = 486;

    // The one instance; the first access loads it (tracing starts). `rodzic`
    // only keeps the window's lifetime tied to the main window; it stays a
    // separate window. `tikMs`: length of the idle tick.
    static frmDebugRX* Forma(QWidget* rodzic = nullptr, int tikMs = 100);
    // The loaded instance, or nullptr.
    static frmDebugRX* Zaladowana();
    // Loads it when needed and shows it in front (the trace command).
    static frmDebugRX* Pokaz(QWidget* rodzic = nullptr);

    ~frmDebugRX() override;

    // Width toggle (Command2): wide shows the snapshot panes beside the live one.
    void WiecejMniej();
    bool Szeroka() const { return m_szeroka; }

    // Panes 0 (live), 1 and 2 (snapshots); buttons as on the window.
    QPlainTextEdit* txtDebug(int k) const { return m_panele.at(k); }
    QPushButton* Command1(int k) const { return m_wyczysc.at(k); }
    QPushButton* Command2() const { return m_wiecej; }
    QPushButton* Command3(int k) const { return m_migawka.at(k); }
    QGroupBox* Frame(int k) const { return m_ramki.at(k); }

protected:
    void closeEvent(QCloseEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    frmDebugRX(QWidget* rodzic, int tikMs);
    void Wyladuj();
    void PokazSledzenie();

    std::array<QGroupBox*, 3> m_ramki{};
    std::array<QPlainTextEdit*, 3> m_panele{};
    std::array<QPushButton*, 3> m_wyczysc{};
    std::array<QPushButton*, 2> m_migawka{};
    QPushButton* m_wiecej = nullptr;
    QTimer* m_zegar = nullptr;
    bool m_szeroka = true;
    bool m_zaladowana = false;
};

} // namespace vx::link
