// Exported plainly so tests can find the symbols by name.
extern "C" int vendra_testlib_answer()
{
    return 42;
}

extern "C" int vendra_testlib_add(int a, int b)
{
    return a + b;
}
