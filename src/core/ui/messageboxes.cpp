#include "core/ui/messageboxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QInputDialog>
#include <QMessageBox>

namespace vx::core {

namespace {
QMessageBox::StandardButtons Przyciski_(Przyciski p)
{
    switch (p) {
    case Przyciski::OK:
        return QMessageBox::Ok;
    case Przyciski::OKAnuluj:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Przyciski::PrzerwijPonowIgnoruj:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Przyciski::TakNieAnuluj:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Przyciski::TakNie:
        return QMessageBox::Yes | QMessageBox::No;
    case Przyciski::PonowAnuluj:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon Ikona_(Ikona i)
{
    switch (i) {
    case Ikona::Brak:
        return QMessageBox::NoIcon;
    case Ikona::Krytyczna:
        return QMessageBox::Critical;
    case Ikona::Pytanie:
        return QMessageBox::Question;
    case Ikona::Wykrzyknik:
        return QMessageBox::Warning;
    case Ikona::Informacja:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

Odpowiedz Odpowiedz_(int przycisk, Przyciski p)
{
    switch (przycisk) {
    case QMessageBox::Ok:
        return Odpowiedz::OK;
    case QMessageBox::Cancel:
        return Odpowiedz::Anuluj;
    case QMessageBox::Abort:
        return Odpowiedz::Przerwij;
    case QMessageBox::Retry:
        return Odpowiedz::Ponow;
    case QMessageBox::Ignore:
        return Odpowiedz::Ignoruj;
    case QMessageBox::Yes:
        return Odpowiedz::Tak;
    case QMessageBox::No:
        return Odpowiedz::Nie;
    default:
        return PierwszyPrzycisk(p);
    }
}
} // namespace

std::unique_ptr<QMessageBox> OknoKomunikatu(const Komunikat& k, QWidget* rodzic)
{
    auto box = std::make_unique<QMessageBox>(Ikona_(k.ikona), k.tytul.isEmpty() ? QApplication::applicationName() : k.tytul,
                                             k.tekst, Przyciski_(k.przyciski), rodzic);
    // The title bar holds the title in a bold face beside the window's
    // icon and buttons.
    QFont pogrubiona = box->font();
    pogrubiona.setBold(true);
    const int tytul = QFontMetrics(pogrubiona).horizontalAdvance(box->windowTitle()) + 140;
    if (auto* siatka = qobject_cast<QGridLayout*>(box->layout()))
        siatka->addItem(new QSpacerItem(tytul, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), siatka->rowCount(), 0, 1,
                        siatka->columnCount());
    return box;
}

Odpowiedz OknaKomunikatow::pokaz(const Komunikat& k)
{
    const auto box = OknoKomunikatu(k, QApplication::activeWindow());
    return Odpowiedz_(box->exec(), k.przyciski);
}

QString OknaKomunikatow::zapytaj(const Zapytanie& z)
{
    bool ok = false;
    const QString tekst =
        QInputDialog::getText(QApplication::activeWindow(), z.tytul.isEmpty() ? QApplication::applicationName() : z.tytul,
                              z.tekst, QLineEdit::Normal, z.domyslna, &ok);
    return ok ? tekst : QString();
}

} // namespace vx::core
