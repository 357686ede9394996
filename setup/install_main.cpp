#include <cstdio>

// Setup program entry; its sequence is not built yet.
int main() {
    std::fputs("install: the setup program is not built yet\n", stderr);
    return 1;
}
