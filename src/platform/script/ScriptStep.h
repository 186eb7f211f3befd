// One step of the script language: its name, the form of its arguments and its line of help.
#pragma once

#include <string>
#include <vector>

namespace qb {

// One step of the script language as a script's writer sees it: its name, the form of its arguments and a
// line of help. The runner checks every line against its step's form before the first frame, and --help
// lists the forms, so the language is described in one place.
class ScriptStep {
  public:
    // `args` names the arguments in order, e.g. "NAME SECONDS". A word holding "|" takes one of its
    // alternatives; SECONDS and HOURS take a number not below 0, X and Y any number, N a whole number not
    // below 0; one word may end in "..." and then takes one or more words; any other word takes one word.
    ScriptStep(std::string name, std::string args, std::string help);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& args() const { return args_; }
    [[nodiscard]] const std::string& help() const { return help_; }
    // "name args", as the help shows it.
    [[nodiscard]] std::string usage() const;
    // "" when `given` fits the form, else "<what was expected> / <what was found>".
    [[nodiscard]] std::string check(const std::vector<std::string>& given) const;

  private:
    [[nodiscard]] static std::string checkWord(const std::string& word, const std::string& value);

    std::string name_;
    std::string args_;
    std::string help_;
    std::vector<std::string> words_;
    // Index of the word that takes one or more words; words_.size() when none does.
    std::size_t rest_;
};

} // namespace qb
