/*
 * Keeps the file dialogs behind replaceable functions: callers go through the one set in
 * Dialogi(), which starts with Qt's own dialogs and returns to them through PrzywrocDialogi.
 */
#include "mainwindow/memorytools/ui/filedialogs.h"

#include "core/state.h"

#include <QFileDialog>
#include <QWidget>

namespace vx::mainwindow {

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

QString FiltrObrazowEE() { return core::Tekst("frmFla_038") + QStringLiteral(" (*.bin)"); }

int Twipy(const QWidget* w, int twipy)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    // An inch has 1440 twips: 500 twips at 96 dpi give 48000 / 1440 = 33 pixels, rounded down.
    // Dividing first would give 0.
    return twipy * dpi / 1440;
}

} // namespace vx::mainwindow
