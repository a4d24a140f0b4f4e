#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Commands.h"

namespace app {
namespace {

class ScreenshotCommand : public Command {
 public:
  explicit ScreenshotCommand(CLI::App& cli) {
    opt_ = cli.add_option("--screenshot", file_, "Render off-screen and write a PNG");
  }
  bool Chosen() const override { return opt_->count() > 0; }
  int Run(const ProgramOptions&) override {
    std::cerr << "upmerge: screenshot is not built yet\n";
    return 2;
  }

 private:
  CLI::Option* opt_ = nullptr;
  std::string file_;
};

}  // namespace

std::unique_ptr<Command> MakeScreenshotCommand(CLI::App& cli) {
  return std::make_unique<ScreenshotCommand>(cli);
}

}  // namespace app
