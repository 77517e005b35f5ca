// Work done in a child process of its own, for a library that may abort
// (an assertion of its own), overflow the stack or take too long on a
// hostile input: whatever the child does, this process goes on and says so.
#pragma once

#include <functional>
#include <string>

// Runs work in a forked child and gives back the bytes it returned. Returns
// false with one line in error when the child died by a signal, did not
// finish within seconds (it is killed), or could not be started. work must
// touch nothing but memory: the child ends without running destructors or
// exit handlers.
bool RunIsolated(const std::function<std::string()>& work, int seconds, std::string& result,
                 std::string& error);
