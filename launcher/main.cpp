// The launcher: shows the start screen and opens the game program of its own folder.

#include "launcher/Form1Unit.h"
#include "media/icon/programicon.h"
#include "ui/application/application.h"
#include "ui/application/windowsystem.h"

int main(int argc, char** argv)
{
    if (!ui::PrepareWindowSystem("launcher")) {
        return 1;
    }
    ui::TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Квелор"));
    QApplication::setWindowIcon(media::ProgramIcon());
    TForm1 form;
    Form1 = &form;
    form.show();
    return app.exec();
}
