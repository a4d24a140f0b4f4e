#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"

namespace app {
namespace {

class PrefsCommand : public Command {
 public:
  explicit PrefsCommand(CLI::App& cli) { sub_ = cli.add_subcommand("prefs", "(not built yet)"); }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(const ProgramOptions&) override {
    std::cerr << "upmerge: prefs is not built yet\n";
    return 2;
  }

 private:
  CLI::App* sub_ = nullptr;
};

}  // namespace

std::unique_ptr<Command> MakePrefsCommand(CLI::App& cli) {
  return std::make_unique<PrefsCommand>(cli);
}

}  // namespace app
