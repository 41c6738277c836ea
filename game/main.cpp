// The game program; its whole run lives in the game library, so benchmarks can run it as it is.

#include "game/Startup.h"

int main(int argc, char** argv)
{
    return KvelorMain(argc, argv);
}
