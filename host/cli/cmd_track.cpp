// lumora track: the playlist of a player object.
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/cli/project_json.h"
#include "host/cli/project_session.h"
#include "host/library/cover_store.h"
#include "host/library/playlist.h"
#include "host/library/track_import.h"
#include "host/project/project_paths.h"
#include "host/text/closest_names.h"
#include "host/text/json.h"
#include "host/text/options.h"
#include "host/text/text_args.h"

namespace {

// The options of the track fields, in the order of kTrackFieldNames.
constexpr OptionSpec kFieldOptions[] = {
    {.name = "media", .kind = OptionKind::kValue, .value = OptionValue::kFile},
    {"title", OptionKind::kValue},
    {"artist", OptionKind::kValue},
    {.name = "cover", .kind = OptionKind::kValue, .value = OptionValue::kFile},
    {"genre", OptionKind::kValue}};
// One-element arrays rather than plain constants, because a row of kActions holds its options as a
// span while kOptions copies the element by index.
constexpr OptionSpec kAllOption[] = {{"all", OptionKind::kFlag}};
constexpr OptionSpec kImportOptions[] = {{"keep-missing", OptionKind::kFlag},
                                         {"allow-duplicates", OptionKind::kFlag}};
constexpr OptionSpec kToOption[] = {{"to", OptionKind::kValue, "a track number"}};
constexpr OptionSpec kJsonOption[] = {{"json", OptionKind::kFlag}};
// What the parser accepts for the command as a whole, whichever action is named; RunTrack then
// refuses an option the chosen action does not list. A new option therefore has to stand both here
// and in the action's own array. "object" stands here alone, and RunTrack has no check for it.
constexpr OptionSpec kOptions[] = {kFieldOptions[0],
                                   kFieldOptions[1],
                                   kFieldOptions[2],
                                   kFieldOptions[3],
                                   kFieldOptions[4],
                                   kAllOption[0],
                                   kImportOptions[0],
                                   kImportOptions[1],
                                   kToOption[0],
                                   kJsonOption[0],
                                   {"object", OptionKind::kValue}};

// Reads the track field options into fields; true when any was given.
// Returns false with a message for a "|" (it would split the entry) or text
// that is not UTF-8.
bool ReadFieldOptions(const ParsedArgs& parsed, TrackFields& fields, bool& any,
                      std::string& error) {
  // Paired by index with kTrackFieldNames in the loop below, so the two orders must agree, or a
  // value would land in another field.
  CString* targets[] = {&fields.media, &fields.title, &fields.artist, &fields.cover, &fields.genre};
  any = false;
  for (int i = 0; i < 5; ++i) {
    // Null means the option was not given. An empty value is a given one: --title "" sets the
    // title to empty and still counts for any.
    const std::string* value = parsed.Get(kTrackFieldNames[i]);
    if (!value) continue;
    if (value->find('|') != std::string::npos) {
      error = std::string("--") + kTrackFieldNames[i] +
              " must not contain '|': it separates the fields of a track";
      return false;
    }
    // On failure the fields read before this one stay filled in, so a caller has to drop fields
    // when false comes back; the three callers return the usage error at once.
    if (!TextFromArgument(*value, *targets[i])) {
      error = std::string("--") + kTrackFieldNames[i] + " is not valid UTF-8";
      return false;
    }
    any = true;
  }
  return true;
}

// A track number from 1 to count: kExitOk, kExitUsage for text that is no
// number, or kExitBadInput for a number the playlist does not have.
int ParseTrackNumber(const std::string& text, int count, int& index, std::string& error) {
  // index is written on success alone and counts from 0: with count 3 the text "3" gives index 2,
  // while "0" and "4" give kExitBadInput and leave index as it was.
  int n = 0;
  if (!ParseWholeInt(CString::FromUtf8(text), n)) {
    error = "'" + text + "' is not a track number";
    return kExitUsage;
  }
  // With count 0 no number passes this test, so the empty playlist gets a message of its own
  // instead of "has 0 tracks".
  if (n < 1 || n > count) {
    error = count == 0 ? "the playlist is empty"
                       : "no track " + text + " (the playlist has " + std::to_string(count) +
                             (count == 1 ? " track)" : " tracks)");
    return kExitBadInput;
  }
  index = n - 1;
  return kExitOk;
}

// Reports and nothing more: the exit status and the track stay as they are, so a path to a file
// that will exist later can be stored. An empty warning text means there is nothing to say about
// that field.
void WarnMissingFiles(const std::string& project, const TrackFields& track) {
  // The pairs hold pointers, so the loop looks at the track's own strings without copying them.
  for (auto [field, what] : {std::pair{&track.media, "media"}, std::pair{&track.cover, "cover"}}) {
    std::string warning = MissingFileWarning(project, field->ToUtf8(), what);
    if (!warning.empty()) std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
  }
}

// A progress line for imports large enough to be waited for, and only on a
// terminal: a log or a pipe gets the summary alone.
ImportProgress TerminalProgress() {
  // A null callback stands for no progress at all. The test is on standard error because the
  // progress line goes there, so redirecting standard output does not silence it.
  if (!isatty(fileno(stderr))) return nullptr;
  // mutable lets the callback keep last from one call to the next; that is how it knows which
  // percentage it printed before.
  return [last = size_t(0)](size_t done, size_t total) mutable {
    constexpr size_t kWorthShowing = 50;
    if (total < kWorthShowing) return;
    // Whole-number division: 7 of 200 files gives 3. total is at least 50 here, so it cannot be
    // zero.
    size_t percent = done * 100 / total;
    // Limits the output to one line per percentage step. With 200 files the first call gives 0,
    // equal to the initial last, and prints nothing; the second gives 1 and prints. The final call
    // passes in any case, since it has to end the line.
    if (done != total && percent == last) return;
    last = percent;
    // The carriage return writes over the previous progress text, and the newline comes with the
    // last file so that later messages start on a fresh line.
    std::fprintf(stderr, "\rimporting: read %zu of %zu files (%zu%%)%s", done, total, percent,
                 done == total ? "\n" : "");
    std::fflush(stderr);
  };
}

// What an action is run on: the project, the arguments after the action
// word and the player object chosen with --object.
struct TrackArgs {
  // Needs two positional arguments, the project and the action word; with fewer, begin() + 2 would
  // lie past the end. RunTrack checks this before an action runs.
  explicit TrackArgs(const ParsedArgs& parsed)
      : path(parsed.positional[0]),
        rest(parsed.positional.begin() + 2, parsed.positional.end()),
        element(parsed.Get("object") ? *parsed.Get("object") : "") {}
  // Refers into the ParsedArgs it was built from, so that must outlive this object; the other two
  // members are copies.
  const std::string& path;
  std::vector<std::string> rest;
  // Empty when --object is not given, which the help describes as the first player object.
  std::string element;
};

// Imports inputs into the playlist as import does; add takes its files
// through here too, with the track fields given replacing what the tags
// say. Prints the summary and returns the status.
int ImportInto(CommandContext& context, const ParsedArgs& parsed, ImportOptions options,
               const TrackFields* given) {
  // Opens the session first, since the import needs the media already in the playlist, then adds
  // the new tracks in memory and saves once at the end. A return before Save leaves the project
  // file without the new tracks.
  const TrackArgs args(parsed);
  const std::string& path = args.path;
  std::string error;
  ProjectSession session;
  if (!session.Open(context.plugin, path, args.element, error)) return Fail(kExitBadInput, error);
  CStringArray& tracks = session.object().tracks;
  for (int i = 0; i < tracks.GetSize(); ++i) {
    // Lets ImportTracks tell which files the playlist already has. options is this function's own
    // copy, so the caller's stays as it was.
    options.existingMedia.push_back(TrackFields::FromLine(tracks[i]).media.ToUtf8());
  }
  ImportResult result;
  bool ok = ImportTracks(args.rest, path, TerminalProgress(), result, error, options);
  // Printed before the result is looked at, so that a failed import also says what was wrong with
  // the single files.
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
  }
  if (!ok) return Fail(kExitBadInput, error + "; nothing was added");
  for (TrackFields& track : result.tracks) {
    if (given) {
      // Has decides, not whether the text is empty, so --title "" blanks the title a tag supplied.
      // Media is not replaced here: each track keeps the file it was read from, and RunAdd refuses
      // --media together with files.
      if (parsed.Has("title")) track.title = given->title;
      if (parsed.Has("artist")) track.artist = given->artist;
      if (parsed.Has("cover")) track.cover = given->cover;
      if (parsed.Has("genre")) track.genre = given->genre;
    }
    tracks.Add(track.ToLine());
  }
  // Nothing new: the project stays untouched.
  if (!result.tracks.empty() && !session.Save(error)) {
    // The covers are already on disk when the save fails. Without this they would stay behind with
    // no track in the project naming them.
    RemoveWrittenCovers(result);
    return Fail(kExitBadInput, error + "; nothing was added");
  }
  // given also tells the two commands apart: it is null for import and set for add. A full summary
  // reads "imported 3 tracks, skipped 1 file, skipped 2 already in the playlist; the playlist has
  // 8 tracks".
  std::printf("%s %zu %s", given ? "added" : "imported", result.tracks.size(),
              result.tracks.size() == 1 ? "track" : "tracks");
  if (result.skipped)
    std::printf(", skipped %zu %s", result.skipped, result.skipped == 1 ? "file" : "files");
  if (result.duplicates) std::printf(", skipped %zu already in the playlist", result.duplicates);
  if (!result.coversWritten.empty()) {
    std::printf(", wrote %zu %s into %s", result.coversWritten.size(),
                result.coversWritten.size() == 1 ? "cover" : "covers",
                (ProjectFolder(path) / kCoversFolder).generic_string().c_str());
  }
  std::printf("; the playlist has %d %s\n", tracks.GetSize(),
              tracks.GetSize() == 1 ? "track" : "tracks");
  return kExitOk;
}

