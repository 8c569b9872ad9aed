#pragma once
// A window at work for the length of a scope: its busy flag raised (its close
// and its commands check it) and the window disabled. Both come back to what
// they were, so scopes may nest.

#include <QWidget>

namespace vx::mainwindow {

class PracaOkna {
public:
    PracaOkna(QWidget* okno, bool& trwa) : m_okno(okno), m_trwa(trwa), m_trwalo(trwa), m_wlaczone(okno->isEnabled())
    {
        m_trwa = true;
        m_okno->setEnabled(false);
    }
    ~PracaOkna()
    {
        m_trwa = m_trwalo;
        m_okno->setEnabled(m_wlaczone);
    }
    PracaOkna(const PracaOkna&) = delete;
    PracaOkna& operator=(const PracaOkna&) = delete;

private:
    QWidget* m_okno;
    bool& m_trwa;
    bool m_trwalo;
    bool m_wlaczone;
};

} // namespace vx::mainwindow
