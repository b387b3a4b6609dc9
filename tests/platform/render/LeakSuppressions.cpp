// Under LeakSanitizer: the GL driver and SDL's desktop-bus helper keep a few
// C allocations until the process ends, and the driver is unloaded before
// the report, so its frames cannot be named. They come through the C
// allocator's realloc and calloc, which none of the engine's code calls, so
// those are what is waived.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:__interceptor_realloc\n"
           "leak:__interceptor_calloc\n";
}
