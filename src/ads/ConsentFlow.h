#pragma once

#include <functional>
#include <utility>

#include "ads/ConsentAnswer.h"
#include "core/Event.h"

class AdNetwork;

// The consent flow that comes before the ad network: it asks the network for the consent
// information, shows the consent popup when the player has not answered yet (or asked to answer
// again), stores the answer and then lets the network start with personalised or non-personalised
// ads. "GdprAcept" is 1 while the popup waits (no banner, interstitial or app-open ad then) and 0
// once ads may run; a consent error means non-personalised ads. Owned by AdNetworkManager, which
// it tells when the network may start.
class ConsentFlow {
 public:
  using Answer = ConsentAnswer;

  // resolved: the network may start, with personalised ads or not.
  ConsentFlow(AdNetwork& network, std::function<void(bool personalised)> resolved)
      : m_network(network), m_resolved(std::move(resolved)) {}

  // (Re)starts the flow; askAgain shows the popup even when the player has answered.
  void Begin(bool askAgain = false);
  // The popup's answer.
  void Answered(Answer answer);
  // The popup went away without an answer (its scene was replaced): it is shown again.
  void FormLost();
  // Each frame: shows a form that is due once a screen the player can answer on is up (never
  // over the splash or the loading screen, which are replaced at any moment).
  void Step();

  static Answer StoredAnswer();
  // The flow is waiting for the network's information or the player's answer.
  bool Waiting() const { return m_waiting; }

 private:
  void LoadForm(bool askAgain);
  void ShowDueForm();
  void Resolved(bool personalised);

  AdNetwork& m_network;
  std::function<void(bool personalised)> m_resolved;
  // The open popup's answer and its going without one.
  core::Subscription m_answerWatch;
  core::Subscription m_lostWatch;
  bool m_waiting = false;
  bool m_formDue = false;
};
