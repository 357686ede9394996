#include <cstdio>

// Program entry; the application and its frame are not built yet.
int main() {
    std::fputs("vexmoor: the program's start-up is not built yet\n", stderr);
    return 1;
}
