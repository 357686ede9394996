#include <cstdio>

// Removal program entry; its sequence is not built yet.
int main() {
    std::fputs("uninst: the removal program is not built yet\n", stderr);
    return 1;
}
