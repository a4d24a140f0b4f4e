#pragma once

#include <gtest/gtest.h>

#include <string>

// Steps frames until done() holds, at most maxFrames of them: a condition that never comes
// fails the test with what was awaited instead of hanging it.
template <class Step, class Done>
::testing::AssertionResult RunFramesUntil(Step&& step, Done&& done, int maxFrames,
                                          const std::string& what) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return ::testing::AssertionSuccess();
    step();
  }
  if (done()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << " did not happen within " << maxFrames << " frames";
}