// Passes null for the given fields, so the tracks keep what ImportTracks found for them.
int RunImport(CommandContext& context, const ParsedArgs& parsed) {
  ImportOptions options;
  options.keepMissing = parsed.Has("keep-missing");
  options.allowDuplicates = parsed.Has("allow-duplicates");
  return ImportInto(context, parsed, options, nullptr);
}

// Reads through a session as the changing actions do, but does not call Save.
int RunList(CommandContext& context, const ParsedArgs& parsed) {
  const TrackArgs args(parsed);
  std::string error;
  ProjectSession session;
  if (!session.Open(context.plugin, args.path, args.element, error)) {
    return Fail(kExitBadInput, error);
  }
  const CStringArray& tracks = session.object().tracks;
  if (!parsed.Has("json")) {
    PrintTracks(tracks, 0);
    return kExitOk;
  }
  // The tracks as 'show --json' writes them, with what they belong to.
  std::printf("{\n  \"file\": %s,\n  \"elementId\": %s,\n  \"tracks\": [",
              JsonQuote(args.path).c_str(), JsonQuote(session.entry().elementId.ToUtf8()).c_str());
  for (int t = 0; t < tracks.GetSize(); ++t) {
    // The comma goes before a track instead of after it, with none before the first, so the array
    // has no trailing comma, which JSON does not allow.
    std::printf("%s\n    %s", t ? "," : "", TrackJson(TrackFields::FromLine(tracks[t])).c_str());
  }
  // An empty playlist closes on the same line as "tracks": [].
  std::printf("%s]\n}\n", tracks.IsEmpty() ? "" : "\n  ");
  return kExitOk;
}

