#pragma once
// frmKalendarz: the modal day picker of the flow report. A click on a day
// that has emission data (listed in gListaDniEmisji) stores it in
// gDataKalendarza as eight digits and closes; closing without a choice
// leaves gDataKalendarza as it was, or the first listed day when it is empty.

#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "core/utils.h"

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace vx::core {


class frmKalendarz : public QDialog {
    Q_OBJECT

public:
    // Loads the picker: no day chosen yet, the calendar on the day of
    // gDataKalendarza (today when it holds none).
    explicit frmKalendarz(QWidget* rodzic = nullptr);

    // Shows the picker modally, its top-left corner at `lewyGorny` when
    // given. True when a day with data was chosen.
    static bool Pokaz(QWidget* rodzic = nullptr, std::optional<QPoint> lewyGorny = std::nullopt);

    // Event handlers.
    void MonthView1_DateClick(const QDate& dzien);
    void Command1_Click(); // Cancel

    bool DzienWybrany = false;

    QCalendarWidget* MonthView1() const { return m_kalendarz; }
    QPushButton* Command1() const { return m_anuluj; }

    // Unload rule for every way of closing.
    void done(int wynik) override;

private:
    QCalendarWidget* m_kalendarz = nullptr;
    QPushButton* m_anuluj = nullptr;
};

} // namespace vx::core
