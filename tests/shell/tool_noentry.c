/* A library without the Tools entry point. */
int fx_not_a_tool(void)
{
    return 1;
}
