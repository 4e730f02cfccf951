#include <cstdio>

int main() {
    std::puts("Kestrel Trucks: running headless (the windowed runtime is not built yet).");
    return 0;
}
