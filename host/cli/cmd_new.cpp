// lumora new: a project with one new player object.
#include <cstdio>
#include <filesystem>

#include "host/cli/command.h"
#include "host/project/project_file.h"
#include "host/project/project_lock.h"
#include "host/text/options.h"

namespace {

// The help text of kNewCommand spells this id out as lumora1, so a change here has to be made
// there too.
constexpr const char16_t* kFirstElementId = u"lumora1";
constexpr int kFirstObjectId = 1;

constexpr OptionSpec kOptions[] = {{"force", OptionKind::kFlag}, {"empty", OptionKind::kFlag}};

// Checks run from cheapest to most binding: arguments, folder, lock, existing file. The object is
// then built in memory, and WriteProjectFile comes last, so a refusal on the way returns before
// the project is written.
int RunNew(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 1) return UsageError(context, "expects one PROJECT file");
  const std::string& path = parsed.positional[0];

  std::error_code ec;
  // The error_code overload does not throw, and a path that does not exist yet gives false and
  // goes on. Even --force does not get past this check.
  if (std::filesystem::is_directory(path, ec)) return Fail(kExitBadInput, path + " is a folder");
  // Held until the file is written, so that no other command's save of the
  // same project falls between the check below and this one's.
  ProjectLock lock;
  if (!lock.Acquire(path, error)) return Fail(kExitBadInput, error);
  // --force lifts this refusal alone; the folder check and the lock above still apply.
  if (std::filesystem::exists(path, ec) && !parsed.Has("force")) {
    return Fail(kExitBadInput, path + " already exists (use --force to replace it)");
  }

  ObjectPtr object = context.plugin.NewObject();
  if (!object) return Fail(kExitBadInput, "the plug-in could not create an object");
  object->SetID(kFirstObjectId);
  // Done before StoreObject, so the stored record and the track count printed at the end agree: 0
  // with --empty.
  if (parsed.Has("empty")) object->tracks.RemoveAll();

  Project project;
  project.page = DefaultProjectPage();
  project.objects.push_back({kFirstElementId, Plugin::StoreObject(*object)});
  // The lock makes every temporary file of an earlier save abandoned.
  if (std::string lost = lock.Lost(); !lost.empty()) {
    // Asked before RemoveAbandonedSaves, because without the lock a temporary file may belong to a
    // save that is still running.
    return Fail(kExitBadInput, "not writing " + path + ": " + lost);
  }
  RemoveAbandonedSaves(path);
  // The lock can still be lost after the check above, so the question goes along into
  // WriteProjectFile. True lets the write go on; false stops it, with the reason in why. It holds
  // lock and path by reference, so both must outlive the call.
  const BeforeReplacing still_locked = [&lock, &path](std::string& why) {
    const std::string lost = lock.Lost();
    if (!lost.empty()) why = "not writing " + path + ": " + lost;
    return lost.empty();
  };
  if (!WriteProjectFile(path, project, error, still_locked)) return Fail(kExitBadInput, error);
  std::printf("created %s with player object %s (%d tracks)\n", path.c_str(),
              CString(kFirstElementId).ToUtf8().c_str(), object->tracks.GetSize());
  return kExitOk;
}

}  // namespace

// A const at namespace scope is local to its file in C++; extern makes this one visible to the
// rest of the program.
extern const Command kNewCommand{
    .name = "new",
    .summary = "create a project holding one new player object",
    .arguments = "PROJECT",
    .options = kOptions,
    .help =
        "usage: lumora new PROJECT [--empty] [--force]\n"
        "\n"
        "Writes a new project file: a page titled \"Lumora demo\" with breakpoints\n"
        "768 and 480, publish rules for scripts, audio and images, and one player\n"
        "object with element id lumora1 in its default state, with five sample\n"
        "tracks (publish warns while the playlist holds only those).\n"
        "\n"
        "  --empty   start with an empty playlist, for your own tracks\n"
        "  --force   replace PROJECT when it exists\n",
    .handler = RunNew,
};
