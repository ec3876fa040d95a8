#include "app/Program.h"

#include <cstdio>

namespace cab::app {
int RunProgram(int, char**) {
    std::puts("Cabinora");
    return 0;
}
}  // namespace cab::app