// A change of the playlist: kExitOk with what it did in message, or the
// status of a failure it reported.
using PlaylistChange = int (*)(const ParsedArgs& parsed, const TrackArgs& args,
                               const TrackFields& given, CStringArray& tracks,
                               std::string& message);

// The track fields given on the command line, read before the project is
// opened: kExitOk, or the status of a failure it reported.
using FieldsReader = int (*)(const CommandContext& context, const ParsedArgs& parsed,
                             TrackFields& given);

// The default reader of ChangePlaylist, for remove and move. They have no fields to read, as
// RunTrack has already refused field options for them.
int NoFields(const CommandContext&, const ParsedArgs&, TrackFields&) { return kExitOk; }

int FieldsOfNewTrack(const CommandContext& context, const ParsedArgs& parsed, TrackFields& given) {
  std::string error;
  bool any_field = false;
  if (!ReadFieldOptions(parsed, given, any_field, error)) return Fail(kExitUsage, error);
  // Covers both a missing --media and --media with an empty value, as either leaves the field
  // empty. any_field is not consulted, since a title without media is no track.
  if (given.media.IsEmpty()) {
    return UsageError(context, "track add needs media files or --media with a file or URL");
  }
  return kExitOk;
}

int FieldsToChange(const CommandContext& context, const ParsedArgs& parsed, TrackFields& given) {
  std::string error;
  bool any_field = false;
  if (!ReadFieldOptions(parsed, given, any_field, error)) return Fail(kExitUsage, error);
  // An empty --media would count as a given field and pass the next check, so it is refused here,
  // before the project is opened. Other fields may be emptied this way.
  if (parsed.Has("media") && given.media.IsEmpty()) {
    return Fail(kExitUsage, "a track needs a media file or URL");
  }
  if (!any_field) {
    return UsageError(context,
                      "track edit needs at least one of --media, --title, --artist, "
                      "--cover, --genre");
  }
  return kExitOk;
}

