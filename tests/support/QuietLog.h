// Prints only errors while it lives: a test's expected warnings stay out of its output, and the
// next test prints as usual again even when this one stopped at a failed assertion.
#pragma once

#include "engine/Log.h"

class QuietLog {
 public:
  QuietLog() { engine::Log::SetPrintLevel(engine::Log::Level::Error); }
  ~QuietLog() { engine::Log::SetPrintLevel(engine::Log::Level::Info); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};
