#include <cstdio>

int main()
{
    std::fputs("brisma-backend: the reference backend is not built yet.\n", stderr);
    return 1;
}