// Reads the fields, opens the session, changes the playlist and saves it.
template <PlaylistChange change, FieldsReader readFields = NoFields>
int ChangePlaylist(CommandContext& context, const ParsedArgs& parsed) {
  // The change and the reader are template arguments, so each instantiation is a plain function
  // that fits CommandAction::run, which is a bare function pointer and cannot carry state.
  const TrackArgs args(parsed);
  TrackFields given;
  // Comes before Open so that a mistake on the command line is reported without opening the
  // project.
  if (int status = readFields(context, parsed, given); status != kExitOk) return status;
  std::string error;
  ProjectSession session;
  if (!session.Open(context.plugin, args.path, args.element, error)) {
    return Fail(kExitBadInput, error);
  }
  // A reference into the session's object: what change does to this list is what Save writes.
  CStringArray& tracks = session.object().tracks;
  std::string message;
  // A change that fails has reported why itself. Returning before Save keeps a half-made change
  // out of the project file.
  if (int status = change(parsed, args, given, tracks, message); status != kExitOk) return status;
  if (!session.Save(error)) return Fail(kExitBadInput, error);
  // The message waits until the save has succeeded, so no change is announced that was not stored.
  std::printf("%s; the playlist has %d %s\n", message.c_str(), tracks.GetSize(),
              tracks.GetSize() == 1 ? "track" : "tracks");
  return kExitOk;
}

// FieldsOfNewTrack has made sure that given has media. The new track goes to the end, so the size
// after Add is its number: 5 when there were 4.
int AddTrack(const ParsedArgs&, const TrackArgs& args, const TrackFields& given,
             CStringArray& tracks, std::string& message) {
  tracks.Add(given.ToLine());
  WarnMissingFiles(args.path, given);
  message = "added track " + std::to_string(tracks.GetSize());
  return kExitOk;
}

int EditTrack(const ParsedArgs& parsed, const TrackArgs& args, const TrackFields& given,
              CStringArray& tracks, std::string& message) {
  std::string error;
  int index;
  // A status other than kExitOk is nonzero and so true here. rest[0] exists because OneArgument
  // passed before the action ran.
  if (int status = ParseTrackNumber(args.rest[0], tracks.GetSize(), index, error)) {
    return Fail(status, error);
  }
  // The stored line is taken apart, the given fields are replaced and the whole line is written
  // anew, so fields that were not given keep their values.
  TrackFields track = TrackFields::FromLine(tracks[index]);
  if (parsed.Has("media")) track.media = given.media;
  if (parsed.Has("title")) track.title = given.title;
  if (parsed.Has("artist")) track.artist = given.artist;
  if (parsed.Has("cover")) track.cover = given.cover;
  if (parsed.Has("genre")) track.genre = given.genre;
  // FieldsToChange has already refused an empty --media, so this catches a stored track that has
  // no media and is edited without supplying one, for example by --title alone.
  if (track.media.IsEmpty()) return Fail(kExitBadInput, "a track needs a media file or URL");
  tracks.SetAt(index, track.ToLine());
  WarnMissingFiles(args.path, track);
  message = "edited track " + args.rest[0];
  return kExitOk;
}

