/*
 * Exercises core::Event as a list of listeners that can be raised, changed, moved and destroyed,
 * even from inside a listener. Listeners write to a local vector or sum, and the tests compare
 * that record with the calls they expect. The parameterized test lets one listener act during a
 * raise and then raises again, which checks both the running pass and its after-effects. The later
 * tests turn to lifetime: an event destroyed by its own listener, raised within a raise, moved, or
 * outlived by a subscription.
 */
#include "core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using IntEvent = core::Event<int>;

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
  core::Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  event += [&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); };
  event.Raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "c7x"}));
}

TEST(EventTest, RaisingEmptyListDoesNothing) {
  IntEvent event;
  event.Raise(1);
  auto handle = event.Add([](int) {});
  event.Remove(handle);
  event.Raise(2);
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, RemovedListenerIsNotCalledAndHandlesAreDistinct) {
  IntEvent event;
  std::vector<int> calls;
  auto first = event.Add([&](int) { calls.push_back(1); });
  auto second = event.Add([&](int) { calls.push_back(2); });
  // Zero means "no subscription" (Add returns it for an empty function), so a real handle must
  // differ from it.
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  EXPECT_FALSE(event.Remove(0));
  event.Raise(0);
  // The braces make a one-element list holding 2; parentheses would make two zeros.
  EXPECT_EQ(calls, std::vector<int>{2});
  // The same function added twice is two subscriptions; removing one keeps the other.
  auto fn = [&](int) { calls.push_back(3); };
  auto x = event.Add(fn);
  event.Add(fn);
  event -= x;
  calls.clear();
  event.Raise(0);
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST(EventTest, EmptyFunctionIsNotSubscribed) {
  IntEvent event;
  EXPECT_EQ(event.Add(IntEvent::Function{}), 0u);
  EXPECT_TRUE(event.Empty());
  event.Raise(1);
}

// Changes made by listeners while the event is being raised.
struct ReentrantCase {
  const char* name;
  // Listener index that acts, what it does to which listener.
  enum Action { RemoveOther, RemoveSelf, AddNew, ClearAll } action;
  int actor;
  // Read only by the two remove actions; AddNew and ClearAll ignore it.
  int target;
  std::vector<int> firstRaise;
  std::vector<int> secondRaise;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const ReentrantCase& c, std::ostream* os) {
  *os << c.name;
}

class EventReentrantTest : public testing::TestWithParam<ReentrantCase> {};

TEST_P(EventReentrantTest, ListenerChangesDuringRaise) {
  const ReentrantCase& c = GetParam();
  IntEvent event;
  std::vector<int> calls;
  std::vector<IntEvent::Handle> handles(3);
  // Lets the actor act once only. Otherwise AddNew would add another listener in the second raise
  // too.
  bool acted = false;
  for (int i = 0; i < 3; ++i) {
    // The index is copied because the loop variable is gone by the time of the raise; handles is
    // read by reference and is full by then.
    handles[i] = event.Add([&, i](int) {
      calls.push_back(i);
      if (i != c.actor || acted) return;
      acted = true;
      switch (c.action) {
        case ReentrantCase::RemoveOther:
        case ReentrantCase::RemoveSelf:
          event.Remove(handles[c.target]);
          break;
        case ReentrantCase::AddNew:
          event.Add([&](int) { calls.push_back(9); });
          break;
        case ReentrantCase::ClearAll:
          event.Clear();
          break;
      }
    });
  }
  event.Raise(0);
  EXPECT_EQ(calls, c.firstRaise);
  calls.clear();
  event.Raise(0);
  EXPECT_EQ(calls, c.secondRaise);
}

// In RemoveEarlier, listener 2 removes listener 0 after it has run, so the first raise still
// records 0, 1, 2 and only the second drops to 1, 2. A listener added during a raise waits for the
// next one, hence the late 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventReentrantTest,
    testing::Values(
        ReentrantCase{"RemoveLater", ReentrantCase::RemoveOther, 0, 2, {0, 1}, {0, 1}},
        ReentrantCase{"RemoveEarlier", ReentrantCase::RemoveOther, 2, 0, {0, 1, 2}, {1, 2}},
        ReentrantCase{"RemoveNext", ReentrantCase::RemoveOther, 1, 2, {0, 1}, {0, 1}},
        ReentrantCase{"RemoveSelf", ReentrantCase::RemoveSelf, 1, 1, {0, 1, 2}, {0, 2}},
        ReentrantCase{"AddDuringRaise", ReentrantCase::AddNew, 0, 0, {0, 1, 2}, {0, 1, 2, 9}},
        ReentrantCase{"ClearDuringRaise", ReentrantCase::ClearAll, 0, 0, {0}, {}}),
    [](const testing::TestParamInfo<ReentrantCase>& p) { return p.param.name; });

TEST(EventTest, ListenerMayDestroyTheEvent) {
  auto event = std::make_unique<IntEvent>();
  std::vector<int> calls;
  // The reset destroys the event whose Raise is still on the stack, so Raise must end there
  // without calling the second listener.
  event->Add([&](int) {
    calls.push_back(1);
    event.reset();
  });
  event->Add([&](int) { calls.push_back(2); });
  event->Raise(0);
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(EventTest, NestedRaiseSeesRemovalOfOuterListener) {
  IntEvent event;
  std::vector<int> calls;
  // Captured by reference, so the first listener sees the handle assigned after it was itself
  // subscribed.
  IntEvent::Handle last = 0;
  event.Add([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) {
      event.Raise(1);
      event.Remove(last);
    }
  });
  last = event.Add([&](int depth) { calls.push_back(10 + depth); });
  event.Raise(0);
  // The inner raise reaches the second listener; the outer one no longer does.
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 11}));
}

TEST(EventTest, MoveKeepsListenersAndHandles) {
  IntEvent a;
  int sum = 0;
  auto handle = a.Add([&](int n) { sum += n; });
  IntEvent b = std::move(a);
  b.Raise(3);
  EXPECT_EQ(sum, 3);
  EXPECT_TRUE(b.Remove(handle));
  auto next = b.Add([](int) {});
  // If the move restarted the handle numbering, a stale handle could later remove someone else's
  // listener.
  EXPECT_NE(next, handle);
}

// A subscription removes its listener when it goes, follows a moved event, and is harmless when
// the event went first.
TEST(EventTest, SubscriptionsLastAsLongAsTheirHolder) {
  int sum = 0;
  auto event = std::make_unique<IntEvent>();
  {
    core::Subscription held = event->Subscribe([&](int n) { sum += n; });
    event->Raise(1);
    EXPECT_TRUE(held.Active());
  }
  event->Raise(10);
  EXPECT_EQ(sum, 1) << "the listener left with its subscription";

  core::Subscription follows = event->Subscribe([&](int n) { sum += n; });
  IntEvent moved = std::move(*event);
  moved.Raise(100);
  EXPECT_EQ(sum, 101);
  follows.Reset();
  moved.Raise(1000);
  EXPECT_EQ(sum, 101) << "the subscription removed its listener from the moved event";

  // Subscribes to the moved-from event, which must still accept listeners, so that destroying it
  // leaves this subscription without an event.
  core::Subscription outlives = event->Subscribe([&](int n) { sum += n; });
  event.reset();
  outlives.Reset();  // the event is gone: nothing to remove, nothing to crash on
  EXPECT_FALSE(outlives.Active());
}

}  // namespace
