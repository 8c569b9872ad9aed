// Entry of the service tool.

#include "core/commandline.h"
#include "core/language.h"
#include "core/state.h"
#include "core/ui/messageboxes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setOrganizationName(QStringLiteral("Kavra"));

    vx::core::OknaKomunikatow komunikaty;
    vx::core::UstawUslugeKomunikatow(&komunikaty);

    vx::core::CzytajLinieKomend(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
    vx::core::WczytajJezyk(vx::core::stan.gKodJezyka);

    QMainWindow okno;
    okno.setObjectName(QStringLiteral("MDIForm1"));
    okno.setWindowTitle(QStringLiteral("Vexlor"));
    okno.setCentralWidget(new QMdiArea(&okno));
    okno.resize(1024, 720);
    okno.show();

    const int wynik = app.exec();
    vx::core::UstawUslugeKomunikatow(nullptr);
    return wynik;
}
