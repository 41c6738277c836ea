// The game's own start-up, unchanged, reporting the first paint of its intro screen.

#include "first_paint_probe.h"
#include "game/Startup.h"

namespace {

void InstallProbe()
{
    bench::InstallFirstPaintProbe("IntroForm");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

int main(int argc, char** argv)
{
    return KvelorMain(argc, argv);
}
