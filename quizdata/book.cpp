#include "quizdata/gameclasses.h"
