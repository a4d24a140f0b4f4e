/*
 * Gives the current world one set of event lists and passes announcements through it. Each
 * accessor looks the set up in the world at the moment of the call and returns a reference to one
 * list, to which listeners are added. Each Emit function goes through the matching accessor and
 * raises that list with its arguments unchanged. No reference is kept between calls, so after a
 * change of world the same functions reach the new world's lists.
 */
#include "progress/GlobalEventHandle.h"

#include "engine/World.h"

namespace {

// The hub's lists, one set per world.
struct Hub {
  GlobalEventHandle::DiamondEvent getDiamond;
  GlobalEventHandle::IntEvent consumeDiamond;
  GlobalEventHandle::BoolEvent addExp;
  GlobalEventHandle::VoidEvent clickBottom;
  GlobalEventHandle::VoidEvent goHome;
  GlobalEventHandle::UsePropsEvent useProps;
  GlobalEventHandle::PageButtonEvent pageButton;
  GlobalEventHandle::IntEvent refreshTask;
  GlobalEventHandle::IntEvent refreshAchive;
  GlobalEventHandle::MaxScoreEvent refreshMaxScore;
  GlobalEventHandle::VoidEvent transiformSkin;
};

// The returned set belongs to the current world, so a reference to one of its lists must not be
// kept past the end of that world.
Hub& TheHub() {
  return engine::World::Current().Instance<Hub>();
}

}  // namespace

GlobalEventHandle::DiamondEvent& GlobalEventHandle::GetDiamondHandle() {
  return TheHub().getDiamond;
}
GlobalEventHandle::IntEvent& GlobalEventHandle::ConsumeDiamondHandle() {
  return TheHub().consumeDiamond;
}
GlobalEventHandle::BoolEvent& GlobalEventHandle::AddExpHandle() {
  return TheHub().addExp;
}
GlobalEventHandle::VoidEvent& GlobalEventHandle::DoClickBottom() {
  return TheHub().clickBottom;
}
GlobalEventHandle::VoidEvent& GlobalEventHandle::DoGoHome() {
  return TheHub().goHome;
}
GlobalEventHandle::UsePropsEvent& GlobalEventHandle::DoUseProps() {
  return TheHub().useProps;
}
GlobalEventHandle::PageButtonEvent& GlobalEventHandle::OnClickPageButtonHandle() {
  return TheHub().pageButton;
}
GlobalEventHandle::IntEvent& GlobalEventHandle::OnRefreshTaskHandle() {
  return TheHub().refreshTask;
}
GlobalEventHandle::IntEvent& GlobalEventHandle::OnRefreshAchiveHandle() {
  return TheHub().refreshAchive;
}
GlobalEventHandle::MaxScoreEvent& GlobalEventHandle::OnRefreshMaxScoreHandle() {
  return TheHub().refreshMaxScore;
}
// Unlike the other lists, this one has no Emit function below, so it is raised through the
// returned reference.
GlobalEventHandle::VoidEvent& GlobalEventHandle::DoTransiformSkin() {
  return TheHub().transiformSkin;
}

void GlobalEventHandle::EmitGetDiamondHandle(int32_t number, bool isPlayAni, int32_t gemsForAnim,
                                             AnimGemPosition pos) {
  GetDiamondHandle().Raise(number, isPlayAni, gemsForAnim, pos);
}
void GlobalEventHandle::EmitConsumeDiamondHandle(int32_t number) {
  ConsumeDiamondHandle().Raise(number);
}
void GlobalEventHandle::EmitAddExpHandle(bool isLevelUp) {
  AddExpHandle().Raise(isLevelUp);
}
void GlobalEventHandle::EmitDoClickBottom() {
  DoClickBottom().Raise();
}
void GlobalEventHandle::EmitDoGoHome() {
  DoGoHome().Raise();
}
// The vector holds plain pointers, so raising the list hands over no ownership of the nodes.
void GlobalEventHandle::EmitDoUseProps(bool isDel, const std::vector<engine::Node*>& objs) {
  DoUseProps().Raise(isDel, objs);
}
void GlobalEventHandle::EmitClickPageButtonHandle(const std::string& name, int32_t value) {
  OnClickPageButtonHandle().Raise(name, value);
}
void GlobalEventHandle::EmitRefreshTaskHandle(int32_t id) {
  OnRefreshTaskHandle().Raise(id);
}
void GlobalEventHandle::EmitRefreshAchiveHandle(int32_t id) {
  OnRefreshAchiveHandle().Raise(id);
}
void GlobalEventHandle::EmitRefreshMaxScoreHandle(const std::vector<std::string>& array) {
  OnRefreshMaxScoreHandle().Raise(array);
}
