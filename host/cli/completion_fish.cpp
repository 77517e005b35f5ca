// The fish completion script: the command table as fish variables and one
// function that prints the candidates for the word being completed. File
// names come from fish's own file completion, which reads the word's
// quoting, escapes what it inserts and ends a folder with '/'.
#include <cstdio>

#include "host/cli/completion_model.h"

namespace {

// Text in fish's single quotes, where only a quote and a backslash need one.
std::string FishQuoted(const std::string& text) {
  // Empty text comes out as '', which fish still reads as one argument, and it's becomes 'it\'s'.
  std::string quoted = "'";
  for (char c : text) {
    // The backslash goes in ahead of the character it protects. Without it a quote in the text
    // would end the string early, and a backslash at the end of the text would swallow the closing
    // quote.
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// Lists of plain words are written unquoted, so that fish splits them at the spaces into elements
// the functions can loop over, count and index. An empty list leaves a bare name on its line,
// which sets the variable to an empty list. The scope is global because the functions read these
// variables later, at each completion.
void PrintData(const CompletionData& data) {
  std::printf("set -g __lumora_commands %s\n", Joined(data.commands).c_str());
  std::printf("set -g __lumora_fields %s\n", Joined(data.fields).c_str());
  std::printf("set -g __lumora_icon_fields %s\n", Joined(data.iconFields).c_str());
  std::printf("set -g __lumora_icons %s\n", Joined(data.icons).c_str());
  std::printf("set -g __lumora_libraries");
  // Quoted one by one because the names contain spaces: each stays a single element and so a
  // single candidate.
  for (const std::string& library : data.libraries) {
    std::printf(" %s", FishQuoted(library).c_str());
  }
  // The newline in front ends the libraries line. With no command name after the last underscore,
  // these two variables serve the words typed before a command.
  std::printf("\nset -g __lumora_options_ %s\nset -g __lumora_values_ %s\n", kGlobalOptionNames,
              kGlobalValueOptions);
  for (const Command* command : Commands()) {
    // The name ends five variable names, which the functions rebuild from the typed command and
    // read through $$. It may therefore hold just what fish allows in a variable name: letters,
    // digits and underscores.
    const char* name = command->name;
    // The summary must stay one element: the script prints name and summary as a pair, and with a
    // summary split into words fish's printf would repeat its format and turn the further words
    // into candidates.
    std::printf("set -g __lumora_summary_%s %s\n", name, FishQuoted(command->summary).c_str());
    std::printf("set -g __lumora_options_%s %s\n", name, OptionNames(*command).c_str());
    // An entry such as --svg=file must hold no space: __lumora_value_kind splits each element at
    // its first '=' and compares the part before it with the option typed.
    std::printf("set -g __lumora_values_%s %s\n", name, ValueOptions(*command).c_str());
    std::printf("set -g __lumora_arguments_%s %s\n", name, ArgumentKinds(*command).c_str());
    std::vector<std::string> actions;
    for (const CommandAction& action : command->actions) actions.push_back(action.name);
    std::printf("set -g __lumora_actions_%s %s\n", name, Joined(actions).c_str());
  }
}

// __lumora_complete first looks for the command, stepping over --plugin and its value, then tries
// in turn: a token with '=', the value of the option before, option names, a positional argument.
// The count of positionals already typed picks the kind: with "project field...", one typed word
// gives field..., and so do three, as the last kind repeats. __lumora_kind drops the dots and
// prints the candidates. File names are asked for on behalf of a command that does not exist, so
// that fish falls back to files; -f on the last line keeps them out elsewhere.
constexpr char kFunctions[] = R"FISH(
# What OPTION's value is (text, file, folder, words:A,B) by the list that
# follows it.
function __lumora_value_kind
    for entry in $argv[2..-1]
        set -l parts (string split -m 1 = -- $entry)
        if test "$parts[1]" = "$argv[1]"
            echo $parts[2]
            return 0
        end
    end
    return 1
end

# The candidates of one kind of word for the current token; a project is any
# file but the locks and saves on their way that lumora writes beside one.
function __lumora_kind
    set -l cur (commandline -ct)
    set -l kind (string replace -r '\.\.\.$' '' -- $argv[1])
    switch $kind
        case project
            complete -C"__lumora_no_such_command $cur" | string match -v -r '\.(lock|tmp-[^/\t]{6})(\t.*)?$'
        case file
            complete -C"__lumora_no_such_command $cur"
        case folder
            complete -C"__lumora_no_such_command $cur" | string match -r '^[^\t]*/(\t.*)?$'
        case 'words:*'
            string split , -- (string replace 'words:' '' -- $kind)
        case command
            for name in $__lumora_commands
                set -l summary __lumora_summary_$name
                printf '%s\t%s\n' $name $$summary
            end
        case shell
            printf '%s\n' bash zsh fish
        case icon
            printf '%s\n' $__lumora_icons
        case action
            set -l actions __lumora_actions_$argv[2]
            printf '%s\n' $$actions
        case library
            printf '%s\n' $__lumora_libraries
        case field
            printf '%s=\n' $__lumora_fields
    end
end

function __lumora_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l prev $words[-1]
    set -e words[1]
    set -l cmd
    set -l kind
    set -l i 1
    while test $i -le (count $words)
        switch $words[$i]
            case --plugin
                set i (math $i + 2)
                continue
            case '-*'
            case '*'
                set cmd $words[$i]
                break
        end
        set i (math $i + 1)
    end
    if test -z "$cmd"
        if set kind (__lumora_value_kind "$prev" $__lumora_values_)
            __lumora_kind $kind
        else if string match -q -- '-*' "$cur"
            printf '%s\n' $__lumora_options_
        else
            __lumora_kind command
        end
        return
    end
    contains -- $cmd $__lumora_commands; or return
    set -l values __lumora_values_$cmd
    # --option=WORD and FIELD=VALUE: the candidates keep what is before '='.
    if string match -q -- '*=*' "$cur"
        set -l field (string split -m 1 = -- $cur)[1]
        if string match -q -- '-*' $field
            set kind (__lumora_value_kind $field $$values)
            and string match -q -- 'words:*' $kind
            and __lumora_kind $kind $cmd | string replace -r '^' "$field="
        else if contains -- $field $__lumora_icon_fields
            printf "$field=%s\n" $__lumora_icons
        end
        return
    end
    if set kind (__lumora_value_kind "$prev" $$values)
        __lumora_kind $kind $cmd
        return
    end
    if string match -q -- '-*' "$cur"
        set -l options __lumora_options_$cmd
        printf '%s\n' $$options
        return
    end
    # Which positional argument this is: options and their values left out.
    set -l position 0
    set -l skip 0
    set -l j (math $i + 1)
    while test $j -le (count $words)
        set -l word $words[$j]
        set j (math $j + 1)
        if test $skip -eq 1
            set skip 0
            continue
        end
        switch $word
            case '--*=*'
            case '-*'
                __lumora_value_kind $word $$values >/dev/null; and set skip 1
            case '*'
                set position (math $position + 1)
        end
    end
    set -l arguments __lumora_arguments_$cmd
    set -l kinds $$arguments
    set kind
    if test $position -lt (count $kinds)
        set kind $kinds[(math $position + 1)]
    else if set -q kinds[1]; and string match -q -- '*...' $kinds[-1]
        set kind $kinds[-1]
    end
    # An action takes files or numbers after it.
    if test $position -gt 1; and test "$kinds[2]" = action
        set kind file
    end
    test -n "$kind"; and __lumora_kind $kind $cmd
end

complete -c lumora -f -a '(__lumora_complete)'
)FISH";

}  // namespace

void WriteFishCompletion(const CompletionData& data) {
  std::printf(
      "# fish completion for lumora, written by 'lumora completion fish' from its own\n"
      "# command table: save it as ~/.config/fish/completions/lumora.fish.\n");
  PrintData(data);
  // Written with fputs because the script holds printf formats of its own, whose percent signs
  // std::printf would take as conversions.
  std::fputs(kFunctions, stdout);
}
