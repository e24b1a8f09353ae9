/* A Tools plug-in for the tests: its entry point leaves a mark file named by FX_TOOL_MARK. */
#include <stdio.h>
#include <stdlib.h>

void QUORVV4(void)
{
    const char *mark = getenv("FX_TOOL_MARK");
    if (mark) {
        FILE *f = fopen(mark, "w");
        if (f) {
            fputs("ran", f);
            fclose(f);
        }
    }
}
