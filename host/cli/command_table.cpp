// The table of the host's commands, in the order "lumora --help" lists
// them. Each row is defined beside its handler, in host/cli/cmd_NAME.cpp.
#include "host/cli/command.h"

extern const Command kInfoCommand, kNewCommand, kShowCommand, kSetCommand, kTrackCommand,
    kIconCommand, kIconsCommand, kPageCommand, kPublishCommand, kPreviewCommand, kEditCommand,
    kHelpCommand, kCompletionCommand, kVersionCommand;

namespace {

constexpr const Command* kCommandTable[] = {
    &kInfoCommand, &kNewCommand,        &kShowCommand, &kSetCommand,     &kTrackCommand,
    &kIconCommand, &kIconsCommand,      &kPageCommand, &kPublishCommand, &kPreviewCommand,
    &kEditCommand, &kCompletionCommand, &kHelpCommand, &kVersionCommand,
};

}  // namespace

std::span<const Command* const> Commands() { return kCommandTable; }
