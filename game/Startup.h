#pragma once

// The game program: start-up, the message loop and shut-down, in the order the game relies on.
// Returns the program's exit status.
int KvelorMain(int argc, char** argv);
