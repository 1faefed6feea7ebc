// SPDX-License-Identifier: MIT
// Appends CLOCK_MONOTONIC at its start, in nanoseconds, to the file named by
// its first argument: the moment a launched program began to run.
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <time.h>

int main(int argc, char** argv)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc < 2)
        return 2;
    FILE* file = fopen(argv[1], "a");
    if (file == NULL)
        return 1;
    fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    return fclose(file) == 0 ? 0 : 1;
}
