#include "core/ui/namedcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QWidget>

namespace vx::core {

QWidget* OknoONazwie(const QString& nazwa)
{
    if (nazwa.isEmpty())
        return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const bool okno = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (okno && w->objectName() == nazwa)
            return w;
    }
    return nullptr;
}

std::optional<QString> TekstKontrolki(const QObject* okno, const QString& nazwa)
{
    if (!okno)
        return std::nullopt;
    const QObject* k = okno->findChild<QObject*>(nazwa);
    if (auto* pole = qobject_cast<const QLineEdit*>(k))
        return pole->text();
    if (auto* etykieta = qobject_cast<const QLabel*>(k))
        return etykieta->text();
    if (auto* przycisk = qobject_cast<const QAbstractButton*>(k))
        return przycisk->text();
    if (auto* ramka = qobject_cast<const QGroupBox*>(k))
        return ramka->title();
    return std::nullopt;
}

bool UstawTekstKontrolki(QObject* okno, const QString& nazwa, const QString& tekst)
{
    if (!okno)
        return false;
    QObject* k = okno->findChild<QObject*>(nazwa);
    if (auto* pole = qobject_cast<QLineEdit*>(k))
        pole->setText(tekst);
    else if (auto* etykieta = qobject_cast<QLabel*>(k))
        etykieta->setText(tekst);
    else if (auto* przycisk = qobject_cast<QAbstractButton*>(k))
        przycisk->setText(tekst);
    else if (auto* ramka = qobject_cast<QGroupBox*>(k))
        ramka->setTitle(tekst);
    else
        return false;
    return true;
}

} // namespace vx::core
