// Preloaded into the game by the end-to-end tests of a sanitized build. The graphics driver unloads
// its libraries at exit, before the leak checker runs; the checker can then no longer tell whose
// frames its findings hold, and the suppressions for the system's libraries stop matching. With this
// dlclose every library stays loaded until the process ends, as the checker needs.

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
