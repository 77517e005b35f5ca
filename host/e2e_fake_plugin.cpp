// A module that looks like a plug-in but lacks four of the five exports, for
// the host's loading tests.
extern "C" __attribute__((visibility("default"))) void* CreateExtensionObject() { return nullptr; }