int RemoveTracks(const ParsedArgs& parsed, const TrackArgs& args, const TrackFields&,
                 CStringArray& tracks, std::string& message) {
  // Taken before anything is removed: the numbers typed refer to the playlist as it was, not as it
  // shrinks.
  const int count = tracks.GetSize();
  std::string error;
  std::vector<int> indexes;
  // On an empty playlist --all leaves indexes empty and the action succeeds with "removed 0
  // tracks", whereas a number would fail there.
  if (parsed.Has("all")) {
    for (int i = 0; i < count; ++i) indexes.push_back(i);
  }
  for (const std::string& text : args.rest) {
    int index;
    // The numbers are all checked before the first removal, so one wrong number removes nothing.
    if (int status = ParseTrackNumber(text, count, index, error)) return Fail(status, error);
    indexes.push_back(index);
  }
  // std::unique drops equal neighbours alone, hence the sort before it. "remove 3 1 3" gives
  // indexes 2, 0, 2, which become 0, 2 and count as two tracks.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  // From the highest index down, because RemoveAt shifts the later tracks by one. Removing 0 first
  // would turn index 2 into a different track.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) tracks.RemoveAt(*it);
  message =
      "removed " + std::to_string(indexes.size()) + (indexes.size() == 1 ? " track" : " tracks");
  return kExitOk;
}

// Two forms: --to takes the track out and puts it in elsewhere, while up and down swap it with its
// neighbour.
int MoveTrack(const ParsedArgs& parsed, const TrackArgs& args, const TrackFields&,
              CStringArray& tracks, std::string& message) {
  const int count = tracks.GetSize();
  std::string error;
  int index;
  if (int status = ParseTrackNumber(args.rest[0], count, index, error)) return Fail(status, error);
  if (const std::string* to = parsed.Get("to")) {
    int target;
    if (int status = ParseTrackNumber(*to, count, target, error)) {
      return Fail(status, "--to: " + error);
    }
    // Copied before RemoveAt, which discards the entry in the list.
    CString moved = tracks[index];
    tracks.RemoveAt(index);
    // target needs no correction for the removed track, as it names the final position. Moving
    // track 1 of A B C D to 3: index 0 goes, leaving B C D, and inserting at 2 gives B C A D. The
    // highest target, count - 1, equals the shortened size and so appends. A track moved to its
    // own position ends up where it was.
    tracks.InsertAt(target, moved);
    message = "moved track " + args.rest[0] + " to " + std::to_string(target + 1);
    return kExitOk;
  }
  // NumberAndWay has let through just "up" and "down" here, so whatever is not "up" is "down".
  int target = args.rest[1] == "up" ? index - 1 : index + 1;
  // The ends do not wrap around. In a playlist of one track, up gives -1 and is answered with
  // "first", down gives 1 and is answered with "last".
  if (target < 0 || target >= count) {
    return Fail(kExitBadInput,
                "track " + args.rest[0] + " is already the " + (target < 0 ? "first" : "last"));
  }
  CString moved = tracks[index];
  tracks.SetAt(index, tracks[target]);
  tracks.SetAt(target, moved);
  message = "moved track " + args.rest[0] + " to " + std::to_string(target + 1);
  return kExitOk;
}

// The checks named in kActions. rest is what follows the action word, so an action can index into
// args.rest as far as its check guarantees.
bool NoArguments(const ParsedArgs&, std::span<const std::string> rest) { return rest.empty(); }
// add accepts any number of arguments, none included, because RunAdd itself chooses between files
// and --media.
bool AnyArguments(const ParsedArgs&, std::span<const std::string>) { return true; }
bool SomeArguments(const ParsedArgs&, std::span<const std::string> rest) { return !rest.empty(); }
bool OneArgument(const ParsedArgs&, std::span<const std::string> rest) { return rest.size() == 1; }
// True when exactly one of the two is present: numbers without --all, or --all without numbers.
// Both together fail, and so does neither, so a bare "remove" does not empty the playlist.
bool NumbersOrAll(const ParsedArgs& parsed, std::span<const std::string> rest) {
  return parsed.Has("all") != !rest.empty();
}
bool NumberAndWay(const ParsedArgs& parsed, std::span<const std::string> rest) {
  // The target comes from the option, so the track number must stand alone: "move 2 up --to 5" is
  // refused.
  if (parsed.Has("to")) return rest.size() == 1;
  return rest.size() == 2 && (rest[1] == "up" || rest[1] == "down");
}

