#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"

namespace app {
namespace {

class SimCommand : public Command {
 public:
  explicit SimCommand(CLI::App& cli) { sub_ = cli.add_subcommand("sim", "(not built yet)"); }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(const ProgramOptions&) override {
    std::cerr << "upmerge: sim is not built yet\n";
    return 2;
  }

 private:
  CLI::App* sub_ = nullptr;
};

}  // namespace

std::unique_ptr<Command> MakeSimCommand(CLI::App& cli) {
  return std::make_unique<SimCommand>(cli);
}

}  // namespace app
