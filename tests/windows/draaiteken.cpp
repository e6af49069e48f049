// Stands in for a running meter in the installer's test: holds what a running
// meter holds (Procesteken) until its standard input closes. Prints one line
// once it holds it.
#include <cstdio>

#include "app/procesteken.h"

int main()
{
    const Procesteken teken;
    std::puts("houdt");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}