// add: media files as arguments, or one track by --media.
int RunAdd(CommandContext& context, const ParsedArgs& parsed) {
  // Two positional arguments are the project and the word add, so no files were named and the
  // track has to come from --media.
  if (parsed.positional.size() == 2)
    return ChangePlaylist<AddTrack, FieldsOfNewTrack>(context, parsed);
  // Files bring their own media, and ImportInto would pass over a --media value, so the
  // combination is refused instead of ignored.
  if (parsed.Has("media")) {
    return UsageError(context, "track add takes media files or --media, not both");
  }
  TrackFields given;
  bool any_field = false;
  std::string error;
  // The check for '|' and UTF-8 happens before the project is opened. any_field does not matter:
  // files may be added with no fields given.
  if (!ReadFieldOptions(parsed, given, any_field, error)) return Fail(kExitUsage, error);
  // What the user names is added even when the playlist has it.
  ImportOptions options;
  options.allowDuplicates = true;
  return ImportInto(context, parsed, options, &given);
}

// Every action takes --object.
constexpr CommandAction kActions[] = {
    {"list", "[--json]", kJsonOption, NoArguments, "track list takes no track number", RunList},
    {"add", "FILE... | --media M [--title T] [--artist A] [--cover C] [--genre G]", kFieldOptions,
     AnyArguments, "", RunAdd},
    {"import", "PATH... [--keep-missing] [--allow-duplicates]", kImportOptions, SomeArguments,
     "track import expects files, folders or playlists", RunImport},
    {"edit", "N [--media M] [--title T] [--artist A] [--cover C] [--genre G]", kFieldOptions,
     OneArgument, "track edit expects one track number", ChangePlaylist<EditTrack, FieldsToChange>},
    {"remove", "N... | --all", kAllOption, NumbersOrAll,
     "track remove expects track numbers or --all", ChangePlaylist<RemoveTracks>},
    {"move", "N up|down | N --to M", kToOption, NumberAndWay,
     "track move expects a track number and up, down or --to M", ChangePlaylist<MoveTrack>},
};

