// Load and unload of the plug-in module. Resources are found through the
// module's own table (platform/resources.h), so there is no resource chain to
// register with the host: loading cannot fail on that account.
