/*
 * Holds one shared, replaceable pair of file dialog functions, and converts between twips and
 * pixels with the widget's horizontal resolution, or 96 dpi without a widget.
 */
#include "core/ui/filedialogs.h"

#include <QFileDialog>
#include <QWidget>

namespace vx::core {

namespace {
DialogiPlikow Systemowe()
{
    DialogiPlikow d;
    d.otworz = [](QWidget* rodzic, const QString& tytul, const QString& proponowany, const QString& filtr) {
        return QFileDialog::getOpenFileName(rodzic, tytul, proponowany, filtr);
    };
    d.zapisz = [](QWidget* rodzic, const QString& tytul, const QString& katalog, const QString& filtr) {
        return QFileDialog::getSaveFileName(rodzic, tytul, katalog, filtr);
    };
    return d;
}
} // namespace

DialogiPlikow& Dialogi()
{
    static DialogiPlikow dialogi = Systemowe();
    return dialogi;
}

void PrzywrocDialogi() { Dialogi() = Systemowe(); }

int Twipy(const QWidget* w, int twipy)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    // Multiplied first, since the division drops the fraction: 100 twips at 96 dpi give 9600 /
    // 1440 = 6 pixels.
    return twipy * dpi / 1440;
}

int TwipyZPikseli(const QWidget* w, int piksele)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    // The fallback of 15 twips a pixel equals 1440 / 96 and avoids dividing by zero.
    return dpi > 0 ? piksele * 1440 / dpi : piksele * 15;
}

} // namespace vx::core