// Checks in a fixed order: parsing, the number of positionals, options against the action, the
// action's name, then its arguments. The actions rely on these having passed and do not repeat
// them.
int RunTrack(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  const auto& pos = parsed.positional;
  if (pos.size() < 2) {
    return UsageError(context, "expects PROJECT and list|add|import|edit|remove|move");
  }
  const std::string& name = pos[1];
  const CommandAction* action = FindAction(context.command, name);
  // An unknown action gets an empty span, so TakesOption says no and the option checks below need
  // no null test. A restricted option is then reported ahead of the unknown name.
  const std::span<const OptionSpec> options =
      action ? action->options : std::span<const OptionSpec>();
  for (const OptionSpec& field : kFieldOptions) {
    if (parsed.Has(field.name) && !TakesOption(options, field.name)) {
      return UsageError(context, "track " + name + " takes no track field options");
    }
  }
  if (parsed.Has("all") && !TakesOption(options, "all")) {
    return UsageError(context, "--all belongs to track remove");
  }
  if (parsed.Has("to") && !TakesOption(options, "to")) {
    return UsageError(context, "--to belongs to track move");
  }
  if (parsed.Has("json") && !TakesOption(options, "json")) {
    return UsageError(context, "--json belongs to track list");
  }
  for (const OptionSpec& option : kImportOptions) {
    if (parsed.Has(option.name) && !TakesOption(options, option.name)) {
      return UsageError(context, std::string("--") + option.name + " belongs to track import");
    }
  }
  // From here on action is not null, which the calls below need.
  if (!action) {
    std::vector<std::string> names;
    // The suggestion is drawn from this command's own actions, so a new row in kActions is offered
    // without a change here.
    for (const CommandAction& known : context.command.actions) names.push_back(known.name);
    std::string suggestion = DidYouMean(name, names);
    if (!suggestion.empty()) suggestion = "; " + suggestion;
    return UsageError(context, "unknown action '" + name + "'" + suggestion);
  }
  // subspan(2) needs at least two positionals, as checked above. It starts at the same place as
  // TrackArgs::rest, so what was checked is what the action reads.
  if (!action->argumentsFit(parsed, std::span(pos).subspan(2))) {
    return UsageError(context, action->argumentsError);
  }
  return action->run(context, parsed);
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern makes it
// visible to the table of commands. needsPlugin keeps its default of true, since the actions open
// the project through context.plugin.
extern const Command kTrackCommand{
    .name = "track",
    .summary = "list, add, import and edit the playlist",
    .arguments = "PROJECT ACTION",
    .options = kOptions,
    .actions = kActions,
    .help =
        "usage: lumora track PROJECT list [--json]\n"
        "       lumora track PROJECT add FILE... [--title T] [--artist A] [--cover C] [--genre G]\n"
        "       lumora track PROJECT add --media M [--title T] [--artist A] [--cover C] [--genre "
        "G]\n"
        "       lumora track PROJECT import PATH... [--keep-missing] [--allow-duplicates]\n"
        "       lumora track PROJECT edit N [--media M] [--title T] [--artist A] [--cover C]\n"
        "                                   [--genre G]\n"
        "       lumora track PROJECT remove N... | --all\n"
        "       lumora track PROJECT move N up|down\n"
        "       lumora track PROJECT move N --to M\n"
        "\n"
        "Tracks are numbered from 1 in play order. M and C are local files or URLs;\n"
        "a field must not contain '|', which separates the fields of a track. A\n"
        "relative path is relative to the project file's folder; add and edit store\n"
        "paths as given and warn about a local file that does not exist. add with\n"
        "FILEs reads each as import does (title, artist, genre and cover from its\n"
        "tags, the path stored relative to the project's folder) and adds it even\n"
        "when the playlist has it; --title and the other field options replace what\n"
        "the tags say. move --to puts track N at position M, the tracks between\n"
        "moving up or down by one. list --json prints the tracks as 'show --json'\n"
        "does, with the file and the object's element id.\n"
        "\n"
        "import adds a track for each audio file, each audio file found in a folder\n"
        "and its subfolders and each entry of an M3U or M3U8 playlist (relative to\n"
        "the playlist's folder; URLs stay URLs). A folder's files are ordered by\n"
        "album, disc, track number, then file name, so albums sharing a folder stay\n"
        "together; names compare by the collation of LC_ALL, LC_COLLATE or LANG\n"
        "(English's without one), numbers in them as numbers. Title, artist and\n"
        "genre come from the file's tags, the title else from the playlist's\n"
        "#EXTINF line or the file name; several artists are joined with \", \", and\n"
        "of several genres the first is the track's; a '|' in a tag becomes '/'.\n"
        "An embedded picture is written once into the covers folder beside the\n"
        "project, named by a hash of its bytes; a track without one takes the\n"
        "picture of another track of its album (same album tag, same folder), else\n"
        "cover.jpg, folder.jpg or cover.png from its folder. A tag longer than 1000\n"
        "characters is cut there, and a picture over 16 MB is not used, each with a\n"
        "warning. Files that are not audio, cannot be read or are no regular files\n"
        "(pipes, devices) are listed and skipped (pictures, playlists and text files\n"
        "met in a folder quietly), and so is a playlist entry that names no file. A\n"
        "file the playlist already has, however its path is written (another path\n"
        "or a link to the same file), is not added again; the summary counts them.\n"
        "PATHs are named from the current folder and stored relative to the\n"
        "project's folder (absolute ones stay absolute). When nothing can be\n"
        "imported, or the project cannot be saved, nothing is added.\n"
        "\n"
        "  --media M            add, edit: the track's media, a local file or a URL\n"
        "  --title T            add, edit: its title\n"
        "  --artist A           add, edit: its artist\n"
        "  --cover C            add, edit: its cover picture, a local file or a URL\n"
        "  --genre G            add, edit: its genre, the mood its queue chip shows\n"
        "  --all                remove: every track\n"
        "  --keep-missing       import: add playlist entries that name no file, with a\n"
        "                       warning\n"
        "  --allow-duplicates   import: add files the playlist already has\n"
        "  --to M               move: the position the track moves to\n"
        "  --json               list: print one JSON document\n"
        "\n"
        "Every action takes:\n"
        "  --object ID   the player object with this element id (default: the first)\n",
    .handler = RunTrack,
};
