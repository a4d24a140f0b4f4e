#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/ServiceToken.h"
#include "engine/World.h"

namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual int Id() const = 0;
};

struct NumberedGreeter : Greeter {
  explicit NumberedGreeter(int id) : id(id) {}
  int Id() const override { return id; }
  int id;
};

int Serving() {
  const Greeter* greeter = engine::FindService<Greeter>();
  return greeter ? greeter->Id() : 0;
}

// A token's life is its registration's: the one served is always a living one, and a test's
// stand-in over the real service hands the real one back when it goes.
TEST(ServiceToken, ServesTheNewestLivingRegistration) {
  engine::World world;
  EXPECT_EQ(Serving(), 0) << "nothing registered";
  NumberedGreeter real(1);
  NumberedGreeter standIn(2);
  auto realToken = std::make_unique<engine::ServiceToken<Greeter>>(real);
  EXPECT_EQ(Serving(), 1);
  {
    engine::ServiceToken<Greeter> standInToken(standIn);
    EXPECT_EQ(Serving(), 2);
  }
  EXPECT_EQ(Serving(), 1) << "the stand-in went: the real one serves again";

  // A registration moved into another token is still one registration.
  engine::ServiceToken<Greeter> moved(std::move(*realToken));
  EXPECT_FALSE(realToken->Registered());
  realToken.reset();
  EXPECT_EQ(Serving(), 1);
  moved.Reset();
  EXPECT_EQ(Serving(), 0) << "a service whose token went is not served";
}

TEST(ServiceToken, AnOlderRegistrationGoingLeavesTheNewerServing) {
  engine::World world;
  NumberedGreeter first(1);
  NumberedGreeter second(2);
  auto firstToken = std::make_unique<engine::ServiceToken<Greeter>>(first);
  engine::ServiceToken<Greeter> secondToken(second);
  firstToken.reset();
  EXPECT_EQ(Serving(), 2);
}

// A token kept past its world (a test's member outliving the world it was made in) unregisters
// nothing in the next world.
TEST(ServiceToken, OutlivingItsWorldTouchesNoOtherWorld) {
  NumberedGreeter old(1);
  std::unique_ptr<engine::ServiceToken<Greeter>> token;
  {
    engine::World first;
    token = std::make_unique<engine::ServiceToken<Greeter>>(old);
    EXPECT_EQ(Serving(), 1);
  }
  engine::World second;
  EXPECT_EQ(Serving(), 0) << "each world has its own registrations";
  NumberedGreeter fresh(2);
  engine::ServiceToken<Greeter> freshToken(fresh);
  token.reset();
  EXPECT_EQ(Serving(), 2);
}

}  // namespace
